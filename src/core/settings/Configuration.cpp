/*
 * Reads and writes the settings file through TIniFile and chooses where the working folder goes.
 * ReadConfiguration fills a TConfiguration and uses defaults for missing keys. WorkingFolderBase
 * then checks the chosen mode against the file system. When that mode cannot be used, it rewrites
 * the configuration to the system temporary mode, which WriteConfiguration stores later together
 * with the current version. The application data folder sits under the XDG config home and is
 * created on demand.
 */
#include "settings/Configuration.h"

#include "settings/IniFile.h"
#include "support/FileUtil.h"
#include "support/ProductTexts.h"
#include "support/WorkingFolder.h"
#include "support/XdgFolders.h"

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigurationSection = "Configuration";

bool MakeFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // The error from create_directories is ignored. The is_directory test decides the result
    // instead, so a folder that already exists counts as success and a file in its place counts as
    // failure.
    return fs::is_directory(folder, error);
}

std::string WithTrailingSeparator(std::string folder)
{
    // "/var/work" becomes "/var/work/", and one already ending in '/' is unchanged. An empty value
    // stays empty, which IsFolder then rejects.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

}  // namespace

fs::path ApplicationDataFolder(const std::string& productFolderName)
{
    const fs::path home = XdgConfigHome();
    if (home.empty())
        return {};
    const fs::path folder = home / kMakerFolderName / productFolderName;
    return MakeFolder(folder) ? folder : fs::path();
}

TConfiguration ReadConfiguration(const fs::path& file)
{
    TConfiguration configuration;
    if (file.empty())
        return configuration;
    const TIniFile ini(file);
    configuration.Version = ini.ReadString(kProductSection, "Version", "");
    configuration.RestoreOriginalDate = ini.ReadBool(kConfigurationSection, "RestoreOriginalDate", true);
    configuration.TempDirMode = ini.ReadInteger(kConfigurationSection, "TempDirMode", tdmSystemTemp);
    // TempDir is read only in this mode; in the other modes it stays empty.
    if (configuration.TempDirMode == tdmTempDir)
        configuration.TempDir = WithTrailingSeparator(ini.ReadString(kConfigurationSection, "TempDir", ""));
    return configuration;
}

fs::path WorkingFolderBase(TConfiguration& configuration, const fs::path& dataFolder)
{
    // Example: mode 2 with a TempDir "/gone/" that is not a directory skips both branches, so the
    // mode becomes 0 and TempDir is cleared. An unknown mode such as 7 ends the same way.
    if (configuration.TempDirMode == tdmTempDir && IsFolder(configuration.TempDir))
        return configuration.TempDir;
    if (configuration.TempDirMode == tdmApplicationData && !dataFolder.empty())
        return dataFolder;
    configuration.TempDirMode = tdmSystemTemp;
    configuration.TempDir.clear();
    return SystemTempFolder();
}

bool WriteConfiguration(const fs::path& file, const TConfiguration& configuration)
{
    if (file.empty())
        return false;
    ClearReadOnly(file);
    // The existing file is loaded first, so sections and keys not written here survive the save.
    TIniFile ini(file);
    ini.WriteString(kProductSection, "Version", kConfigurationVersion);
    ini.WriteBool(kConfigurationSection, "RestoreOriginalDate", configuration.RestoreOriginalDate);
    ini.WriteInteger(kConfigurationSection, "TempDirMode", configuration.TempDirMode);
    // In the other modes, a TempDir key already in the file is left as it was.
    if (configuration.TempDirMode == tdmTempDir)
        ini.WriteString(kConfigurationSection, "TempDir", configuration.TempDir);
    return ini.Save();
}

}  // namespace pyxa
