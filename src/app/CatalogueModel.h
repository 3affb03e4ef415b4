#pragma once
// The catalogue tree as seen by the tree view: a model over the engine's own nodes, with no copy.
// Each index carries its node; rows come from the node's place among its siblings.

#include "model/Catalogue.h"

#include <QAbstractItemModel>

namespace pyxa {

class TFileIcons;

// The model follows every change of the tree's shape as the tree reports it, so views keep what
// they show (expansion, selection, scrolling) through engine work and dialogs.
class TCatalogueModel : public QAbstractItemModel, private TCatalogueObserver {
    Q_OBJECT
public:
    // icons: the images that the nodes' ImageIndex values point into. The tree must outlive the model.
    TCatalogueModel(TCatalogue& tree, const TFileIcons& icons, QObject* parent = nullptr);
    ~TCatalogueModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited name is not stored here: it goes to NameEdited, and the rename rule decides.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    TTreeNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TTreeNode* node) const;

    // A node's image or drawing changed.
    void NodeChanged(const TTreeNode* node);
    // The same for all children of parent (the top level for none).
    void ChildrenChanged(const TTreeNode* parent);

signals:
    // The view's label editor ended with text for node.
    void NameEdited(TTreeNode* node, const QString& text);

private:
    void BeforeInsert(const TTreeNode* parent, int position) override;
    void AfterInsert() override;
    void BeforeRemove(const TTreeNode* node) override;
    void AfterRemove() override;
    void BeforeMove(const TTreeNode* node, const TTreeNode* parent, int position) override;
    void AfterMove() override;
    void BeforeReorder(const TTreeNode* parent) override;
    void AfterReorder() override;
    void BeforeClear() override;
    void AfterClear() override;

    TCatalogue& FTree;
    const TFileIcons& FIcons;
};

// The item colour 0x00BBGGRR as a Qt colour, and back.
QColor ItemColour(int32_t color);
int32_t ItemColorValue(const QColor& colour);

}  // namespace pyxa
