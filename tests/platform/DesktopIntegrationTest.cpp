/*
 * Tests installing and removing the shell integration and the launcher shortcuts in a user folder
 * tree inside a temporary folder. The fixture's integration has three data files, one marked
 * executable, plus Thunar action text. Install must write them, make pyxa the default for
 * application/x-pyxa, keep the user's own lines in mimeapps.list, and add the Thunar actions.
 * Removal must take away only those things. Shortcut tests parse the written desktop entry with
 * GLib's key file and BuildOpenCommand. This shows that a program path containing spaces, quotes,
 * "$" and "%" comes back as one argument.
 */
#include "DesktopIntegration.h"
#include "DesktopShortcuts.h"
#include "ExtensionInfo.h"
#include "FileManagerActions.h"
#include "IntegrationFiles.h"
#include "ThunarActions.h"

#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

// Reads the whole file unchanged. A missing file gives an empty string.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is closed and flushed before the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

bool IsExecutable(const fs::path& file)
{
    // Requires all three execute bits: owner, group and other.
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && (status.st_mode & 0111) == 0111;
}

// The command a desktop runs for an entry to open the document.
std::vector<std::string> OpenCommand(const fs::path& entry, const std::string& document)
{
    // Returns an empty command when the entry cannot be loaded or has no Exec key. g_free accepts
    // null, and the key file is freed on both paths.
    GKeyFile* file = g_key_file_new();
    std::vector<std::string> command;
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        char* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        if (exec)
            command = BuildOpenCommand(exec, document);
        g_free(exec);
    }
    g_key_file_free(file);
    return command;
}

class DesktopIntegrationTest : public testing::Test {
protected:
    // The third data file is the only one marked executable, so the loop over DataFiles checks
    // both values of the executable bit.
    TShellIntegration Integration {
        {
            {fs::path("applications") / "pyxa.desktop", "[Desktop Entry]\nType=Application\nName=Pyxa\n"},
            {fs::path("mime") / "packages" / "pyxa.xml", "<mime-info/>\n"},
            {fs::path("kio") / "servicemenus" / "pyxa-add.desktop", "[Desktop Entry]\n", true},
        },
        ThunarActionsText("/usr/bin/pyxa-shellext")};
    test::TempDir Dir;
    TUserFolders Folders {Dir / "data", Dir / "config", Dir / "Desktop"};
    fs::path MimeApps = Dir / "config" / "mimeapps.list";
    fs::path ThunarActions = Dir / "config" / "Thunar" / "uca.xml";
};

TEST_F(DesktopIntegrationTest, InstallWritesTheFilesAndMakesPyxaTheDefault)
{
    // A comment and the user's own text/plain default that the install must keep next to the line
    // it adds.
    WriteText(MimeApps, "# mine\n[Default Applications]\ntext/plain=editor.desktop\n");
    EXPECT_FALSE(IsContextMenuInstalled(Folders));
    ASSERT_TRUE(InstallShellIntegration(Integration, Folders));
    EXPECT_TRUE(IsContextMenuInstalled(Folders));
    for (const TIntegrationFile& file : Integration.DataFiles) {
        EXPECT_EQ(ReadText(Folders.DataHome / file.RelativePath), file.Text);
        EXPECT_EQ(IsExecutable(Folders.DataHome / file.RelativePath), file.Executable) << file.RelativePath;
    }
    const std::string defaults = ReadText(MimeApps);
    EXPECT_NE(defaults.find("application/x-pyxa=pyxa.desktop"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("text/plain=editor.desktop"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("# mine"), std::string::npos) << defaults;
    EXPECT_TRUE(HasThunarActions(ThunarActions, Integration.ThunarActions));
}

// DefaultKept says whether the "application/x-pyxa=" line should survive removal.
struct RemovalCase {
    std::string Name;
    std::string DefaultBefore;  // the user's default for container files when removing
    bool DefaultKept;
};

class DesktopIntegrationRemovalTest : public DesktopIntegrationTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(DesktopIntegrationRemovalTest, RemovalTakesExactlyWhatTheInstallWrote)
{
    ASSERT_TRUE(InstallShellIntegration(Integration, Folders));
    // A user's own entry in the same applications folder must survive removal.
    const fs::path own = Folders.DataHome / "applications" / "editor.desktop";
    WriteText(own, "[Desktop Entry]\n");
    WriteText(MimeApps, "[Default Applications]\ntext/plain=editor.desktop\napplication/x-pyxa=" +
                            GetParam().DefaultBefore + "\n");

    ASSERT_TRUE(RemoveShellIntegration(Integration, Folders));
    EXPECT_FALSE(IsContextMenuInstalled(Folders));
    for (const TIntegrationFile& file : Integration.DataFiles)
        EXPECT_FALSE(fs::exists(Folders.DataHome / file.RelativePath)) << file.RelativePath;
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(HasThunarActions(ThunarActions, Integration.ThunarActions));
    const std::string defaults = ReadText(MimeApps);
    EXPECT_NE(defaults.find("text/plain=editor.desktop"), std::string::npos);
    // Removal deletes the container default only while it still names pyxa.desktop. A default the
    // user changed to another application stays.
    EXPECT_EQ(defaults.find("application/x-pyxa=" + GetParam().DefaultBefore) != std::string::npos,
              GetParam().DefaultKept)
        << defaults;
}

INSTANTIATE_TEST_SUITE_P(Defaults, DesktopIntegrationRemovalTest,
                         testing::Values(RemovalCase {"StillPyxa", "pyxa.desktop", false},
                                         RemovalCase {"ChangedByTheUser", "other.desktop", true}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(DesktopIntegrationTest, ADamagedDefaultsFileIsLeftAloneAndReported)
{
    // Text that does not parse as a key file: the install fails and leaves the file byte for byte
    // as it was.
    WriteText(MimeApps, "this is no key file\n");
    EXPECT_FALSE(InstallShellIntegration(Integration, Folders));
    EXPECT_EQ(ReadText(MimeApps), "this is no key file\n");
}

TEST_F(DesktopIntegrationTest, AFileThatCannotBeWrittenFailsTheInstall)
{
    // A plain file sits where the mime folder must go, so writing mime/packages/pyxa.xml cannot
    // succeed. The context menu must then not count as installed.
    WriteText(Folders.DataHome / "mime", "a file where a folder belongs");
    EXPECT_FALSE(InstallShellIntegration(Integration, Folders));
    EXPECT_FALSE(IsContextMenuInstalled(Folders));
}

struct ShortcutCase {
    std::string Name;
    TShortcut Shortcut;
    std::vector<std::string> Files;  // relative to the test folder
};

class DesktopShortcutTest : public DesktopIntegrationTest, public testing::WithParamInterface<ShortcutCase> {};

TEST_P(DesktopShortcutTest, CheckingWritesTheLauncherAndUncheckingRemovesIt)
{
    const ShortcutCase& c = GetParam();
    // Spaces, "$", double quotes and "%" all need escaping in an Exec line. The parsed command
    // must still yield this exact path.
    const fs::path program = Dir / "odd $dir \"quoted\" 100%" / "pyxa";
    EXPECT_FALSE(IsShortcutInstalled(c.Shortcut, Folders));
    ASSERT_TRUE(InstallShortcut(c.Shortcut, program, Folders));
    EXPECT_TRUE(IsShortcutInstalled(c.Shortcut, Folders));
    for (const std::string& file : c.Files)
        EXPECT_TRUE(fs::exists(Dir / file)) << file;

    const std::vector<std::string> expected {program.string(), "/x/y.pyxa"};
    // The first listed file is the entry whose Exec line is parsed. For SendTo that is the Thunar
    // entry.
    EXPECT_EQ(OpenCommand(Dir / c.Files.front(), "/x/y.pyxa"), expected);

    RemoveShortcut(c.Shortcut, Folders);
    EXPECT_FALSE(IsShortcutInstalled(c.Shortcut, Folders));
    for (const std::string& file : c.Files)
        EXPECT_FALSE(fs::exists(Dir / file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, DesktopShortcutTest,
                         testing::Values(ShortcutCase {"Desktop", TShortcut::Desktop, {"Desktop/New Pyxa.desktop"}},
                                         ShortcutCase {
                                             "StartMenu", TShortcut::StartMenu, {"data/applications/New Pyxa.desktop"}},
                                         ShortcutCase {"SendTo",
                                                       TShortcut::SendTo,
                                                       {"data/Thunar/sendto/Open with Pyxa.desktop",
                                                        "data/nautilus/scripts/Open with Pyxa"}}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(DesktopIntegrationTest, TheNautilusScriptHandsTheSelectionToPyxa)
{
    const fs::path program = Dir / "it's here" / "pyxa";
    // The fake program writes each argument in brackets to "arguments" beside itself. The
    // apostrophe in its folder name tests the script's quoting.
    WriteText(program, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done >\"$(dirname \"$0\")/arguments\"\n");
    fs::permissions(program, fs::perms(0755));
    ASSERT_TRUE(InstallShortcut(TShortcut::SendTo, program, Folders));
    const fs::path script = Folders.DataHome / "nautilus" / "scripts" / "Open with Pyxa";
    EXPECT_TRUE(IsExecutable(script));
    ASSERT_TRUE(RunQuietly({script.string(), "/a b/c.pyxa", "/d"}));
    // Both selected paths arrive as separate, unchanged arguments, including the one with a space.
    EXPECT_EQ(ReadText(program.parent_path() / "arguments"), "[/a b/c.pyxa]\n[/d]\n");
}

TEST_F(DesktopIntegrationTest, TheDesktopLauncherIsExecutable)
{
    ASSERT_TRUE(InstallShortcut(TShortcut::Desktop, "/usr/bin/pyxa", Folders));
    // The launcher on the desktop must carry all three execute bits.
    EXPECT_TRUE(IsExecutable(Folders.Desktop / "New Pyxa.desktop"));
}

}  // namespace
}  // namespace pyxa
