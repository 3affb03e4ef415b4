/*
 * Installs and removes the per-user desktop integration: the data files, Thunar's actions and the
 * container type's default application in mimeapps.list. Install and remove take their steps in
 * the same order, and each step runs even when an earlier one failed. Both end by refreshing the
 * MIME and desktop databases. The defaults file is loaded into a GKeyFile, changed and saved
 * whole, and a file that cannot be parsed is left untouched.
 */
#include "DesktopIntegration.h"

#include "IntegrationFiles.h"
#include "ThunarActions.h"

#include <glib.h>

#include <memory>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultsGroup = "Default Applications";

// Frees the key file when its owning pointer leaves scope, early returns included.
struct TKeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using TKeyFile = std::unique_ptr<GKeyFile, TKeyFileDeleter>;

fs::path DesktopEntryPath(const TUserFolders& folders)
{
    return folders.DataHome / "applications" / kDesktopFileId;
}

fs::path ThunarActionsFile(const TUserFolders& folders)
{
    return folders.ConfigHome / "Thunar" / "uca.xml";
}

fs::path MimePackagePath(const TUserFolders& folders)
{
    return folders.DataHome / "mime" / "packages" / "pyxa.xml";
}

// The user's choices of default applications; a missing file reads as empty.
TKeyFile ReadDefaults(const fs::path& file, bool& readable)
{
    TKeyFile defaults(g_key_file_new());
    GError* error = nullptr;
    // A missing file reads as empty so that the first install can create it; any other load error
    // marks the file unreadable, so that it is never saved over and the user's entries are not
    // lost.
    readable = g_key_file_load_from_file(defaults.get(), file.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error) ||
               g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_clear_error(&error);
    return defaults;
}

bool WriteDefaults(GKeyFile* defaults, const fs::path& file)
{
    std::error_code error;
    // The folder error is ignored here, since a missing folder then shows up as a failed save.
    fs::create_directories(file.parent_path(), error);
    return g_key_file_save_to_file(defaults, file.c_str(), nullptr);
}

bool NamesPyxa(GKeyFile* defaults)
{
    char* value = g_key_file_get_string(defaults, kDefaultsGroup, kContainerMimeType, nullptr);
    // The whole value must match: a list such as "pyxa.desktop;other.desktop;" does not, so the
    // removal leaves it in place.
    const bool ours = value && std::string(value) == kDesktopFileId;
    g_free(value);
    return ours;
}

bool MakePyxaTheDefault(const fs::path& mimeApps)
{
    bool readable = false;
    const TKeyFile defaults = ReadDefaults(mimeApps, readable);
    if (!readable)
        return false;
    // Replaces whatever application the user had chosen for the type.
    g_key_file_set_string(defaults.get(), kDefaultsGroup, kContainerMimeType, kDesktopFileId);
    return WriteDefaults(defaults.get(), mimeApps);
}

bool DropPyxaAsDefault(const fs::path& mimeApps)
{
    bool readable = false;
    const TKeyFile defaults = ReadDefaults(mimeApps, readable);
    // Having nothing to change counts as success, while an unreadable file counts as failure.
    if (!readable || !NamesPyxa(defaults.get()))
        return readable;
    g_key_file_remove_key(defaults.get(), kDefaultsGroup, kContainerMimeType, nullptr);
    return WriteDefaults(defaults.get(), mimeApps);
}

// The desktop's caches of types and applications; a missing tool only delays what they show.
void RefreshDatabases(const TUserFolders& folders)
{
    RunQuietly({"update-mime-database", (folders.DataHome / "mime").string()});
    RunQuietly({"update-desktop-database", (folders.DataHome / "applications").string()});
}

}  // namespace

bool InstallShellIntegration(const TShellIntegration& integration, const TUserFolders& folders)
{
    bool written = true;
    for (const TIntegrationFile& file : integration.DataFiles)
        written = WriteIntegrationFile(folders.DataHome / file.RelativePath, file.Text, file.Executable) && written;
    written = MergeThunarActions(ThunarActionsFile(folders), integration.ThunarActions) && written;
    written = MakePyxaTheDefault(folders.ConfigHome / "mimeapps.list") && written;
    // Runs even after failures, and its outcome does not affect the result.
    RefreshDatabases(folders);
    return written;
}

bool RemoveShellIntegration(const TShellIntegration& integration, const TUserFolders& folders)
{
    bool removed = true;
    for (const TIntegrationFile& file : integration.DataFiles)
        removed = RemoveIntegrationFile(folders.DataHome / file.RelativePath) && removed;
    removed = RemoveThunarActions(ThunarActionsFile(folders), integration.ThunarActions) && removed;
    removed = DropPyxaAsDefault(folders.ConfigHome / "mimeapps.list") && removed;
    RefreshDatabases(folders);
    return removed;
}

bool IsContextMenuInstalled(const TUserFolders& folders)
{
    std::error_code error;
    // Both paths must be regular files; a missing file or a stat error gives false.
    return fs::is_regular_file(DesktopEntryPath(folders), error) &&
           fs::is_regular_file(MimePackagePath(folders), error);
}

}  // namespace pyxa
