/*
 * Checks the comments window that opens for the selected node: its caption, its read-only mode
 * under the lock, and its Clear, Save, Ctrl+S and Escape actions. TCommentedCatalogue builds a
 * started window with a folder and a commented file, then resets the modified flags so each test
 * sees only what its own actions changed. Saving writes the memo's lines back with CRLF separators
 * and redraws the node, which is bold while it has comments. It sets ModifiedInd and leaves
 * ModifiedDat clear.
 */
#include "CommentsFormTest.h"

#include "CommentsForm.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace pyxa::test {

namespace {

// Recreated by init and destroyed by cleanup for each test.
std::unique_ptr<TWindowFolder> gTemp;

// Stored with CRLF; the memo shows the same text with LF line breaks.
constexpr const char* kStoredComment = "first line\r\nsecond line";

// A started window holding docs/ and three.txt, the file commented; nothing marked as changed.
struct TCommentedCatalogue {
    // Starts the window before adding nodes: the folder first, then the file with the stored
    // comment. It then clears both modified flags so the setup counts as unchanged.
    TCommentedCatalogue()
    {
        Start(Form);
        Folder = AddNode(Form, nullptr, "docs", true);
        File = AddNode(Form, nullptr, "three.txt", false, 3);
        File->Item().Comments = kStoredComment;
        Form.Container.SetModified(false, false);
    }
    // Opens the comments of node with F7, as the user would.
    TCommentsForm* OpenComments(TTreeNode* node)
    {
        SelectNode(Form, node);
        QTest::keyClick(Form.TreeView, Qt::Key_F7);
        // Null when F7 opened no window, as with a locked folder that has no comments.
        return Form.CommentsForm;
    }
    bool Bold(const TTreeNode* node) const
    {
        // Boldness is read from the model's FontRole, as the view would draw it.
        return Form.Model->data(Form.Model->IndexOf(node), Qt::FontRole).value<QFont>().bold();
    }

    // Declared before Form because Form is constructed from it, and members are initialised in
    // declaration order.
    TScriptedDialogs Dialogs;
    TMainForm Form {Dialogs, {}};
    TTreeNode* Folder = nullptr;
    TTreeNode* File = nullptr;
};

}  // namespace

void CommentsFormTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void CommentsFormTest::cleanup()
{
    gTemp.reset();
}

void CommentsFormTest::LockShowsCommentsReadOnly()
{
    TCommentedCatalogue catalogue;
    // The lock is set before the window opens, so the window starts read-only.
    catalogue.Form.LockPyxaBt->trigger();
    TCommentsForm* comments = catalogue.OpenComments(catalogue.File);
    QVERIFY(comments && comments->isVisible());
    QCOMPARE(comments->windowModality(), Qt::ApplicationModal);
    QCOMPARE(comments->windowTitle(), QString("Comments for file \"three.txt\""));
    // The stored CRLF text appears with LF line breaks.
    QCOMPARE(comments->CommentsMemo->toPlainText(), QString("first line\nsecond line"));
    QVERIFY(comments->CommentsMemo->isReadOnly());
    QVERIFY(comments->ClearBt->isHidden());
    QVERIFY(!comments->ClearBt->isEnabled());
    QVERIFY(!comments->SaveBt->isEnabled());

    // Typing and Delete must leave the read-only text unchanged.
    QTest::keyClicks(comments->CommentsMemo, "more");
    QTest::keyClick(comments->CommentsMemo, Qt::Key_Delete);
    QCOMPARE(comments->CommentsMemo->toPlainText(), QString("first line\nsecond line"));
    QTest::keyClick(comments->CommentsMemo, Qt::Key_End, Qt::ShiftModifier);
    QVERIFY2(comments->CommentsMemo->textCursor().hasSelection(), "read-only text can still be selected");

    // Reached directly, Save still stores nothing under the lock.
    comments->SaveBtClick();
    // Save closes the window, but under the lock it stores nothing and reports no update.
    QVERIFY(!comments->isVisible());
    QCOMPARE(catalogue.File->Item().Comments, std::string(kStoredComment));
    QVERIFY(catalogue.Form.StatusPanel3->text() != "Comments updated.");

    // The lock lifted while the window is open makes it editable again.
    comments = catalogue.OpenComments(catalogue.File);
    // LockPyxaBt toggles, so this second trigger lifts the lock while the window is open.
    catalogue.Form.LockPyxaBt->trigger();
    QVERIFY(!comments->CommentsMemo->isReadOnly());
    QVERIFY(comments->ClearBt->isVisible() && comments->ClearBt->isEnabled());
}

void CommentsFormTest::LockWithoutCommentsOpensNothing()
{
    TCommentedCatalogue catalogue;
    catalogue.Form.LockPyxaBt->trigger();
    SelectNode(catalogue.Form, catalogue.Folder);
    // The folder has no comments, so under the lock both comment commands are disabled.
    QVERIFY(!catalogue.Form.CommentsBt->isEnabled());
    QVERIFY(!catalogue.Form.Comments2Bt->isEnabled());
    QVERIFY(!catalogue.OpenComments(catalogue.Folder));
    // Calling the handler directly must still open nothing.
    catalogue.Form.CommentsBtClick();
    QVERIFY(!catalogue.Form.CommentsForm);
}

void CommentsFormTest::ClearAndSaveRemovesTheComment()
{
    TCommentedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    SelectNode(form, catalogue.File);
    // The file is drawn bold because it has comments.
    QVERIFY(catalogue.Bold(catalogue.File));
    QTest::mouseClick(form.CommentsBt, Qt::LeftButton);
    TCommentsForm* comments = form.CommentsForm;
    QVERIFY(comments && comments->isVisible());
    QVERIFY(comments->ClearBt->isVisible() && comments->ClearBt->isEnabled());
    // Save stays disabled until the memo differs from the stored comment.
    QVERIFY(!comments->SaveBt->isEnabled());

    QTest::mouseClick(comments->ClearBt, Qt::LeftButton);
    QVERIFY(comments->CommentsMemo->toPlainText().isEmpty());
    QVERIFY(!comments->ClearBt->isEnabled());
    QVERIFY(comments->SaveBt->isEnabled());

    // The spy is attached before saving so it catches the redraw of the node.
    QSignalSpy repainted(form.Model, &QAbstractItemModel::dataChanged);
    QTest::mouseClick(comments->SaveBt, Qt::LeftButton);
    QVERIFY(!comments->isVisible());
    QVERIFY(catalogue.File->Item().Comments.empty());
    QVERIFY(!catalogue.Bold(catalogue.File));
    QVERIFY2(!repainted.isEmpty() &&
                 repainted.front().front().value<QModelIndex>() == form.Model->IndexOf(catalogue.File),
             "the node is drawn again without bold");
    // A comment change marks only ModifiedInd, leaving ModifiedDat clear.
    QVERIFY(form.Container.ModifiedInd);
    QVERIFY(!form.Container.ModifiedDat);
    QCOMPARE(form.StatusPanel3->text(), QString("Comments updated."));
}

void CommentsFormTest::SaveStoresTheTypedLines_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("caption");
    QTest::newRow("folder") << true << "Comments for folder \"docs\"";
    QTest::newRow("file without comments") << false << "Comments for file \"four.txt\"";
}

void CommentsFormTest::SaveStoresTheTypedLines()
{
    QFETCH(bool, folder);
    QFETCH(QString, caption);
    TCommentedCatalogue catalogue;
    // The second data row adds four.txt as a file that has no comments.
    TTreeNode* node = folder ? catalogue.Folder : AddNode(catalogue.Form, nullptr, "four.txt", false, 4);
    TCommentsForm* comments = catalogue.OpenComments(node);
    QVERIFY(comments);
    QCOMPARE(comments->windowTitle(), caption);
    QVERIFY(comments->CommentsMemo->toPlainText().isEmpty());
    QVERIFY(!comments->ClearBt->isEnabled());
    QTest::keyClicks(comments->CommentsMemo, "first");
    // Return starts a new line, which is saved as the CRLF in "first\r\nsecond".
    QTest::keyClick(comments->CommentsMemo, Qt::Key_Return);
    QTest::keyClicks(comments->CommentsMemo, "second");
    QVERIFY(comments->SaveBt->isEnabled());
    QVERIFY(comments->ClearBt->isEnabled());
    // Ctrl+S saves and closes the window, as the Save button does.
    QTest::keyClick(comments->CommentsMemo, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!comments->isVisible());
    QCOMPARE(node->Item().Comments, std::string("first\r\nsecond"));
    QVERIFY(catalogue.Bold(node));
    QVERIFY(catalogue.Form.Container.ModifiedInd);
    QVERIFY(!catalogue.Form.Container.ModifiedDat);
}

void CommentsFormTest::CtrlSWithNothingChangedDoesNothing()
{
    TCommentedCatalogue catalogue;
    TCommentsForm* comments = catalogue.OpenComments(catalogue.File);
    QVERIFY(comments);
    // With nothing changed, Save is disabled and Ctrl+S leaves the window open with the text and
    // status unchanged.
    QVERIFY(!comments->SaveBt->isEnabled());
    const QString status = catalogue.Form.StatusPanel3->text();
    QTest::keyClick(comments->CommentsMemo, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(comments->isVisible());
    QCOMPARE(comments->CommentsMemo->toPlainText(), QString("first line\nsecond line"));
    QVERIFY(!catalogue.Form.Container.ModifiedInd);
    QCOMPARE(catalogue.Form.StatusPanel3->text(), status);
}

void CommentsFormTest::EscapeDropsTheEdit()
{
    TCommentedCatalogue catalogue;
    TCommentsForm* comments = catalogue.OpenComments(catalogue.File);
    QVERIFY(comments);
    QTest::keyClicks(comments->CommentsMemo, "typed but not saved");
    QVERIFY(comments->SaveBt->isEnabled());
    // Shift+Esc is not the close key.
    QTest::keyClick(comments->CommentsMemo, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(comments->isVisible());
    // Plain Escape closes the window and discards the typed text without marking the container
    // modified.
    QTest::keyClick(comments->CommentsMemo, Qt::Key_Escape);
    QVERIFY(!comments->isVisible());
    QCOMPARE(catalogue.File->Item().Comments, std::string(kStoredComment));
    QVERIFY(!catalogue.Form.Container.ModifiedInd);
}

}  // namespace pyxa::test
