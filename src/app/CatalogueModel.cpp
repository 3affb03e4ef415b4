/*
 * Shows the catalogue tree to Qt views without copying it: each index stores its TTreeNode
 * pointer, NodeOf and IndexOf convert between the two, and a node's row is its IndexInParent. The
 * model registers as the tree's observer for its whole lifetime, and the tree's paired
 * Before/After calls become Qt's begin/end notifications around each shape change. Names edited in
 * the view are not written back but handed on through NameEdited.
 */
#include "CatalogueModel.h"

#include "FileIcons.h"

#include <QColor>
#include <QFont>

namespace pyxa {

namespace {

const QColor kTreeBackground(0xF8, 0xF9, 0xFC);

}  // namespace

// The low byte is red, the next green, the next blue: 0x00336699 gives red 0x99, green 0x66, blue
// 0x33. ItemColorValue packs them back the same way; the top byte and alpha are dropped.
QColor ItemColour(int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t ItemColorValue(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

TCatalogueModel::TCatalogueModel(TCatalogue& tree, const TFileIcons& icons, QObject* parent)
    : QAbstractItemModel(parent), FTree(tree), FIcons(icons)
{
    FTree.AddObserver(this);
}

TCatalogueModel::~TCatalogueModel()
{
    FTree.RemoveObserver(this);
}

// Only column 0 exists. An invalid parent maps to a null node, which rowCount and ChildCount also
// take as the top level.
QModelIndex TCatalogueModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const TTreeNode* parentNode = NodeOf(parent);
    if (row >= FTree.ChildCount(parentNode))
        return {};
    return createIndex(row, column, FTree.Child(parentNode, row));
}

// A top-level node's parent is null, so IndexOf gives an invalid index, which Qt reads as the
// root.
QModelIndex TCatalogueModel::parent(const QModelIndex& child) const
{
    const TTreeNode* node = NodeOf(child);
    if (!node)
        return {};
    return IndexOf(node->Parent());
}

int TCatalogueModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return FTree.ChildCount(NodeOf(parent));
}

int TCatalogueModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Going through rowCount makes an index in a column other than 0 report no children.
bool TCatalogueModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant TCatalogueModel::data(const QModelIndex& index, int role) const
{
    const TTreeNode* node = NodeOf(index);
    if (!node)
        return {};
    // The name serves display, editing and tooltip; the font is italic for encrypted items and
    // bold for items with comments.
    const TItemInfo& item = node->Item();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole: return QString::fromStdString(item.Name);
    case Qt::DecorationRole: return FIcons.Icon(node->ImageIndex);
    case Qt::ForegroundRole: return ItemColour(item.Color);
    case Qt::BackgroundRole: return kTreeBackground;
    case Qt::FontRole: {
        QFont font;
        font.setItalic(item.Encrypted);
        font.setBold(!item.Comments.empty());
        return font;
    }
    default: return {};
    }
}

Qt::ItemFlags TCatalogueModel::flags(const QModelIndex& index) const
{
    if (!NodeOf(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

// Returns true once the text has been handed on, whether or not a rename follows.
bool TCatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TTreeNode* node = NodeOf(index);
    if (!node || role != Qt::EditRole)
        return false;
    emit NameEdited(node, value.toString());
    return true;
}

TTreeNode* TCatalogueModel::NodeOf(const QModelIndex& index) const
{
    // An index from another model is refused so that its internal pointer is never read as a node.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TTreeNode*>(index.internalPointer());
}

QModelIndex TCatalogueModel::IndexOf(const TTreeNode* node) const
{
    if (!node)
        return {};
    // createIndex takes a non-const pointer; the node is only read back through NodeOf.
    return createIndex(node->IndexInParent(), 0, const_cast<TTreeNode*>(node));
}

// Each Before call must come before the tree changes and its After call after, so that Qt's
// begin/end pairs bracket the change.
void TCatalogueModel::BeforeInsert(const TTreeNode* parent, int position)
{
    beginInsertRows(IndexOf(parent), position, position);
}

void TCatalogueModel::AfterInsert()
{
    endInsertRows();
}

void TCatalogueModel::BeforeRemove(const TTreeNode* node)
{
    // The row is read while the node still holds its place among its siblings.
    const int row = node->IndexInParent();
    beginRemoveRows(IndexOf(node->Parent()), row, row);
}

void TCatalogueModel::AfterRemove()
{
    endRemoveRows();
}

void TCatalogueModel::BeforeMove(const TTreeNode* node, const TTreeNode* parent, int position)
{
    const int row = node->IndexInParent();
    beginMoveRows(IndexOf(node->Parent()), row, row, IndexOf(parent), position);
}

void TCatalogueModel::AfterMove()
{
    endMoveRows();
}

void TCatalogueModel::BeforeReorder(const TTreeNode*)
{
    // Persistent indexes are remapped one by one afterwards, so no parent needs naming here.
    emit layoutAboutToBeChanged({}, VerticalSortHint);
}

void TCatalogueModel::AfterReorder()
{
    // Each index carries its node, so a node's new row is wherever the node now is.
    for (const QModelIndex& old : persistentIndexList()) {
        const TTreeNode* node = NodeOf(old);
        changePersistentIndex(old, IndexOf(node));
    }
    emit layoutChanged({}, VerticalSortHint);
}

void TCatalogueModel::BeforeClear()
{
    beginResetModel();
}

void TCatalogueModel::AfterClear()
{
    endResetModel();
}

void TCatalogueModel::NodeChanged(const TTreeNode* node)
{
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

void TCatalogueModel::ChildrenChanged(const TTreeNode* parent)
{
    // With no children the range 0 to -1 would be invalid, so nothing is emitted.
    const int count = FTree.ChildCount(parent);
    if (count == 0)
        return;
    const QModelIndex parentIndex = IndexOf(parent);
    emit dataChanged(index(0, 0, parentIndex), index(count - 1, 0, parentIndex));
}

}  // namespace pyxa
