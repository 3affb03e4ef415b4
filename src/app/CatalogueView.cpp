#include "CatalogueView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QIcon>
#include <QMimeData>
#include <QUrl>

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
}

void TCatalogueView::SetRearranging(bool on)
{
    FRearranging = on;
    setDragEnabled(on);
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
