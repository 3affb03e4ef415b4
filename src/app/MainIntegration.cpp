// The options menu's desktop integration for the user: the association of container files with
// their icon and the file managers' menu entries, and the launchers on the desktop, in the
// applications menu and in the "Send To" places.

#include "DesktopFolder.h"
#include "DesktopIntegration.h"
#include "DesktopShortcuts.h"
#include "Dialogs.h"
#include "FileManagerActions.h"
#include "IntegrationFiles.h"
#include "MainForm.h"
#include "support/ProductTexts.h"
#include "support/XdgFolders.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>

#include <sstream>

// The files come from a static library, whose unreferenced resources the linker drops.
static bool RegisterIntegrationFiles()
{
    // Registers the "integration" resource collection and returns true, so that a function-local
    // static can run it exactly once.
    Q_INIT_RESOURCE(integration);
    return true;
}

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Icon passed to the install or remove question box.
constexpr int kRightsIcon = 104;

// Data home, config home and desktop folder; each click reads them anew rather than keeping them.
TUserFolders CurrentUserFolders()
{
    return {XdgDataHome(), XdgConfigHome(), UserDesktopFolder()};
}

// The running executable, used for the desktop entry's Exec line, the location of pyxa-shellext
// and the shortcuts.
fs::path ProgramPath()
{
    return QCoreApplication::applicationFilePath().toStdString();
}

std::string ResourceText(const QString& name)
{
    // The static's initializer runs only on the first call, so the resource collection is
    // registered before the first lookup and never twice.
    [[maybe_unused]] static const bool registered = RegisterIntegrationFiles();
    QFile file(":/integration/" + name);
    // A missing or unreadable resource gives an empty text rather than an error, so the file
    // written from it is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The package's desktop entry, run from wherever this program is.
std::string UserDesktopEntry()
{
    // Copies the packaged entry line by line, replacing every line starting with "Exec=" by one
    // that runs this program with the %f field code; every output line ends in a newline, the last
    // one too.
    std::istringstream package(ResourceText("pyxa.desktop"));
    std::string entry;
    for (std::string line; std::getline(package, line);)
        entry += (line.starts_with("Exec=") ? "Exec=" + DesktopEntryExec(ProgramPath(), "%f") : line) + "\n";
    return entry;
}

// pyxa-shellext is installed, and built, beside the window's program.
fs::path ShellExtPath()
{
    return ProgramPath().parent_path() / "pyxa-shellext";
}

TShellIntegration UserShellIntegration()
{
    // The four fixed data files are given by relative paths; the Thunar actions text is built for
    // the same pyxa-shellext path as the other file managers' actions.
    TShellIntegration integration {
        {
            {fs::path("applications") / kDesktopFileId, UserDesktopEntry()},
            {fs::path("mime") / "packages" / "pyxa.xml", ResourceText("pyxa.xml")},
            {fs::path("icons") / "hicolor" / "scalable" / "apps" / "pyxa.svg", ResourceText("pyxa.svg")},
            {fs::path("icons") / "hicolor" / "scalable" / "mimetypes" / "application-x-pyxa.svg",
             ResourceText("application-x-pyxa.svg")},
        },
        ThunarActionsText(ShellExtPath())};
    // The other file managers' action files follow the four fixed ones, moved out of the temporary
    // list.
    for (TIntegrationFile& file : FileManagerActionFiles(ShellExtPath()))
        integration.DataFiles.push_back(std::move(file));
    return integration;
}

QString QuestionContent(bool install, const TUserFolders& folders)
{
    // Both questions name the data home, where the files are written or removed.
    const QString where = QString::fromStdString(folders.DataHome.string());
    if (install)
        return "Click <YES> to make Pyxa the program of \"" + QString(kContainerExtension) +
               "\" files with their icon, and to add \"Add to Pyxa file...\", \"Add to Pyxa (within Folder)...\" "
               "and \"Open Pyxa file...\" to the menus of Dolphin, Nautilus, Nemo and Thunar. The files are "
               "written for your user account below \"" +
               where +
               "\"; no administrator rights are needed. File managers that are open show the entries "
               "once restarted.";
    return "Click <YES> to remove the association of \"" + QString(kContainerExtension) +
           "\" files with Pyxa, its icon and the menu entries of the file managers that were installed for your "
           "user account below \"" +
           where + "\".";
}

}  // namespace

void TMainForm::InstallContextMenuBtClick()
{
    // Qt has already toggled the check when this runs, so true means the user has just checked the
    // item. A cancel leaves the toggled mark; UpdateIntegrationChecks sets it from disk at the
    // menu's next opening.
    const bool install = InstallContextMenuBt->isChecked();
    const TUserFolders folders = CurrentUserFolders();
    const QString instruction = install ? "Install for your user account..." : "Remove for your user account...";
    if (Dialogs.TaskMessageBox(this, kProductTitle, instruction, QuestionContent(install, folders), kRightsIcon,
                               mbYes | mbCancel) != mrYes)
        return;
    if (!install) {
        // Removal builds the same file list as installation, so it removes exactly the files an
        // install writes.
        const bool removed = RemoveShellIntegration(UserShellIntegration(), folders);
        Dialogs.TaskMessageBox(this, kProductTitle,
                               removed ? "The association, the icon and the menu entries were removed. File "
                                         "managers that are open show the change once restarted."
                                       : "Some files of the desktop integration could not be removed.",
                               {}, removed ? miInformation : miError, mbOK);
        return;
    }
    // Already installed: nothing is written and no message is shown.
    if (IsContextMenuInstalled(folders))
        return;
    if (!InstallShellIntegration(UserShellIntegration(), folders))
        Dialogs.TaskMessageBox(this, kProductTitle, "The desktop integration could not be written completely.",
                               "Check that \"" + QString::fromStdString(folders.DataHome.string()) + "\" and \"" +
                                   QString::fromStdString(folders.ConfigHome.string()) + "\" are writable.",
                               miError, mbOK);
}

// Always removes first, so checking rewrites an existing shortcut with the current program path,
// and unchecking only removes it.
void TMainForm::InstallShortcutClick(QAction* item, TShortcut shortcut)
{
    const TUserFolders folders = CurrentUserFolders();
    RemoveShortcut(shortcut, folders);
    if (item->isChecked())
        InstallShortcut(shortcut, ProgramPath(), folders);
}

// Runs at every opening of the options menu, after ApplyCommandState, so the four marks follow
// what is on disk.
void TMainForm::UpdateIntegrationChecks()
{
    const TUserFolders folders = CurrentUserFolders();
    InstallContextMenuBt->setChecked(IsContextMenuInstalled(folders));
    InstallDesktopBt->setChecked(IsShortcutInstalled(TShortcut::Desktop, folders));
    InstallStartMenuBt->setChecked(IsShortcutInstalled(TShortcut::StartMenu, folders));
    InstallSendToBt->setChecked(IsShortcutInstalled(TShortcut::SendTo, folders));
}

}  // namespace pyxa
