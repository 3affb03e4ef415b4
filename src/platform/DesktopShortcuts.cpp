/*
 * Builds the launcher files for each kind of shortcut and writes or removes them under the user's
 * folders. ShortcutFiles is the single list of paths and texts. Install writes that list, while
 * removal and the installed check build it with an empty program because they need only the paths.
 * A desktop launcher is also marked trusted after it is written.
 */
#include "DesktopShortcuts.h"

#include "IntegrationFiles.h"

#include <gio/gio.h>

#include <memory>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewPyxaName = "New Pyxa";
constexpr const char* kOpenWithName = "Open with Pyxa";
constexpr const char* kDescription = "Pyxa - File Packer";

struct TShortcutFile {
    fs::path Path;
    std::string Text;
    bool Executable = false;
};

std::string LauncherEntry(const std::string& name, const fs::path& program, const std::string& fieldCodes)
{
    // Exec carries the program quoted by the desktop-entry rules, and Path makes the program's own
    // folder the working folder.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nComment=" + kDescription +
           "\nExec=" + DesktopEntryExec(program, fieldCodes) +
           "\nPath=" + KeyFileString(program.parent_path().string()) + "\nIcon=pyxa\nTerminal=false\n";
}

// Nautilus runs a script with the selected files as its arguments.
std::string NautilusScript(const fs::path& program)
{
    // The path is single-quoted for sh, and exec replaces the shell; "$@" passes each selected
    // file as its own argument.
    return "#!/bin/sh\nexec " + ShellQuoted(program.string()) + " \"$@\"\n";
}

// The first file tells whether the shortcut is installed.
std::vector<TShortcutFile> ShortcutFiles(TShortcut shortcut, const fs::path& program, const TUserFolders& folders)
{
    const std::string newPyxa = std::string(kNewPyxaName) + ".desktop";
    switch (shortcut) {
    // Only the desktop launcher is made executable, since desktops run it only then.
    case TShortcut::Desktop: return {{folders.Desktop / newPyxa, LauncherEntry(kNewPyxaName, program, ""), true}};
    case TShortcut::StartMenu:
        return {{folders.DataHome / "applications" / newPyxa, LauncherEntry(kNewPyxaName, program, ""), false}};
    case TShortcut::SendTo:
        // SendTo writes two files, and the Thunar entry comes first, so it alone decides whether
        // SendTo counts as installed; %F hands all the selected files to a single run.
        return {{folders.DataHome / "Thunar" / "sendto" / (std::string(kOpenWithName) + ".desktop"),
                 LauncherEntry(kOpenWithName, program, "%F"), false},
                {folders.DataHome / "nautilus" / "scripts" / kOpenWithName, NautilusScript(program), true}};
    }
    // Reached only for a value outside the three kinds.
    return {};
}

// Desktops run a launcher on the desktop only when it is executable and, on GNOME, marked
// trusted; the mark needs GIO's metadata service and is skipped without it.
void MarkTrusted(const fs::path& launcher)
{
    GFile* file = g_file_new_for_path(launcher.c_str());
    // No error is collected, so a missing metadata service just leaves the launcher unmarked.
    g_file_set_attribute_string(file, "metadata::trusted", "true", G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    g_object_unref(file);
}

}  // namespace

bool IsShortcutInstalled(TShortcut shortcut, const TUserFolders& folders)
{
    std::error_code error;
    // The program plays no part in the path, so an empty one is passed, and an error reads as not
    // installed.
    return fs::exists(ShortcutFiles(shortcut, {}, folders).front().Path, error);
}

bool InstallShortcut(TShortcut shortcut, const fs::path& program, const TUserFolders& folders)
{
    bool written = true;
    for (const TShortcutFile& file : ShortcutFiles(shortcut, program, folders))
        written = WriteIntegrationFile(file.Path, file.Text, file.Executable) && written;
    // The mark is attempted even when writing failed, and the list is rebuilt only to get the
    // path.
    if (shortcut == TShortcut::Desktop)
        MarkTrusted(ShortcutFiles(shortcut, program, folders).front().Path);
    return written;
}

void RemoveShortcut(TShortcut shortcut, const TUserFolders& folders)
{
    // Removal results are ignored.
    for (const TShortcutFile& file : ShortcutFiles(shortcut, {}, folders))
        RemoveIntegrationFile(file.Path);
}

}  // namespace pyxa
