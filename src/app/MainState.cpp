// The main window's state: title, status bar, busy state, enabling, the tree view's bond with the
// engine's nodes, start-up and closing.
#include "MainForm.h"

#include "CatalogueModel.h"
#include "CatalogueView.h"
#include "CommentsForm.h"
#include "FileIcons.h"
#include "FindForm.h"
#include "LogForm.h"
#include "PrivateMessages.h"
#include "ScrollLock.h"
#include "StatusPanels.h"
#include "container/OpenContainer.h"
#include "format/Iso8601.h"
#include "protection/FolderRestriction.h"
#include "support/FileUtil.h"
#include "support/ProductTexts.h"
#include "support/SizeText.h"
#include "support/WorkingFolderSweep.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

namespace pyxa {

namespace fs = std::filesystem;

// The text also becomes the tooltip, so a status wider than the third panel can still be read in
// full on hover.
void TMainForm::SetStatusText(const QString& text)
{
    StatusPanel3->setText(text);
    StatusPanel3->setToolTip(text);
}

// FBusy is set on every call, but the override cursor is pushed or popped only when the busy state
// really flips, tracked in FBusyCursor. Qt stacks override cursors, so two busy calls in a row
// must not push two cursors that one idle call would then leave half undone. The final
// processEvents lets the panel and cursor paint before the engine's work goes on.
void TMainForm::SetBusy(bool busy, bool cancellable)
{
    FBusy = busy;
    if (busy != FBusyCursor) {
        FBusyCursor = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    // The clickable wait label shows only for cancellable work; WaitPanelMouseDown tests its
    // visibility to decide whether a click cancels anything.
    WaitPanel->WaitLabel->setVisible(busy && cancellable);
    CenterWaitPanel();
    WaitPanel->setVisible(busy);
    UpdateCommandState(false);
    QCoreApplication::processEvents();
}

// A click cancels only while the wait label shows. It asks the host to cancel and clears FBusy at
// once, so handlers that wait on FBusy, such as the deferred copy messages, stop waiting before
// the engine reports that it has stopped.
void TMainForm::WaitPanelMouseDown()
{
    if (WaitPanel->WaitLabel->isHidden())
        return;
    WaitPanel->hide();
    Host.RequestCancel();
    FBusy = false;
    QCoreApplication::processEvents();
}

// The selection details are written only when asked for and not busy, so the engine's progress
// text is kept during work. A folder shows its Added date; a file shows its size and its Original
// date.
void TMainForm::UpdateCommandState(bool showSelectionText)
{
    ApplyCommandState();
    if (FBusy || !showSelectionText)
        return;
    const TTreeNode* node = Container.SelectedItem();
    if (!node)
        SetStatusText({});
    else if (node->IsFolder())
        SetStatusText(QString::fromStdString("Date: " + DateTimeZToText(node->Item().Added)));
    else
        SetStatusText(QString::fromStdString("Size: " + SizeText(node->Item().Size, false) +
                                             " | Date: " + DateTimeZToText(node->Item().Original)));
}

// For example, a catalogue file named Notes.pyxa gives the product name, a dash and "Notes" in
// quotes, plus " [Read-only]" when locked. With no file name the plain product title is used.
void TMainForm::UpdateTitle()
{
    QString title = kProductTitle;
    if (!Container.FileName().empty())
        title = QString(kProductName) + " - \"" + QString::fromStdString(Container.FileName().stem().string()) + "\"";
    if (Container.Locked())
        title += " [Read-only]";
    setWindowTitle(title);
}

// The indexes are those of StatusImage. Data changes outrank index changes, which outrank the
// lock, so a locked but modified catalogue shows the change rather than the lock.
int TMainForm::StatusImageIndex1() const
{
    if (Container.ModifiedDat)
        return 2;
    if (Container.ModifiedInd)
        return 1;
    return Container.Locked() ? 4 : 0;
}

// 5 draws the gold key when an automatic password is set; 6 draws the grey key when none is set.
int TMainForm::StatusImageIndex2() const
{
    return Container.GlobalPassword().empty() ? 6 : 5;
}

void TMainForm::UpdateStatusImages()
{
    StatusPanel1->SetImage(StatusImageIndex1());
    StatusPanel2->SetImage(StatusImageIndex2());
    StatusPanel2->setToolTip(Container.GlobalPassword().empty() ? QString() : "Automatic password is set");
}

void TMainForm::ModifiedChanged()
{
    ApplyCommandState();
    UpdateStatusImages();
}

// The find form always follows the selection. The tree view is moved only outside engine work,
// because RestoreView sets the current index once the outermost RunEngine ends.
void TMainForm::SelectedItemChanged()
{
    if (FindForm)
        FindForm->UpdateRoot();
    if (FEngineDepth > 0)
        return;
    const QModelIndex wanted = Model->IndexOf(Container.SelectedItem());
    if (TreeView->currentIndex() != wanted)
        TreeView->setCurrentIndex(wanted);
}

void TMainForm::LockChanged()
{
    // Locked, names cannot be edited in place and nothing can be dragged around.
    TreeView->setEditTriggers(Container.Locked() ? QAbstractItemView::NoEditTriggers
                                                 : QAbstractItemView::SelectedClicked);
    // A catalogue that becomes locked leaves rearrangement, since nothing may be dragged while it
    // is locked.
    if (Container.Locked() && AllowRearrangBt->isChecked())
        LeaveRearrangement();
    if (CommentsForm)
        CommentsForm->SetReadOnly(Container.Locked());
    UpdateCommandState(false);
    UpdateTitle();
    UpdateStatusImages();
}

// Only a full reset tears down rearrangement, the log and the find form; a partial close keeps
// them.
void TMainForm::CatalogueClosed(bool fullReset)
{
    if (!fullReset)
        return;
    LeaveRearrangement();
    LogForm->hide();
    if (FindForm)
        FindForm->close();
    UpdateCommandState(false);
}

// FEngineDepth counts nested engine runs. While it is above zero, the tree-view handlers ignore
// the expansions and selection changes the engine causes. Only the outermost run rebuilds the
// view, so a nested run, such as AskAboutCopy inside other engine work, does not restore the view
// halfway through.
void TMainForm::RunEngine(const std::function<void()>& work)
{
    ++FEngineDepth;
    work();
    if (--FEngineDepth == 0)
        RestoreView();
    UpdateCommandState(false);
}

// The depth is raised here too, so that its own collapse, expand and setCurrentIndex calls do not
// re-enter TreeViewExpanded, TreeViewCollapsed or TreeViewChange and write back into the nodes. A
// closed folder gets GetFolderImg, an open one the next index.
void TMainForm::RestoreView()
{
    ++FEngineDepth;
    UpdateChildIcons(nullptr);
    for (TTreeNode* node : Container.Tree.Nodes()) {
        if (!node->IsFolder())
            continue;
        const QModelIndex index = Model->IndexOf(node);
        // A folder left without children, or closed by the engine (a restriction set), shows closed.
        if (!node->HasChildren() || !node->Expanded) {
            // Only a folder whose node or view still counts as open is changed, which spares model
            // updates for folders already closed.
            if (node->Expanded || TreeView->isExpanded(index)) {
                node->Expanded = false;
                TreeView->collapse(index);
                node->ImageIndex = FileIcons->GetFolderImg(&node->Item());
                Model->NodeChanged(node);
            }
            continue;
        }
        TreeView->expand(index);
        node->ImageIndex = FileIcons->GetFolderImg(&node->Item()) + 1;
        UpdateChildIcons(node);
    }
    const QModelIndex selected = Model->IndexOf(Container.SelectedItem());
    // The selection may have moved into a closed folder. Scrolling to it opens the folders above
    // it, which must happen as a click would, with their pictures and the password of a
    // restricted one: so not while the view ignores its expansions.
    const bool autoScroll = TreeView->hasAutoScroll();
    TreeView->setAutoScroll(false);
    TreeView->setCurrentIndex(selected);
    TreeView->setAutoScroll(autoScroll);
    // The depth drops before scrollTo, so folders that the scroll opens do pass through
    // TreeViewExpanded, including the password question for a restricted one.
    --FEngineDepth;
    if (selected.isValid())
        TreeView->scrollTo(selected);
}

// Runs a view change with the handlers muted, without the RestoreView that RunEngine would add
// afterward.
void TMainForm::HoldView(const std::function<void()>& change)
{
    ++FEngineDepth;
    change();
    --FEngineDepth;
}

// A null node stands for the top level. Only children whose ImageIndex is 0 or -1 get a new image,
// so images already assigned, such as an open folder's +1, are kept. The model is told once for
// the whole set of children.
void TMainForm::UpdateChildIcons(TTreeNode* node)
{
    if (Container.Tree.Empty())
        return;
    const int count = Container.Tree.ChildCount(node);
    for (int row = 0; row < count; ++row) {
        TTreeNode* child = Container.Tree.Child(node, row);
        if (child->ImageIndex != 0 && child->ImageIndex != -1)
            continue;
        const TItemInfo* item = &child->Item();
        child->ImageIndex = child->IsFolder() ? FileIcons->GetFolderImg(item) : FileIcons->GetFileImg(item);
    }
    FileIcons->TransferChache();
    Model->ChildrenChanged(node);
}

// Any change of the current index hides the logo. The engine's selection is written only for
// changes made outside engine work, and only while the container allows selection.
void TMainForm::TreeViewChange()
{
    LogoPanel->hide();
    if (FEngineDepth > 0)
        return;
    if (Container.CanSelect)
        Container.SetSelectedItem(Model->NodeOf(TreeView->currentIndex()));
    UpdateCommandState(true);
}

void TMainForm::TreeViewExpanded(const QModelIndex& index)
{
    TTreeNode* node = Model->NodeOf(index);
    // Expanding every node also reports the files.
    if (!node || !node->IsFolder() || FEngineDepth > 0)
        return;
    // A restricted folder not yet marked open asks for its password. A refusal leaves the view
    // collapsed and the node unchanged.
    if (IsRestrictedFolder(*node) && !node->Expanded && !TreeViewExpanding(index, *node))
        return;
    node->Expanded = true;
    node->ImageIndex = FileIcons->GetFolderImg(&node->Item()) + 1;
    Model->NodeChanged(node);
    UpdateChildIcons(node);
}

bool TMainForm::TreeViewExpanding(const QModelIndex& index, TTreeNode& node)
{
    // The view has laid the children out but not drawn them yet: closed again before the password
    // dialog lets it paint, they never show to someone who does not know the password.
    HoldView([&] { TreeView->collapse(index); });
    // Both view changes go through HoldView, so this collapse and the later expand do not recurse
    // into TreeViewCollapsed or TreeViewExpanded.
    if (!OpenRestrictedFolder(Container, node))
        return false;
    HoldView([&] { TreeView->expand(index); });
    return true;
}

void TMainForm::TreeViewCollapsed(const QModelIndex& index)
{
    TTreeNode* node = Model->NodeOf(index);
    if (!node || !node->IsFolder() || FEngineDepth > 0)
        return;
    node->Expanded = false;
    node->ImageIndex = FileIcons->GetFolderImg(&node->Item());
    Model->NodeChanged(node);
}

void TMainForm::LogoImageMouseDown()
{
    LogoPanel->hide();
}

void TMainForm::KeyTimerTimer()
{
    // The light shows the automatic password; a press by the user is undone at the next tick.
    ScrollLock->Set(!Container.GlobalPassword().empty());
}

void TMainForm::ReadSettings()
{
    const fs::path dataFolder = ApplicationDataFolder(kProductFolderName);
    // When there is no application data folder, the path stays empty, and Startup then skips
    // rewriting the configuration.
    FConfigurationFile = dataFolder.empty() ? fs::path() : dataFolder / kConfigurationFileName;
    FConfiguration = ReadConfiguration(FConfigurationFile);
    Container.RestoreOriginalDate = FConfiguration.RestoreOriginalDate;
}

void TMainForm::SaveSettings()
{
    FConfiguration.RestoreOriginalDate = Container.RestoreOriginalDate;
    WriteConfiguration(FConfigurationFile, FConfiguration);
}

void TMainForm::Startup()
{
    // Settings come first, because the working-folder base is derived from them. Orphaned working
    // folders are swept before the new one is created, and a filesystem error is only logged, so
    // start-up still goes on.
    ReadSettings();
    const fs::path base = WorkingFolderBase(FConfiguration, FConfigurationFile.parent_path());
    try {
        RemoveOrphanedWorkingFolders(base);
        Container.WorkingFolder.Create(base);
    } catch (const fs::filesystem_error& error) {
        Host.Display(error.what(), "", liError, false, true);
    }
    // A file written by another build is replaced by one of this build's with the same settings.
    if (FConfiguration.Version != kConfigurationVersion && !FConfigurationFile.empty()) {
        ClearReadOnly(FConfigurationFile);
        DeleteFileIfExists(FConfigurationFile);
        SaveSettings();
    }
    KeyTimer->start();
    OpenChannel();
    // Exactly one argument is taken as a file to open. It must be a regular file whose extension
    // matches .pyxa in any case, e.g. "A.PYXA". The open is posted as WM_OPENFILE, so it runs
    // after Startup returns.
    if (FArguments.size() != 1) {
        SetStatusText("New file with no name");
        return;
    }
    const fs::path file(FArguments.front().toStdString());
    std::error_code error;
    if (fs::is_regular_file(file, error) && QString::fromStdString(file.extension().string()).toLower() == ".pyxa") {
        Container.FileNameTmp = file;
        PostPrivateMessage(this, WM_OPENFILE);
    }
}

void TMainForm::LoadContainerMessage()
{
    // The Open button stays disabled during the load, so a click handled while the load processes
    // events cannot start a second load.
    OpenBt->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunEngine([this] { LoadContainer(Container); });
    QApplication::restoreOverrideCursor();
    OpenBt->setEnabled(true);
}

void TMainForm::CloseMainWindow()
{
    // The window hides first, so the closing work is not seen. Settings are saved after the
    // catalogue closes, so they take the container's final RestoreOriginalDate. The Scroll Lock
    // light is switched off if it is on, because the timer that kept it in step has stopped.
    hide();
    CloseChannel();
    RunEngine([this] { Container.CloseCatalogue(false); });
    SaveSettings();
    LogForm->hide();
    if (FindForm)
        FindForm->close();
    KeyTimer->stop();
    if (ScrollLock->State())
        ScrollLock->Set(false);
}

}  // namespace pyxa
