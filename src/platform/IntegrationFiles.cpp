#include "IntegrationFiles.h"

#include <glib.h>

#include <fstream>
#include <random>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

fs::path TemporaryBeside(const fs::path& file)
{
    std::random_device random;
    return file.parent_path() / ("." + file.filename().string() + "." + std::to_string(random()) + ".tmp");
}

bool WriteWhole(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return static_cast<bool>(out);
}

// Inside double quotes of an Exec line these four need a backslash.
std::string QuotedExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return quoted + "\"";
}

}  // namespace

bool WriteIntegrationFile(const fs::path& file, const std::string& text, bool executable)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const fs::path temporary = TemporaryBeside(file);
    const auto permissions = executable ? fs::perms(0755) : fs::perms(0644);
    if (!WriteWhole(temporary, text)) {
        fs::remove(temporary, error);
        return false;
    }
    fs::permissions(temporary, permissions, error);
    if (!error)
        fs::rename(temporary, file, error);
    if (error)
        fs::remove(temporary, error);
    return !error;
}

bool RemoveIntegrationFile(const fs::path& file)
{
    std::error_code error;
    fs::remove(file, error);
    return !fs::exists(fs::symlink_status(file, error));
}

std::string KeyFileString(const std::string& value)
{
    std::string escaped;
    for (const char c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::string DesktopEntryExec(const fs::path& program, const std::string& fieldCodes)
{
    std::string exec = QuotedExecArgument(program.string());
    if (!fieldCodes.empty())
        exec += " " + fieldCodes;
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
    return ran && g_spawn_check_wait_status(status, nullptr);
}

}  // namespace pyxa
