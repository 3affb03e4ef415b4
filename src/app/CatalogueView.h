#pragma once
// The catalogue tree's view. In rearrangement mode it drags its own items: it tells where the
// mouse is over it and where an item was dropped, and takes no drags from elsewhere. Otherwise
// it takes local files dragged in from other programs, as copies, and an item dragged from it
// goes out to other programs.

#include <QPoint>
#include <QStringList>
#include <QTreeView>

#include <optional>

namespace pyxa {

class TCatalogueView : public QTreeView {
    Q_OBJECT
public:
    explicit TCatalogueView(QWidget* parent = nullptr);

    // On: a drag starts by pressing and moving the mouse on an item.
    void SetRearranging(bool on);
    bool Rearranging() const { return FRearranging; }
    // An item's name is being edited in place.
    bool Editing() const { return state() == EditingState; }
    // Closes the in-place editor of the current item without taking the text typed.
    void DiscardEdit();
    // Whether at (in the viewport) is on an item's picture or name, not beside it.
    bool OnItem(const QPoint& at) const;
    // Whether at is on the button that opens or closes a folder.
    bool OnExpandButton(const QPoint& at) const;
    // Drags the data offered away, showing the current item's picture; the action the target took.
    Qt::DropAction RunDrag(QMimeData* offered, Qt::DropAction action);

signals:
    // Points are in the viewport.
    void DragOver(const QPoint& at);
    // Reported once the drag is over, so that the questions of a move are asked outside it.
    void Dropped(const QPoint& at);
    // The drag ended, dropped or not; after Dropped.
    void DragEnded();
    // Local files from another program: moving over the view, and released on it.
    void FilesDragOver(const QPoint& at);
    void FilesDropped(const QStringList& paths);
    // Outside rearrangement mode the user began to drag the item away.
    void DragOut(const QModelIndex& index);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool OwnDrag(const QDropEvent* event) const;
    // The local files an outside drag carries; empty when it is not one to take.
    QStringList DroppedFiles(const QDropEvent* event) const;
    // Whether the event is a drag this view takes; it is accepted when so, ignored otherwise.
    bool TakeDrag(QDropEvent* event);
    // Takes or refuses the drag and tells where it is.
    void DragOverAt(QDragMoveEvent* event);

    bool FRearranging = false;
    std::optional<QPoint> FDropPoint;
};

}  // namespace pyxa
