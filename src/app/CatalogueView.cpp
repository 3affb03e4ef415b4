#include "CatalogueView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QIcon>
#include <QMimeData>

namespace pyxa {

namespace {

// Marks a drag of the tree's own items; it carries nothing, the item moved is the selected one.
constexpr const char* kMovedItemFormat = "application/x-pyxa-moved-item";

}  // namespace

TCatalogueView::TCatalogueView(QWidget* parent) : QTreeView(parent)
{
    setDropIndicatorShown(false);
}

void TCatalogueView::SetRearranging(bool on)
{
    FRearranging = on;
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
}

void TCatalogueView::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex();
    if (!FRearranging || !index.isValid())
        return;
    auto* moved = new QMimeData;
    moved->setData(kMovedItemFormat, {});
    auto* drag = new QDrag(this);
    drag->setMimeData(moved);
    drag->setPixmap(index.data(Qt::DecorationRole).value<QIcon>().pixmap(QSize(16, 16)));
    FDropPoint.reset();
    drag->exec(Qt::MoveAction);
    if (FDropPoint)
        emit Dropped(*FDropPoint);
    FDropPoint.reset();
    emit DragEnded();
}

bool TCatalogueView::OwnDrag(const QDropEvent* event) const
{
    return FRearranging && event->source() == this && event->mimeData()->hasFormat(kMovedItemFormat);
}

void TCatalogueView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!OwnDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DragOver(event->position().toPoint());
}

void TCatalogueView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class scrolls near the edges; whether the drop is taken is decided here.
    QTreeView::dragMoveEvent(event);
    if (!OwnDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DragOver(event->position().toPoint());
}

void TCatalogueView::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    setState(NoState);
    if (!OwnDrag(event)) {
        event->ignore();
        return;
    }
    FDropPoint = event->position().toPoint();
    event->acceptProposedAction();
}

}  // namespace pyxa
