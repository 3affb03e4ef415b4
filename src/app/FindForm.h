#pragma once
// The Find window: searches the catalogue by name below the folder selected in the main window
// (or everywhere), lists the matches, jumps to them in the tree and deletes them. It is not
// modal; its root follows the main window's selection while it is open.

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pyxa {

class TMainForm;
class TTreeNode;
struct TFindResult;

class TFindForm : public QWidget {
    Q_OBJECT
public:
    // Columns of the list.
    enum TColumn { NameColumn, SizeColumn, PathColumn };

    explicit TFindForm(TMainForm& main);

    // The root becomes the main window's selection; a file stands for its folder.
    void UpdateRoot();
    void FindEditChange();
    void FindBtClick();
    void ListViewDblClick();
    // Asks, then deletes what the selected rows stand for; the rows leave the list.
    void DeleteSelectedRows();

    // The search root: a folder, or null for the whole catalogue.
    TTreeNode* SelectedNode = nullptr;
    QLabel* RootLabel = nullptr;
    QLineEdit* FindEdit = nullptr;
    QPushButton* FindBt = nullptr;
    QCheckBox* ExactCheck = nullptr;
    QTreeWidget* ListView = nullptr;
    QLabel* StatusText = nullptr;

    // The node a row stands for.
    TTreeNode* NodeOf(const QTreeWidgetItem* row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateTopPanel();
    void FormShow();
    bool FindEditKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool ListViewKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void SetStatusText(const QString& text);
    void SetSearching(bool searching);
    void ShowRows(const TFindResult& result);
    std::vector<QTreeWidgetItem*> SelectedRows() const;
    void PlaceBesideOwner();

    TMainForm& FMain;
};

// The full catalogue path of a node: names joined by "/", a folder's ending with "/".
QString FullPath(const TTreeNode* node);

}  // namespace pyxa
