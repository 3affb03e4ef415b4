#pragma once
// Writing and removing the small text files through which a user's desktop learns of Pyxa.

#include <filesystem>
#include <string>
#include <vector>

namespace pyxa {

// A file below the user's data home.
struct TIntegrationFile {
    std::filesystem::path RelativePath;  // e.g. "kio/servicemenus/pyxa-add.desktop"
    std::string Text;
    bool Executable = false;
};

// Writes the whole text or leaves any older file as it was (a new file renamed over it), making
// the folders on the way; executable gives the owner's, group's and others' execute bits.
bool WriteIntegrationFile(const std::filesystem::path& file, const std::string& text, bool executable);
// True when the file is gone afterwards, also when it was not there.
bool RemoveIntegrationFile(const std::filesystem::path& file);

// A desktop entry's string value: backslashes, line breaks and tabs escaped.
std::string KeyFileString(const std::string& value);

// A POSIX shell word, as sh and g_shell_parse_argv read it: in single quotes, each ' as '\''.
std::string ShellQuoted(const std::string& text);

// The value of a desktop entry's Exec key that runs program with fieldCodes ("%F", or "" for
// none): the path quoted as the Exec rules ask and escaped as a key file's string value.
std::string DesktopEntryExec(const std::filesystem::path& program, const std::string& fieldCodes);

// Runs a program found on the PATH and waits for it, its output discarded; false when it could
// not run or failed.
bool RunQuietly(const std::vector<std::string>& arguments);

}  // namespace pyxa
