// Dragging items out of the tree into other programs, and what a mouse press on the tree selects.

#include "CatalogueModel.h"
#include "CatalogueView.h"
#include "DragMimeData.h"
#include "MainForm.h"
#include "transfer/DragOut.h"

namespace pyxa {

bool TMainForm::TreeViewMouseDown(const QPoint& at)
{
    // A running command owns the selection.
    if (!Container.CanSelect)
        return true;
    // The view selects the item, whichever button it was; the selected item follows.
    if (TreeView->OnItem(at))
        return false;
    // Beside every item nothing stays selected: the commands then act on the top level.
    TreeView->clearSelection();
    TreeView->setCurrentIndex({});
    // A folder's button still opens or closes it.
    return !TreeView->OnExpandButton(at);
}

void TMainForm::TreeViewDragOut(const QModelIndex& index)
{
    TTreeNode* node = Model->NodeOf(index);
    if (!node || FBusy)
        return;
    TreeView->DiscardEdit();
    const std::shared_ptr<TDragOffer> offer = FDragFolders->Start(node->Text());
    if (!offer)
        return;
    // The item is looked up when the data is asked for: it may have gone by then.
    auto* offered = new TDragMimeData(offer, [this, item = QPersistentModelIndex(index)](TDragOffer& dragged) {
        DropFileSourceDrop(dragged, item);
    });
    DropFileSourceAfterDrop(offer, TreeView->RunDrag(offered, Qt::MoveAction));
}

void TMainForm::DropFileSourceDrop(TDragOffer& offer, const QPersistentModelIndex& item)
{
    // On X11 the data may be asked for after the drag has ended, while another command runs.
    if (FBusy)
        return;
    RunEngine([&] { offer.Extract(Container, Model->NodeOf(item)); });
}

void TMainForm::DropFileSourceAfterDrop(const std::shared_ptr<TDragOffer>& offer, Qt::DropAction result)
{
    const bool dropped = result != Qt::IgnoreAction;
    FDragFolders->Ended(offer, dropped);
    // The status text may still show the progress of an extraction the target asked for.
    if (!dropped)
        SetStatusText({});
}

}  // namespace pyxa
