// The commands of the main window that the engine carries out.
#include "MainForm.h"

#include "DesktopFolder.h"

#include "CatalogueModel.h"
#include "CatalogueView.h"
#include "Dialogs.h"
#include "LogForm.h"
#include "PrivateMessages.h"
#include "container/ContainerInfo.h"
#include "container/IntegrityTest.h"
#include "container/RenameContainerFile.h"
#include "container/SaveContainer.h"
#include "container/WipeCommands.h"
#include "model/AutomaticPassword.h"
#include "model/ReadOnlyLock.h"
#include "support/FileUtil.h"
#include "support/ProductTexts.h"
#include "transfer/AddItems.h"
#include "transfer/DroppedPaths.h"
#include "transfer/Extraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QToolButton>

#include <filesystem>
#include <vector>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPyxaFilter = "Pyxa files (*.pyxa)";
constexpr const char* kAllFilesFilter = "All files (*)";

// Each dialog path is converted through toStdString, which gives UTF-8 bytes; an empty list gives
// an empty vector.
std::vector<fs::path> Paths(const QStringList& files)
{
    std::vector<fs::path> paths;
    for (const QString& file : files)
        paths.emplace_back(file.toStdString());
    return paths;
}

// A null node means nothing is selected, so the caption speaks of extracting everything; otherwise
// it names the selected file or folder.
QString ExtractionCaption(const TTreeNode* node)
{
    if (!node)
        return "Select the destination folder where you want to extract all files and folders...";
    const QString name = QString::fromStdString(node->Text());
    if (node->IsFolder())
        return "Select the destination folder where you want to extract the folder \"" + name +
               "\" and all its contents...";
    return "Select the destination folder where you want to extract the file \"" + name + "\"...";
}

}  // namespace

// Returns the dialog's result, which callers compare with mrYes, mrNo and mrCancel.
int TMainForm::AskToSaveChanges()
{
    return Dialogs.TaskMessageBox(this, kProductTitle, "File was not saved.",
                                  "Would you like to save your changes? Click <No> only if you wish to abandon any "
                                  "changes to your file.",
                                  miQuestion, mbYes | mbNo | mbCancel);
}

// When the user chooses to save first, the open does not happen here: WM_SAVEFILE with wParam 2
// saves, and SaveFileMessage calls OpenBtClick again only if the save left the catalogue
// unmodified, so the question is not repeated.
void TMainForm::OpenBtClick()
{
    if (FBusy || !AskPendingCopies())
        return;
    if (Container.Modified() && !Container.Tree.Empty()) {
        const int answer = AskToSaveChanges();
        if (answer == mrCancel)
            return;
        if (answer == mrYes) {
            PostPrivateMessage(this, WM_SAVEFILE, 2, 0);
            return;
        }
    }
    // Disabled while the dialog is open, so Ctrl+O, which checks OpenBt->isEnabled, cannot start a
    // second one.
    OpenBt->setEnabled(false);
    const QStringList files = Dialogs.OpenFiles(this, {"Open Pyxa file...", kPyxaFilter, {}}, false);
    if (!files.isEmpty()) {
        Container.FileNameTmp = fs::path(files.front().toStdString());
        // Loading is posted, so it runs after the dialog and this handler have returned.
        PostPrivateMessage(this, WM_OPENFILE);
    }
    OpenBt->setEnabled(true);
}

void TMainForm::SaveBtClick()
{
    // lParam 0 saves under the current name and 1 asks for a new one; wParam 0 means nothing
    // follows the save.
    PostPrivateMessage(this, WM_SAVEFILE, 0, 0);
}

void TMainForm::SaveAsBtClick()
{
    PostPrivateMessage(this, WM_SAVEFILE, 0, 1);
}

void TMainForm::SaveFileMessage(qintptr wParam, qintptr lParam)
{
    if (FBusy)
        return;
    // A second click while the save runs would start a second save.
    SaveBt->setEnabled(false);
    SaveContainer(Container, lParam == 1);
    ApplyCommandState();
    // If the catalogue is still modified after the save, the close or open that wParam asked for
    // is dropped.
    if (Container.Modified())
        return;
    if (wParam == 1) {
        // FCloseConfirmed keeps closeEvent from asking to save a second time.
        FCloseConfirmed = true;
        close();
    } else if (wParam == 2) {
        OpenBtClick();
    }
}

// The user's desktop, or their home folder where there is no desktop folder.
QString TMainForm::StartingSaveFolder()
{
    const QString desktop = QString::fromStdString(UserDesktopFolder().string());
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString TMainForm::AskSaveTarget(const QString& proposedName)
{
    QString start;
    // After a save the dialog starts in that file's folder, proposing proposedName or else the
    // last file's name; e.g. a last save to /a/b.pyxa with proposed c.pyxa starts at /a/c.pyxa.
    if (!FLastSaveName.isEmpty()) {
        const QFileInfo last(FLastSaveName);
        start = last.dir().filePath(proposedName.isEmpty() ? last.fileName() : proposedName);
    } else {
        // FSaveFolder may also have been set from a channel request's SaveFolder.
        if (FSaveFolder.isEmpty())
            FSaveFolder = StartingSaveFolder();
        // A folder alone ends with a separator, so that the dialog opens it rather than its parent.
        start = proposedName.isEmpty() ? QDir(FSaveFolder).path() + '/' : QDir(FSaveFolder).filePath(proposedName);
    }
    const QString chosen = Dialogs.SaveFile(this, {"Save Pyxa file...", kPyxaFilter, start});
    // A cancelled dialog returns an empty string and leaves FLastSaveName unchanged.
    if (!chosen.isEmpty())
        FLastSaveName = chosen;
    return chosen;
}

void TMainForm::AddFilesBtClick()
{
    // target is null when nothing is selected; MayAddTo judges it either way.
    TTreeNode* target = Container.SelectedItem();
    if (FBusy || !MayAddTo(Container, target))
        return;
    const QStringList files = Dialogs.OpenFiles(this, {"Add file/s...", kAllFilesFilter, {}}, true);
    if (files.isEmpty())
        return;
    // counters lives in this frame and is captured by reference, so the engine fills the caller's
    // copy.
    TAddCounters counters;
    RunEngine([&] { AddFiles(Container, target, Paths(files), counters); });
}

void TMainForm::AddFoldersBtClick()
{
    TTreeNode* target = Container.SelectedItem();
    if (FBusy || !MayAddTo(Container, target))
        return;
    const QString folder =
        Dialogs.Folder(this, "Select the folder you want to add (subfolders will be automatically added)...");
    if (folder.isEmpty())
        return;
    TAddCounters counters;
    RunEngine([&] { AddFolder(Container, target, fs::path(folder.toStdString()), counters); });
}

void TMainForm::DropFileTargetDragOver(const QPoint& at)
{
    // In rearrangement mode outside files are not taken, so hovering leaves the selection alone.
    if (AllowRearrangBt->isChecked())
        return;
    const QModelIndex target = TreeView->indexAt(at);
    if (target.isValid()) {
        TreeView->setCurrentIndex(target);
        TreeView->setFocus();
    } else {
        TreeView->clearSelection();
        TreeView->setCurrentIndex({});
    }
    // FTempSelNode keeps the hovered index, which DropFileTargetDrop then uses as the drop target.
    Container.SetSelectedItem(Model->NodeOf(target));
    FTempSelNode = target;
}

void TMainForm::DropFileTargetDrop(const QStringList& files)
{
    if (AllowRearrangBt->isChecked() || FBusy)
        return;
    activateWindow();
    raise();
    TAddCounters counters;
    TDropOutcome outcome = TDropOutcome::Refused;
    // The target is the index from the last drag-over, not the drop point.
    RunEngine([&] { outcome = DropPaths(Container, Model->NodeOf(FTempSelNode), Paths(files), counters); });
    // When DropPaths answers OpenContainer, the load is posted just as Open does.
    if (outcome == TDropOutcome::OpenContainer)
        PostPrivateMessage(this, WM_OPENFILE);
}

void TMainForm::GetBtClick()
{
    if (FBusy || Container.Tree.Empty())
        return;
    QCoreApplication::processEvents();
    const QString folder = Dialogs.Folder(this, ExtractionCaption(Container.SelectedItem()));
    if (folder.isEmpty())
        return;
    // SelectedItem is read again after the dialog rather than reusing the one the caption was
    // built from.
    RunEngine([&] { ExtractItems(Container, Container.SelectedItem(), fs::path(folder.toStdString())); });
}

void TMainForm::TestPyxaBtClick()
{
    if (!FBusy)
        TestPyxaFile(Container);
}

void TMainForm::ShowInfoBtClick()
{
    const TInfoText info = SelectedInfoText(Container);
    Dialogs.TaskMessageBox(this, kProductTitle, QString::fromStdString(info.Instruction),
                           QString::fromStdString(info.Content), miInformation, mbOK);
}

void TMainForm::SetglobalpassBtClick()
{
    TPasswordRequest request;
    request.Mode = 1;
    request.ShowAutomatic = false;
    request.Label = "This password will be automatically used to encrypt new files or decrypt existing files using "
                    "AES (Advanced Encryption Standard)...";
    const TPasswordAnswer answer = Dialogs.Password(this, request, false, [this] { Host.RequestCancel(); });
    if (answer.Accepted)
        ApplyGlobalPassword(Container, answer.Password);
}

void TMainForm::ClearglobalpassBtClick()
{
    // An empty password is passed to clear the global one.
    ApplyGlobalPassword(Container, {});
}

void TMainForm::LockPyxaBtClick()
{
    QCoreApplication::processEvents();
    // Toggles the lock: a locked catalogue is unlocked, an unlocked one locked.
    ApplyReadOnlyLock(Container, !Container.Locked());
}

void TMainForm::DeletePyxaBtClick()
{
    if (FBusy || Container.FileName().empty())
        return;
    // When the delete reports success the window closes without the save question.
    if (DeleteCurrentPyxaFile(Container)) {
        FCloseConfirmed = true;
        close();
    }
}

void TMainForm::WipePyxaBtClick()
{
    if (FBusy || Container.FileName().empty())
        return;
    if (WipeCurrentPyxaFile(Container)) {
        FCloseConfirmed = true;
        close();
    }
}

void TMainForm::WipeFileBtClick()
{
    if (FBusy)
        return;
    const QStringList files = Dialogs.OpenFiles(this, {"Wipe securely another file...", kAllFilesFilter, {}}, true);
    // A cancelled dialog gives an empty list; the container's own file name goes along with the
    // chosen files.
    WipeChosenFiles(Host, Paths(files), Container.FileName());
}

void TMainForm::RenamePyxaBtClick()
{
    if (FBusy || Container.FileName().empty())
        return;
    const std::optional<QString> typed = Dialogs.InputText(
        this, "Rename file",
        "Please enter new filename:", QString::fromStdString(Container.FileName().filename().string()));
    if (!typed)
        return;
    // Only Failed is reported; every other result passes silently.
    if (RenameContainerFile(Container, typed->toStdString()) == TRenameFileResult::Failed)
        Dialogs.TaskMessageBox(this, "Rename file", "File cannot be renamed.", {}, miError, mbOK);
}

void TMainForm::CollapseFoldBtClick()
{
    std::vector<TTreeNode*> starts;
    // With a selection, only its folder (a file's parent) and everything below are collapsed;
    // without one, every top-level item is a start. A null start is skipped.
    if (TTreeNode* node = Container.SelectedItem())
        starts.push_back(node->IsFolder() ? node : node->Parent());
    else
        for (int index = 0; index < Container.Tree.TopLevelCount(); ++index)
            starts.push_back(Container.Tree.TopLevel(index));
    for (TTreeNode* start : starts) {
        if (!start)
            continue;
        for (TTreeNode* node : SubtreeNodes(start)) {
            if (node->IsFolder())
                TreeView->collapse(Model->IndexOf(node));
        }
    }
}

void TMainForm::OpenNewPyxaBt1Click()
{
    QCoreApplication::processEvents();
    const QString program = QCoreApplication::applicationFilePath();
    // Starts a second, independent copy of this program with no arguments, working in the
    // program's own folder.
    QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

void TMainForm::OpenLogBtClick()
{
    LogForm->ShowOrRaise();
}

void TMainForm::AboutBtClick()
{
    QCoreApplication::processEvents();
    Dialogs.About(this);
}

}  // namespace pyxa
