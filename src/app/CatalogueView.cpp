#include "CatalogueView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QIcon>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace pyxa {

namespace {

// Marks a drag of the tree's own items; it carries nothing, the item moved is the selected one.
constexpr const char* kMovedItemFormat = "application/x-pyxa-moved-item";

}  // namespace

TCatalogueView::TCatalogueView(QWidget* parent) : QTreeView(parent)
{
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Items are dragged in either mode: inside the tree, or out to other programs.
    setDragEnabled(true);
}

void TCatalogueView::SetRearranging(bool on)
{
    FRearranging = on;
}

void TCatalogueView::DiscardEdit()
{
    if (QWidget* editor = Editing() ? indexWidget(currentIndex()) : nullptr)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool TCatalogueView::OnItem(const QPoint& at) const
{
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return false;
    // The row reaches the right edge; the item is its picture and its name.
    QRect item = visualRect(index);
    item.setWidth(std::min(item.width(), sizeHintForIndex(index).width()));
    return item.contains(at);
}

bool TCatalogueView::OnExpandButton(const QPoint& at) const
{
    const QModelIndex index = indexAt(at);
    if (!index.isValid() || !model()->hasChildren(index))
        return false;
    const QRect item = visualRect(index);
    return QRect(item.left() - indentation(), item.top(), indentation(), item.height()).contains(at);
}

Qt::DropAction TCatalogueView::RunDrag(QMimeData* offered, Qt::DropAction action)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(offered);
    drag->setPixmap(currentIndex().data(Qt::DecorationRole).value<QIcon>().pixmap(QSize(16, 16)));
    return drag->exec(action);
}

void TCatalogueView::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    if (!FRearranging) {
        emit DragOut(index);
        return;
    }
    auto* moved = new QMimeData;
    moved->setData(kMovedItemFormat, {});
    FDropPoint.reset();
    RunDrag(moved, Qt::MoveAction);
    if (FDropPoint)
        emit Dropped(*FDropPoint);
    FDropPoint.reset();
    emit DragEnded();
}

bool TCatalogueView::OwnDrag(const QDropEvent* event) const
{
    return FRearranging && event->source() == this && event->mimeData()->hasFormat(kMovedItemFormat);
}

QStringList TCatalogueView::DroppedFiles(const QDropEvent* event) const
{
    QStringList paths;
    if (FRearranging || event->source() || !(event->possibleActions() & Qt::CopyAction))
        return paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

bool TCatalogueView::TakeDrag(QDropEvent* event)
{
    if (OwnDrag(event)) {
        event->acceptProposedAction();
        return true;
    }
    if (DroppedFiles(event).isEmpty()) {
        event->ignore();
        return false;
    }
    // The files stay where they are: the catalogue takes packed copies.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void TCatalogueView::DragOverAt(QDragMoveEvent* event)
{
    if (!TakeDrag(event))
        return;
    if (FRearranging)
        emit DragOver(event->position().toPoint());
    else
        emit FilesDragOver(event->position().toPoint());
}

void TCatalogueView::dragEnterEvent(QDragEnterEvent* event)
{
    DragOverAt(event);
}

void TCatalogueView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class scrolls near the edges; whether the drop is taken is decided here.
    QTreeView::dragMoveEvent(event);
    DragOverAt(event);
}

void TCatalogueView::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    setState(NoState);
    if (!TakeDrag(event))
        return;
    if (FRearranging)
        FDropPoint = event->position().toPoint();
    else
        emit FilesDropped(DroppedFiles(event));
}

}  // namespace pyxa
