/*
 * Helpers shared by the integration writers: atomic writing and removal of a single file, escaping
 * for key-file values, shell arguments and desktop-entry Exec lines, and running a tool quietly.
 * DesktopEntryExec layers two escapes, quoting the program as an Exec argument and then escaping
 * the whole line as a key-file string.
 */
#include "IntegrationFiles.h"

#include "AtomicFile.h"

#include <glib.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Inside double quotes of an Exec line these four need a backslash.
std::string QuotedExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // Percent signs are doubled so that the Exec parser reads them literally instead of as
        // field codes: /opt/a%b becomes "/opt/a%%b".
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return quoted + "\"";
}

}  // namespace

bool WriteIntegrationFile(const fs::path& file, const std::string& text, bool executable)
{
    // Executable files get mode 0755 (rwxr-xr-x), and the others get 0644 (rw-r--r--).
    return WriteFileAtomically(file, text, executable ? 0755 : 0644);
}

bool RemoveIntegrationFile(const fs::path& file)
{
    std::error_code error;
    fs::remove(file, error);
    // Success means nothing remains at the path, so an already missing file counts; symlink_status
    // also detects a dangling link.
    return !fs::exists(fs::symlink_status(file, error));
}

std::string KeyFileString(const std::string& value)
{
    std::string escaped;
    for (const char c : value) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string DesktopEntryExec(const fs::path& program, const std::string& fieldCodes)
{
    std::string exec = QuotedExecArgument(program.string());
    if (!fieldCodes.empty())
        exec += " " + fieldCodes;
    // The key file is unescaped before the Exec line is parsed, so the backslashes added by the
    // Exec quoting are doubled here.
    return KeyFileString(exec);
}

bool RunQuietly(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int status = 0;
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    const bool ran =
        g_spawn_sync(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr, &status, nullptr);
    // True only when the tool was found, ran, and exited with status zero; its output is thrown
    // away.
    return ran && g_spawn_check_wait_status(status, nullptr);
}

}  // namespace pyxa
