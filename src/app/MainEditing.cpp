// The catalogue editing commands of the main window: new folders, renaming in place, deleting,
// moving by dragging in rearrangement mode, sorting, colours and folder restrictions. The engine
// decides and asks; the window supplies the view's part.
#include "MainForm.h"

#include "CatalogueModel.h"
#include "CatalogueView.h"
#include "Dialogs.h"
#include "PrivateMessages.h"
#include "editing/DeleteItems.h"
#include "editing/ItemMarks.h"
#include "editing/MoveItems.h"
#include "editing/NameRules.h"
#include "editing/NewFolder.h"
#include "editing/Rename.h"
#include "editing/Sort.h"
#include "protection/FolderRestriction.h"
#include "protection/RestrictionCommands.h"

#include <QCoreApplication>
#include <QToolButton>

namespace pyxa {

void TMainForm::CreateFolderBtClick()
{
    if (FBusy)
        return;
    CreateFolderBt->setEnabled(false);
    TTreeNode* node = nullptr;
    RunEngine([&] { node = CreateFolderCommand(Container); });
    if (node)
        PostPrivateMessage(this, WM_EDITNODE, reinterpret_cast<qintptr>(node));
}

void TMainForm::RenameBtClick()
{
    if (!FBusy && !Container.Locked() && Container.SelectedItem())
        PostPrivateMessage(this, WM_EDITNODE, reinterpret_cast<qintptr>(Container.SelectedItem()));
}

void TMainForm::EditNodeMessage(TTreeNode* node)
{
    // The node may have gone while the message waited.
    if (!node || !NodeExists(Container.Tree, node, nullptr))
        return;
    QCoreApplication::processEvents();
    RefreshTree();
    // Inside a folder that stayed closed the name is out of sight: an editor there would hold the
    // tree in editing, deaf to its keys.
    const QModelIndex index = Model->IndexOf(node);
    if (TreeView->visualRect(index).isValid())
        TreeView->edit(index);
}

void TMainForm::NameEdited(TTreeNode* node, const QString& text)
{
    const QPersistentModelIndex index(Model->IndexOf(node));
    QMetaObject::invokeMethod(
        this,
        [this, index, text] {
            if (TTreeNode* edited = Model->NodeOf(index))
                TreeViewEdited(*edited, text);
        },
        Qt::QueuedConnection);
}

void TMainForm::TreeViewEdited(TTreeNode& node, const QString& text)
{
    TRenameResult result = TRenameResult::Unchanged;
    RunEngine([&] { result = RenameItem(Container, node, text.toStdString()); });
    if (result == TRenameResult::Refused)
        PostPrivateMessage(this, WM_EDITNODE, reinterpret_cast<qintptr>(&node));
    else if (result == TRenameResult::Renamed)
        Model->NodeChanged(&node);
}

void TMainForm::DeleteBtClick()
{
    if (FBusy)
        return;
    DeleteBt->setEnabled(false);
    RunEngine([this] { DeleteCommand(Container); });
}

void TMainForm::AllowRearrangBtClick()
{
    if (AllowRearrangBt->isChecked() && Container.Locked())
        AllowRearrangBt->setChecked(false);
    TreeView->SetRearranging(AllowRearrangBt->isChecked());
}

void TMainForm::LeaveRearrangement()
{
    AllowRearrangBt->setChecked(false);
    AllowRearrangBtClick();
}

void TMainForm::TreeViewDragOver(const QPoint& at)
{
    // The item under the mouse shows where the drop goes; the moved item stays the selected one.
    Container.CanSelect = false;
    const QModelIndex target = TreeView->indexAt(at);
    if (target.isValid()) {
        TreeView->setCurrentIndex(target);
    } else {
        TreeView->clearSelection();
        TreeView->setCurrentIndex({});
    }
}

void TMainForm::TreeViewDragDrop(const QPoint& at)
{
    TTreeNode* source = Container.SelectedItem();
    if (FBusy || !source || Container.Locked())
        return;
    TTreeNode* target = Model->NodeOf(TreeView->indexAt(at));
    bool moved = false;
    RunEngine([&] { moved = DropItem(Container, *source, target); });
    // The folder that took the item opens to show it, unless that needs its password.
    if (moved && target && source->Parent() == target && !(IsRestrictedFolder(*target) && !target->Expanded))
        TreeView->expand(Model->IndexOf(target));
    Container.CanSelect = true;
}

void TMainForm::TreeViewEndDrag()
{
    HoldView([this] {
        const QModelIndex selected = Model->IndexOf(Container.SelectedItem());
        if (!selected.isValid())
            TreeView->clearSelection();
        TreeView->setCurrentIndex(selected);
    });
    TreeView->viewport()->update();
    Container.CanSelect = true;
    UpdateCommandState(true);
}

void TMainForm::SortABtClick()
{
    if (!FBusy)
        RunEngine([this] { SortCommand(Container, false); });
}

void TMainForm::SortBBtClick()
{
    if (!FBusy)
        RunEngine([this] { SortCommand(Container, true); });
}

void TMainForm::ColorBtClick()
{
    TTreeNode* node = Container.SelectedItem();
    if (FBusy || Container.Locked() || !node)
        return;
    const std::optional<QColor> chosen = Dialogs.Colour(this, ItemColour(node->Item().Color));
    if (chosen && SetItemColor(Container, *node, ItemColorValue(*chosen)))
        Model->NodeChanged(node);
}

void TMainForm::RestrictFolderBtClick()
{
    TTreeNode* folder = Container.SelectedItem();
    if (FBusy || !folder)
        return;
    bool restricted = false;
    RunEngine([&] { restricted = RestrictFolderCommand(Container); });
    if (restricted)
        Model->NodeChanged(folder);
}

void TMainForm::RemoveRestrictionBtClick()
{
    TTreeNode* folder = Container.SelectedItem();
    if (FBusy || !folder)
        return;
    bool removed = false;
    RunEngine([&] { removed = RemoveRestrictionCommand(Container); });
    if (removed)
        Model->NodeChanged(folder);
}

}  // namespace pyxa
