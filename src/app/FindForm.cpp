/*
 * Shows a tool window that searches the catalogue by name, below the folder selected when the
 * window appears or across the whole container, and lists the matches. FindBtClick runs FindItems
 * through the main window's RunEngine, and ShowRows fills the list with name, size and path,
 * storing a persistent model index in each row. Enter or a double click moves the main tree to a
 * match; Delete asks and then deletes the selected matches. Each row reaches its node only through
 * NodeOf and is checked with NodeExists before use, because the catalogue can change while the
 * window is open.
 */
#include "FindForm.h"

#include "CatalogueModel.h"
#include "CatalogueView.h"
#include "Dialogs.h"
#include "FileIcons.h"
#include "MainForm.h"
#include "editing/DeleteItems.h"
#include "editing/Find.h"
#include "editing/NameRules.h"
#include "support/ProductTexts.h"
#include "support/SizeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace pyxa {

namespace {

// Minimum height; FormShow keeps the current width as the minimum width.
constexpr int kMinimumHeight = 200;
// Each row stores the QPersistentModelIndex of its node under this role in the name column.
constexpr int kNodeRole = Qt::UserRole;

QTreeWidget* CreateListView(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName("ListView");
    list->setColumnCount(3);
    list->setHeaderLabels({"Name", "File size", "Full path"});
    list->headerItem()->setTextAlignment(TFindForm::SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    list->setColumnWidth(TFindForm::NameColumn, 110);
    list->setColumnWidth(TFindForm::SizeColumn, 70);
    list->setIconSize(QSize(16, 16));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Headers do not respond to clicks, so the rows stay in the order the search returned them.
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(true);
    // The grid lines are borders of the rows' cells; a style sheet that draws them must draw the
    // selection too, or selected rows lose their contrast.
    list->setStyleSheet(
        "QTreeView { background: #F8F9FC; }"
        "QTreeView::item { border-bottom: 1px solid #E4E7ED; border-right: 1px solid #E4E7ED; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    return list;
}

// Only Shift, Ctrl and Alt count; the keypad flag that comes with Qt::Key_Enter is dropped, so
// keypad Enter still counts as unmodified.
Qt::KeyboardModifiers HeldModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

QString FullPath(const TTreeNode* node)
{
    return QString::fromStdString(ItemPath(nullptr, node, false, '/'));
}

// The window is not modal and is deleted on close.
TFindForm::TFindForm(TMainForm& main)
    : QWidget(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), FMain(main)
{
    setObjectName("FindForm");
    setWindowTitle("Find files and folders");
    setAttribute(Qt::WA_DeleteOnClose);
    ListView = CreateListView(this);
    auto* statusBar = new QStatusBar(this);
    StatusText = new QLabel(statusBar);
    StatusText->setObjectName("StatusText");
    statusBar->addWidget(StatusText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateTopPanel());
    layout->addWidget(ListView, 1);
    layout->addWidget(statusBar);
    resize(300, 300);
    // Placing runs after resize so that frameGeometry has the final size.
    PlaceBesideOwner();

    FindEdit->installEventFilter(this);
    ListView->installEventFilter(this);
    connect(FindEdit, &QLineEdit::textChanged, this, &TFindForm::FindEditChange);
    connect(FindBt, &QPushButton::clicked, this, &TFindForm::FindBtClick);
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, &TFindForm::ListViewDblClick);
}

QWidget* TFindForm::CreateTopPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("TopPanel");
    auto* rootCaption = new QLabel("Root:", panel);
    RootLabel = new QLabel(panel);
    RootLabel->setObjectName("RootLabel");
    // A long path is cut rather than widening the window; its hint shows it whole.
    RootLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FindEdit = new QLineEdit(panel);
    FindEdit->setObjectName("FindEdit");
    FindBt = new QPushButton("Find", panel);
    FindBt->setObjectName("FindBt");
    FindBt->setAutoDefault(false);
    FindBt->setEnabled(false);
    ExactCheck = new QCheckBox("Exact", panel);
    ExactCheck->setObjectName("ExactCheck");
    ExactCheck->setToolTip("The search key must exactly match the file/folder name.\n"
                           "Wildcards are not supported but the case is insensitive.\n"
                           "This option performs a very quick search.");

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(rootCaption, 0, 0);
    grid->addWidget(RootLabel, 0, 1, 1, 3);
    grid->addWidget(FindEdit, 1, 0, 1, 2);
    grid->addWidget(FindBt, 1, 2);
    grid->addWidget(ExactCheck, 1, 3);
    grid->setColumnStretch(1, 1);
    return panel;
}

TTreeNode* TFindForm::NodeOf(const QTreeWidgetItem* row) const
{
    // Rows hold the node through the tree's model: a deleted node's index turns invalid, where its
    // address could be handed to a new node and a row would then reach an item it never showed.
    return row ? FMain.Model->NodeOf(row->data(NameColumn, kNodeRole).value<QPersistentModelIndex>()) : nullptr;
}

void TFindForm::UpdateRoot()
{
    TTreeNode* selected = FMain.Container.SelectedItem();
    // A selected file makes its parent folder the root, and no selection leaves SelectedNode null
    // for a search of the whole container; this runs only on a show event, so a later change of
    // selection is not picked up until then.
    SelectedNode = selected && !selected->IsFolder() ? selected->Parent() : selected;
    const QString text = SelectedNode ? FullPath(SelectedNode) : QString("Full archive search");
    RootLabel->setText(text);
    RootLabel->setToolTip(text);
}

void TFindForm::FindEditChange()
{
    FindBt->setEnabled(!FindEdit->text().isEmpty());
}

void TFindForm::SetStatusText(const QString& text)
{
    StatusText->setText(text);
    // The window is narrow: the hint shows a long message whole.
    StatusText->setToolTip(text);
}

void TFindForm::FindBtClick()
{
    const QString key = FindEdit->text();
    // The catalogue is not searched under a running operation, nor by a second search.
    if (key.isEmpty() || FMain.Busy())
        return;
    ListView->clear();
    SetStatusText("Finding, please wait...");
    SetSearching(true);
    // Lets the cleared list, the status text and the disabled controls paint before the search
    // blocks the event loop.
    QCoreApplication::processEvents();
    TTreeNode* root = SelectedNode;
    std::optional<TFindResult> result;
    // Through the main window, so that restricted folders opened on the way open in the tree too.
    FMain.RunEngine([&] { result = FindItems(FMain.Container, root, key.toStdString(), ExactCheck->isChecked()); });
    // When result stays empty, the status reports the key as an invalid mask.
    if (result) {
        ShowRows(*result);
        SetStatusText(QString::fromStdString(FindResultText(*result)));
    } else {
        SetStatusText(QString::fromStdString(InvalidMaskText(key.toStdString())));
    }
    SetSearching(false);
    FindEdit->setFocus();
}

void TFindForm::SetSearching(bool searching)
{
    // Find is re-enabled only while the key is not empty.
    FindBt->setEnabled(!searching && !FindEdit->text().isEmpty());
    FindEdit->setEnabled(!searching);
    ExactCheck->setEnabled(!searching);
    if (searching)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFindForm::ShowRows(const TFindResult& result)
{
    TFileIcons& icons = *FMain.FileIcons;
    std::vector<int> images;
    images.reserve(result.Found.size());
    // Image indexes are gathered first because GetFileImg can return an index that is valid only
    // after TransferChache; the icons are set in a second pass.
    for (TTreeNode* node : result.Found) {
        const TItemInfo& item = node->Item();
        auto* row = new QTreeWidgetItem(ListView);
        row->setText(NameColumn, QString::fromStdString(item.Name));
        if (!item.IsFolder)
            row->setText(SizeColumn, QString::fromStdString(SizeText(item.Size, false)));
        row->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(PathColumn, FullPath(node));
        row->setToolTip(PathColumn, row->text(PathColumn));
        // The persistent index follows the node as the model changes and turns invalid if the node
        // is removed.
        row->setData(NameColumn, kNodeRole, QVariant::fromValue(QPersistentModelIndex(FMain.Model->IndexOf(node))));
        images.push_back(item.IsFolder ? icons.GetFolderImg(&item) : icons.GetFileImg(&item));
    }
    // A type met for the first time has its picture only once the cache is taken over.
    icons.TransferChache();
    // The list was cleared before the search and rows are appended in result order, so row index i
    // matches images[i].
    for (int index = 0; index < ListView->topLevelItemCount(); ++index)
        ListView->topLevelItem(index)->setIcon(NameColumn, icons.Icon(images[static_cast<size_t>(index)]));
}

// Rows are returned in list order, not in the order they were selected.
std::vector<QTreeWidgetItem*> TFindForm::SelectedRows() const
{
    std::vector<QTreeWidgetItem*> rows;
    for (int index = 0; index < ListView->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = ListView->topLevelItem(index);
        if (row->isSelected())
            rows.push_back(row);
    }
    return rows;
}

void TFindForm::ListViewDblClick()
{
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty() || FMain.Busy())
        return;
    // Only the first selected row is followed.
    TTreeNode* node = NodeOf(rows.front());
    // The item may have been deleted or the catalogue closed since the search.
    if (!NodeExists(FMain.Container.Tree, node, nullptr))
        return;
    FMain.SetStatusText("Searching, please wait...");
    QCoreApplication::processEvents();
    const QModelIndex index = FMain.Model->IndexOf(node);
    FMain.TreeView->setCurrentIndex(index);
    // Opens the folders above it, asking for the password of a closed restricted one.
    FMain.TreeView->scrollTo(index);
    if (node->IsFolder() && !FMain.TreeView->isExpanded(index))
        FMain.TreeView->expand(index);
}

void TFindForm::DeleteSelectedRows()
{
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty() || FMain.Busy())
        return;
    const QString instruction = rows.size() == 1 ? "Item \"" + rows.front()->text(NameColumn) + "\" will be deleted"
                                                 : QString::number(rows.size()) + " items will be deleted";
    // Only Yes goes on; No and Cancel both leave everything as it is.
    if (FMain.Dialogs.TaskMessageBox(this, kProductTitle, instruction, "Are you sure you want to continue?", miQuestion,
                                     mbYes | mbNo | mbCancel) != mrYes)
        return;
    TContainer& container = FMain.Container;
    FMain.RunEngine([&] {
        // Rows are handled in list order; a folder deleted earlier takes its descendants with it,
        // and their later rows then fail NodeExists.
        for (const QTreeWidgetItem* row : rows) {
            TTreeNode* node = NodeOf(row);
            // A row below a folder deleted a moment ago is gone with it.
            if (!NodeExists(container.Tree, node, nullptr))
                continue;
            const std::string name = node->Text();
            const TDeleteCounts counts = DeleteBranch(container, node);
            // A branch that deleted nothing only reports its counts in the status and is not
            // recorded.
            if (counts.Total() == 0) {
                container.Host.SetStatusText(DeletedText(counts));
                continue;
            }
            RecordDeletion(container, counts, "Item deleted", name);
        }
    });
    // Every selected row is removed from the list, including rows skipped because their node was
    // already gone.
    for (QTreeWidgetItem* row : rows)
        delete row;
}

void TFindForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFindForm::FormShow()
{
    setMinimumSize(width(), kMinimumHeight);
    UpdateRoot();
    FindEdit->setFocus();
}

bool TFindForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == FindEdit && FindEditKeyDown(key->key(), key->modifiers()))
            return true;
        if (watched == ListView && ListViewKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TFindForm::FindEditKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (HeldModifiers(modifiers) != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FindBtClick();
        return true;
    }
    // In the edit, Esc only clears the key; in the list, Esc closes the window.
    if (key == Qt::Key_Escape) {
        FindEdit->clear();
        return true;
    }
    return false;
}

bool TFindForm::ListViewKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (HeldModifiers(modifiers) != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ListViewDblClick(); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Delete: DeleteSelectedRows(); return true;
    default: return false;
    }
}

// Beside the main window, so that the tree stays in sight while the user jumps to the matches.
void TFindForm::PlaceBesideOwner()
{
    // Tries the owner's right side, then its left side, then centred on it: for an owner spanning
    // x 100 to 1200 and a 300-wide window on a 1440-wide screen, the right side reaches 1500, the
    // left side would start at -200, so the window is centred.
    const QRect owner = FMain.frameGeometry();
    const QRect screen = FMain.screen()->availableGeometry();
    QRect placed(QPoint(owner.right() + 1, owner.top()), frameGeometry().size());
    if (!screen.contains(placed))
        placed.moveRight(owner.left() - 1);
    if (!screen.contains(placed))
        placed.moveCenter(owner.center());
    move(placed.topLeft());
}

void TMainForm::FindItemsBtClick()
{
    // One Find window: the command brings an open one to the front.
    if (FindForm && FindForm->isVisible()) {
        FindForm->raise();
        FindForm->activateWindow();
        return;
    }
    // The old form deleted itself on close, so a new window is built whenever none is visible.
    FindForm = new TFindForm(*this);
    FindForm->show();
    // The user types the key next: the new window takes the keyboard from the tree.
    FindForm->activateWindow();
}

}  // namespace pyxa
