# Shared by the checks of the installed files; each check is a script run by ctest.

# Ends the check as skipped (exit 77) when TOOL is missing; scripts/deps installs PACKAGE.
need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "skipped: $1 is missing (scripts/deps installs the package $2)"
        exit 77
    fi
}

fail() {
    echo "FAIL: $*"
    FAILED=yes
}

# Exit status of the check: 1 when any fail was reported.
finish() {
    if [ -n "$FAILED" ]; then
        exit 1
    fi
    echo "ok"
}

# A fresh folder removed when the check ends.
scratch() {
    SCRATCH=$(mktemp -d)
    trap 'rm -rf "$SCRATCH"' EXIT
}

# Prints a python3 that has the GObject bindings (python3-gi): the one on PATH or Debian's own;
# fails when neither has them.
python_with_gi() {
    for python in python3 /usr/bin/python3; do
        if "$python" -c "import gi" >/dev/null 2>&1; then
            echo "$python"
            return 0
        fi
    done
    return 1
}
