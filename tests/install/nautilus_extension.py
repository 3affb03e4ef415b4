"""Loads Pyxa's Nautilus extension against a stand-in for gi and checks its entries.

    nautilus_extension.py EXTENSION SHELLEXT

The stand-in gi offers what the extension uses of nautilus-python 4: GObject.GObject,
Nautilus.MenuProvider and Nautilus.MenuItem with "activate". Exits 1 on the first mismatch.
"""

import os
import subprocess
import sys
import tempfile
import types

STAND_IN = '''
AVAILABLE = {available!r}

def require_version(namespace, version):
    if (namespace, version) not in AVAILABLE:
        raise ValueError("Namespace %s not available for version %s" % (namespace, version))
'''

REPOSITORY = '''
class _GObject:
    class GObject:
        pass

class _Nautilus:
    class MenuProvider:
        pass

    class MenuItem:
        def __init__(self, name, label, icon=None, tip=None):
            self.name = name
            self.label = label
            self.handlers = []

        def connect(self, signal, handler, *data):
            assert signal == "activate", signal
            self.handlers.append((handler, data))

        def activate(self):
            for handler, data in self.handlers:
                handler(self, *data)

GObject = _GObject
Nautilus = _Nautilus
'''


class Location:
    def __init__(self, path):
        self.path = path

    def get_path(self):
        return self.path


class FileInfo:
    """A selected item; a path of None is a file elsewhere than on a local disk."""

    def __init__(self, path):
        self.path = path

    def get_location(self):
        return Location(self.path)


def write_stand_in(folder, available):
    os.makedirs(os.path.join(folder, "gi", "repository"))
    with open(os.path.join(folder, "gi", "__init__.py"), "w") as out:
        out.write(STAND_IN.format(available=available))
    with open(os.path.join(folder, "gi", "repository", "__init__.py"), "w") as out:
        out.write(REPOSITORY)


def load_extension(extension, available):
    folder = tempfile.mkdtemp()
    write_stand_in(folder, available)
    sys.path.insert(0, folder)
    for name in [name for name in sys.modules if name == "gi" or name.startswith("gi.")]:
        del sys.modules[name]
    module = types.ModuleType("pyxa_extension")
    module.__file__ = extension
    with open(extension, encoding="utf-8") as source:
        exec(compile(source.read(), extension, "exec"), module.__dict__)
    sys.path.remove(folder)
    return module


FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


ADD = "Add to Pyxa file..."
WITHIN = "Add to Pyxa (within Folder)..."
OPEN = "Open Pyxa file..."

# Selected paths, the captions offered, and the verb and paths the first entry runs.
CASES = [
    ("one container", ["/home/u/a.pyxa"], [OPEN], ["open", "/home/u/a.pyxa"]),
    ("one container, capitals", ["/home/u/A.PYXA"], [OPEN], ["open", "/home/u/A.PYXA"]),
    ("one ordinary file", ["/home/u/a.txt"], [ADD], ["add", "/home/u/a.txt"]),
    ("one folder", ["/home/u/Documents"], [ADD], ["add", "/home/u/Documents"]),
    ("name ending in pyxa without a dot", ["/home/u/notpyxa"], [ADD], ["add", "/home/u/notpyxa"]),
    ("two files", ["/home/u/a b.txt", "/home/u/c.txt"], [ADD, WITHIN], ["add", "/home/u/a b.txt", "/home/u/c.txt"]),
    ("two containers", ["/home/u/a.pyxa", "/home/u/b.pyxa"], [ADD, WITHIN], ["add", "/home/u/a.pyxa", "/home/u/b.pyxa"]),
    ("a remote file left out", ["/home/u/a.pyxa", None], [OPEN], ["open", "/home/u/a.pyxa"]),
    ("only remote files", [None, None], [], None),
]


def check_entries(extension, shellext):
    module = load_extension(extension, [("Nautilus", "4.0")])
    started = []
    module.subprocess.Popen = lambda arguments, **options: started.append(arguments)
    provider = module.PyxaMenuProvider()
    for name, paths, captions, first_command in CASES:
        items = provider.get_file_items([FileInfo(path) for path in paths])
        check([item.label for item in items] == captions, "%s: offered %r" % (name, [item.label for item in items]))
        if items and first_command:
            del started[:]
            items[0].activate()
            check(started == [[shellext] + first_command], "%s: ran %r" % (name, started))
    module.subprocess.Popen = subprocess.Popen


def check_without_nautilus_4(extension):
    for available in ([], [("Nautilus", "3.0")]):
        module = load_extension(extension, available)
        check(not hasattr(module, "PyxaMenuProvider"), "a provider is defined with Nautilus %r" % available)


def main():
    extension, shellext = sys.argv[1], sys.argv[2]
    check_entries(extension, shellext)
    check_without_nautilus_4(extension)
    for failure in FAILURES:
        print("FAIL: " + failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
