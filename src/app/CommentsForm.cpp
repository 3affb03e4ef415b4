/*
 * Builds and runs the modal window that shows one catalogue node's comment and, unless the
 * container is locked, lets the user edit, clear and save it. The main window's CommentsBtClick
 * creates the form for the selected node, sets read-only from the container's lock and then shows
 * it. On each show, FormShow loads the node's comment and titles the window. Edits reach
 * CommentsMemoChange, which enables Save; SaveBtClick writes the text back only while the node is
 * still in the tree, then closes. Keys typed into the memo pass through an event filter that turns
 * Ctrl+S into Save and Esc into Close.
 */
#include "CommentsForm.h"

#include "CatalogueModel.h"
#include "MainForm.h"
#include "Pictures.h"
#include "editing/ItemMarks.h"
#include "editing/NameRules.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace pyxa {

namespace {

// Minimum height set in FormShow; the minimum width is the width the window has at that moment, so
// it cannot be made narrower than it opened.
constexpr int kMinimumHeight = 150;

QPlainTextEdit* CreateMemo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName("CommentsMemo");
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setStyleSheet("QPlainTextEdit { background: #F8F9FC; }");
    return memo;
}

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter belongs to the memo: it starts a new line, it never saves.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The flags give a tool window with only a title bar and a close button; the form is deleted on
// close, so each CommentsBtClick builds a new one.
TCommentsForm::TCommentsForm(TMainForm& main, TTreeNode& node)
    : QDialog(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), Node(&node),
      FMain(main)
{
    setObjectName("CommentsForm");
    setWindowTitle("Comments");
    setAttribute(Qt::WA_DeleteOnClose);
    // The lock and the catalogue cannot change under an open comments window.
    setWindowModality(Qt::ApplicationModal);

    CommentsMemo = CreateMemo(this);
    SaveBt = CreateButton(this, "SaveBt", "Save");
    SaveBt->setEnabled(false);
    CloseBt = CreateButton(this, "CloseBt", "Close");
    ClearBt = new QToolButton(this);
    ClearBt->setObjectName("ClearBt");
    ClearBt->setIcon(ButtonIcon(TButtonPicture::Delete));
    ClearBt->setAutoRaise(true);
    ClearBt->setToolTip("Clear comments");
    ClearBt->setEnabled(false);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 6, 6, 6);
    bottom->addWidget(ClearBt);
    bottom->addStretch(1);
    bottom->addWidget(SaveBt);
    bottom->addWidget(CloseBt);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CommentsMemo, 1);
    layout->addLayout(bottom);
    resize(330, 200);
    CentreOnScreen();

    // The filter sees key presses before the memo does, so Ctrl+S and Esc are handled here rather
    // than typed into the text.
    CommentsMemo->installEventFilter(this);
    connect(CommentsMemo, &QPlainTextEdit::textChanged, this, &TCommentsForm::CommentsMemoChange);
    connect(ClearBt, &QToolButton::clicked, this, &TCommentsForm::ClearBtClick);
    connect(SaveBt, &QPushButton::clicked, this, &TCommentsForm::SaveBtClick);
    connect(CloseBt, &QPushButton::clicked, this, &TCommentsForm::CloseBtClick);
}

// Must run before show: FormShow reads FReadOnly to decide whether Clear is enabled, and
// CommentsBtClick calls it in that order.
void TCommentsForm::SetReadOnly(bool status)
{
    FReadOnly = status;
    CommentsMemo->setReadOnly(status);
    if (status) {
        // Read-only text can still be selected and copied, with the mouse or the keys.
        CommentsMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        SaveBt->setEnabled(false);
    }
    ClearBt->setVisible(!status);
    // At construction the memo is still empty, so this leaves Clear disabled until FormShow loads
    // the text and checks again.
    ClearBt->setEnabled(!status && !CommentsMemo->toPlainText().isEmpty());
}

void TCommentsForm::CommentsMemoChange()
{
    // textChanged fires in read-only mode too, for example when FormShow loads the text, and this
    // guard keeps Save and Clear disabled then.
    if (FReadOnly)
        return;
    SaveBt->setEnabled(true);
    ClearBt->setEnabled(true);
}

void TCommentsForm::ClearBtClick()
{
    CommentsMemo->clear();
    ClearBt->setEnabled(false);
    // Save follows the container's current lock rather than FReadOnly, so a cleared comment can
    // only be saved while the container is unlocked.
    SaveBt->setEnabled(!FMain.Container.Locked());
}

void TCommentsForm::SaveBtClick()
{
    TContainer& container = FMain.Container;
    // The node is looked for first: a pointer into a catalogue that changed must not be followed.
    if (NodeExists(container.Tree, Node, nullptr) &&
        SetItemComments(container, *Node, CommentsMemo->toPlainText().toStdString())) {
        FMain.SetStatusText("Comments updated.");
        FMain.Model->NodeChanged(Node);
    }
    // The window closes whether or not the save succeeded; the status text and the model refresh
    // happen only when SetItemComments returned true.
    close();
}

void TCommentsForm::CloseBtClick()
{
    close();
}

void TCommentsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TCommentsForm::FormShow()
{
    setMinimumSize(width(), kMinimumHeight);
    CommentsMemo->clear();
    const QString name = QString::fromStdString(Node->Text());
    // For example, a file node named a.txt gives the title Comments for file "a.txt".
    setWindowTitle((Node->IsFolder() ? "Comments for folder \"" : "Comments for file \"") + name + "\"");
    CommentsMemo->setPlainText(QString::fromStdString(CommentText(Node->Item())));
    // setPlainText just fired textChanged, which enabled Save through CommentsMemoChange; Save is
    // disabled again because the loaded text is not yet an edit.
    SaveBt->setEnabled(false);
    ClearBt->setEnabled(!FReadOnly && !CommentsMemo->toPlainText().isEmpty());
}

bool TCommentsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CommentsMemo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (CommentsMemoKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TCommentsForm::CommentsMemoKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Shift, Ctrl and Alt count, so a keypad or Meta flag does not stop a match; Ctrl+Shift+S
    // gives Ctrl|Shift here, does not match, and reaches the memo.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_S && held == Qt::ControlModifier) {
        if (SaveBt->isEnabled())
            SaveBtClick();
        // Ctrl+S is consumed even while Save is disabled, so the memo never receives it.
        return true;
    }
    if (key == Qt::Key_Escape && held == Qt::NoModifier) {
        CloseBtClick();
        return true;
    }
    return false;
}

void TCommentsForm::CentreOnScreen()
{
    // The main window's screen is used because this dialog is not yet shown when the constructor
    // calls this.
    const QRect screen = FMain.screen()->availableGeometry();
    QRect placed = frameGeometry();
    placed.moveCenter(screen.center());
    move(placed.topLeft());
}

void TMainForm::CommentsBtClick()
{
    TTreeNode* node = Container.SelectedItem();
    // Nothing opens without a selection or while the command state has Comments disabled.
    if (!node || !CurrentCommandState().Enabled(TCommandId::Comments))
        return;
    CommentsForm = new TCommentsForm(*this, *node);
    CommentsForm->SetReadOnly(Container.Locked());
    CommentsForm->show();
}

}  // namespace pyxa
