#pragma once
// The comments window: shows one item's comment and, unless the container is locked read-only,
// lets the user change or clear it. It is modal and lives only while it is shown.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace pyxa {

class TMainForm;
class TTreeNode;

class TCommentsForm : public QDialog {
    Q_OBJECT
public:
    // node: the item shown; it must lie in the main window's catalogue.
    TCommentsForm(TMainForm& main, TTreeNode& node);

    void SetReadOnly(bool status);
    void CommentsMemoChange();
    void ClearBtClick();
    void SaveBtClick();
    void CloseBtClick();

    TTreeNode* const Node;
    QPlainTextEdit* CommentsMemo = nullptr;
    QPushButton* SaveBt = nullptr;
    QPushButton* CloseBt = nullptr;
    QToolButton* ClearBt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool CommentsMemoKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void CentreOnScreen();

    TMainForm& FMain;
    bool FReadOnly = false;
};

}  // namespace pyxa
