/*
 * Tests the main window's editing commands on a small catalogue: naming new folders in place,
 * renaming, deleting, drag moves, sorting, colours and folder restrictions, and how the lock turns
 * them off. Each test builds a TEditedCatalogue, whose TMainForm works with TScriptedDialogs.
 * Answers are queued in BoxAnswers, PasswordAnswers or ColourAnswers before the action runs, and
 * the dialogs that were shown are recorded so the test can check them. Label editors and some
 * boxes come from posted messages, so tests process events before looking for them. A fresh
 * TWindowFolder is made in init and dropped in cleanup around every test.
 */
#include "MainEditingTest.h"

#include "FileIcons.h"
#include "FindForm.h"
#include "LogForm.h"
#include "WindowFixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace pyxa::test {

namespace {

// Held for the length of one test only; init creates it and cleanup resets it.
std::unique_ptr<TWindowFolder> gTemp;

// A started window holding Docs/ (a.txt, Old/ (b.txt)), Photos/ (c.jpg, A.TXT), top.txt, with
// nothing changed yet.
struct TEditedCatalogue {
    // The flags are cleared after the nodes are added so that each test sees only the changes its
    // own actions make. Focus goes to the tree so that key clicks reach its commands.
    TEditedCatalogue()
    {
        Start(Form);
        Docs = AddNode(Form, nullptr, "Docs", true);
        AddNode(Form, Docs, "a.txt", false, 10);
        Old = AddNode(Form, Docs, "Old", true);
        AddNode(Form, Old, "b.txt", false, 20);
        Photos = AddNode(Form, nullptr, "Photos", true);
        AddNode(Form, Photos, "c.jpg", false, 30);
        AddNode(Form, Photos, "A.TXT", false, 40);
        AddNode(Form, nullptr, "top.txt", false, 50);
        Form.Container.SetModified(false, false);
        Form.TreeView->setFocus();
    }
    // By full path, folders ending with "/"; null for an empty path.
    TTreeNode* Node(const QString& path) const
    {
        // A linear search that compares each node's FullPath, so any path that matches no node
        // also gives null.
        for (TTreeNode* node : Form.Container.Tree.Nodes())
            if (FullPath(node) == path)
                return node;
        return nullptr;
    }
    // An empty path passes null to IndexOf; tests compare the result with the current index when
    // nothing is selected.
    QModelIndex Index(const QString& path) const { return Form.Model->IndexOf(Node(path)); }
    // Names in tree order; a null parent lists the top level.
    QStringList Names(const TTreeNode* parent) const
    {
        QStringList names;
        for (int row = 0; row < Form.Container.Tree.ChildCount(parent); ++row)
            names << QString::fromStdString(Form.Container.Tree.Child(parent, row)->Text());
        return names;
    }
    void Press(Qt::Key key) { QTest::keyClick(Form.TreeView, key); }
    // Docs is expanded before Old, so every nested item gets a visible rectangle that drags and
    // visualRect checks can use.
    void ExpandFolders()
    {
        for (const TTreeNode* folder : {Docs, Old, Photos})
            Form.TreeView->expand(Form.Model->IndexOf(folder));
    }
    // The open label editor, or null.
    QLineEdit* Editor() const
    {
        for (QLineEdit* editor : Form.TreeView->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Types text over the whole name in the open editor and ends the edit with key.
    void Type(const QString& text, Qt::Key key = Qt::Key_Return)
    {
        QLineEdit* editor = Editor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        // The editor commits from the event loop, and the rename runs after that.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The last entry of the event log: comment and file text.
    QStringList LastLog() const
    {
        // The tick runs first, because entries stay queued until it does. With no entries the
        // empty list makes value(0) return an empty string.
        Form.LogForm->TimerTimer();
        const QTreeWidget* list = Form.LogForm->ListView;
        if (list->topLevelItemCount() == 0)
            return {};
        const QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        return {last->text(1), last->text(2)};
    }
    // Drags the selected item to at as the tree's drag would report it.
    void Drag(const QPoint& at)
    {
        // The three handlers are called in the order a real drag would call them; DragOver also
        // moves the current index onto the target.
        Form.TreeViewDragOver(at);
        Form.TreeViewDragDrop(at);
        Form.TreeViewEndDrag();
    }

    TScriptedDialogs Dialogs;
    // Members are initialised in declaration order, so Dialogs exists before the form is built on
    // it.
    TMainForm Form {Dialogs, {}};
    TTreeNode* Docs = nullptr;
    TTreeNode* Old = nullptr;
    TTreeNode* Photos = nullptr;
};

}  // namespace

void MainEditingTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void MainEditingTest::cleanup()
{
    gTemp.reset();
}

void MainEditingTest::NewFolderIsNamedInPlace()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    // These names are taken regardless of letter case, so the next free default name is "New
    // Folder (2)".
    AddNode(form, nullptr, "New Folder", true);
    AddNode(form, nullptr, "new folder (1)", true);
    SelectNode(form, nullptr);
    catalogue.Press(Qt::Key_Insert);
    TTreeNode* created = catalogue.Node("New Folder (2)/");
    QVERIFY(created);
    QCOMPARE(form.Container.SelectedItem(), created);
    // A new folder sets ModifiedInd but leaves ModifiedDat clear.
    QVERIFY(form.Container.ModifiedInd);
    QVERIFY(!form.Container.ModifiedDat);
    QVERIFY2(!catalogue.Editor(), "the editor opens from the posted message");
    QCoreApplication::processEvents();
    QVERIFY(catalogue.Editor());
    QCOMPARE(catalogue.Editor()->text(), QString("New Folder (2)"));
    catalogue.Type("Holidays");
    QCOMPARE(QString::fromStdString(created->Text()), QString("Holidays"));
    QCOMPARE(catalogue.LastLog(), QStringList({"Renamed", "from \"New Folder (2)\" to \"Holidays\""}));
    QVERIFY(!catalogue.Editor());

    // Inside a closed folder, which opens to show the new one.
    SelectNode(form, catalogue.Old);
    // The button follows the same path as the Insert key.
    form.CreateFolderBt->click();
    TTreeNode* inner = catalogue.Node("Docs/Old/New Folder/");
    QVERIFY(inner);
    QCOMPARE(form.TreeView->currentIndex(), form.Model->IndexOf(inner));
    QVERIFY(form.TreeView->isExpanded(catalogue.Index("Docs/Old/")));
    // Both the view and the node record that the closed folder was opened to show the new item.
    QVERIFY(catalogue.Old->Expanded);
    QCoreApplication::processEvents();
    // Esc cancels the edit, so the default name stays.
    catalogue.Type("x", Qt::Key_Escape);
    QCOMPARE(QString::fromStdString(inner->Text()), QString("New Folder"));
    QVERIFY(form.CreateFolderBt->isEnabled());
}

void MainEditingTest::NewFolderOnlyInFoldersAndUnlocked()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    const int count = form.Container.Tree.Count();
    // A file is selected, so Insert has no folder to create into: no node, no editor and no
    // modification.
    SelectNode(form, catalogue.Node("top.txt"));
    catalogue.Press(Qt::Key_Insert);
    QCoreApplication::processEvents();
    QCOMPARE(form.Container.Tree.Count(), count);
    QVERIFY(!catalogue.Editor());
    QVERIFY(!form.Container.Modified());
}

void MainEditingTest::NewFolderInAFolderThatStaysClosed()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    // Docs is restricted with the password "pw", so bringing its new item into view asks for it.
    catalogue.Docs->Item().Encrypted = true;
    catalogue.Docs->Item().TmpPass = "pw";
    SelectNode(form, catalogue.Docs);
    // Asked before the folder is made, and again as the new folder is brought into view.
    catalogue.Dialogs.PasswordAnswers = {{true, "nope", false}, {false, {}, false}};
    // This answer closes the box reporting the wrong password "nope"; the later request is
    // cancelled, so Docs stays closed.
    catalogue.Dialogs.BoxAnswers = {mrOK};
    catalogue.Press(Qt::Key_Insert);
    QCoreApplication::processEvents();
    QVERIFY(catalogue.Node("Docs/New Folder/"));
    QVERIFY(!form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Docs)));
    // Because no editor opens, the F2 check below proves the tree was not left stuck in an edit.
    QVERIFY2(!form.TreeView->Editing(), "a name out of sight cannot be edited");
    // The tree's keys still work.
    SelectNode(form, catalogue.Node("top.txt"));
    catalogue.Press(Qt::Key_F2);
    QCoreApplication::processEvents();
    QVERIFY(catalogue.Editor());
}

void MainEditingTest::RenameInPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");  // afterwards
    // Renames compare names exactly: "DOCS" may sit beside "Docs", and a file may take a folder's
    // name. Typed text is trimmed and ':' and '\' become '_', so "  a:b\c.  " ends up as "a_b_c.".
    // A name made only of dots becomes "No Name", and a blank name keeps the old one.
    QTest::newRow("letter case of a sibling folder") << "Photos/"
                                                     << "DOCS"
                                                     << "DOCS";
    QTest::newRow("a file takes a folder's name") << "top.txt"
                                                  << "Docs"
                                                  << "Docs";
    QTest::newRow("cleaned") << "top.txt"
                             << "  a:b\\c.  "
                             << "a_b_c.";
    QTest::newRow("only dots") << "Docs/a.txt"
                               << "..."
                               << "No Name";
    QTest::newRow("blank keeps the name") << "top.txt"
                                          << "   "
                                          << "top.txt";
    QTest::newRow("same name changes nothing") << "Docs/"
                                               << "Docs"
                                               << "Docs";
}

void MainEditingTest::RenameInPlace()
{
    QFETCH(QString, path);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    catalogue.ExpandFolders();
    TTreeNode* node = catalogue.Node(path);
    const QString old = QString::fromStdString(node->Text());
    SelectNode(form, node);
    catalogue.Press(Qt::Key_F2);
    QCoreApplication::processEvents();
    QVERIFY(catalogue.Editor());
    QCOMPARE(catalogue.Editor()->text(), old);
    catalogue.Type(typed);
    QCOMPARE(QString::fromStdString(node->Text()), name);
    QCOMPARE(form.Model->IndexOf(node).data().toString(), name);
    QVERIFY(catalogue.Dialogs.Boxes.empty());
    // When the name is unchanged, ModifiedInd stays clear and "Renamed" is not logged.
    const bool renamed = name != old;
    QCOMPARE(form.Container.ModifiedInd, renamed);
    QCOMPARE(catalogue.LastLog().value(0) == "Renamed", renamed);
}

void MainEditingTest::RefusedNameReopensTheEditor()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    SelectNode(form, catalogue.Photos);
    form.RenameBt->trigger();
    QCoreApplication::processEvents();
    // One box answer is queued for each refused attempt.
    catalogue.Dialogs.BoxAnswers = {mrOK, mrOK};
    for (int attempt = 1; attempt <= 2; ++attempt) {
        catalogue.Type("Docs");
        // Each attempt to use the exact existing name "Docs" adds one more box.
        QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t(attempt));
        const TShownBox& box = catalogue.Dialogs.Boxes.back();
        QCOMPARE(box.Instruction, QString("Name \"Docs\" already exists"));
        QCOMPARE(box.Content, QString("The new name cannot be assigned."));
        QCOMPARE(box.Icon, 81);
        QCOMPARE(box.Buttons, 4);
        QCOMPARE(catalogue.Photos->Text(), std::string("Photos"));
        QCoreApplication::processEvents();
        QVERIFY2(catalogue.Editor(), "the editor opens again on the same item");
        QCOMPARE(catalogue.Editor()->text(), QString("Photos"));
        QCOMPARE(form.TreeView->currentIndex(), form.Model->IndexOf(catalogue.Photos));
    }
    // Esc leaves the old name without the rename rule.
    catalogue.Type("Docs", Qt::Key_Escape);
    // Esc adds no box, so the total stays at the two from the refused attempts.
    QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t(2));
    QCOMPARE(catalogue.Photos->Text(), std::string("Photos"));
    QVERIFY(!form.Container.Modified());
}

void MainEditingTest::LockedNamesCannotBeEdited()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    form.LockPyxaBt->trigger();
    // The flags are cleared after locking so that the final check sees only what the commands
    // below change.
    form.Container.SetModified(false, false);
    const int count = form.Container.Tree.Count();
    TTreeNode* top = catalogue.Node("top.txt");
    SelectNode(form, top);
    QCOMPARE(form.TreeView->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Keys reach the commands whatever their controls show; each must refuse by itself.
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Delete, Qt::Key_F6, Qt::Key_Insert})
        catalogue.Press(key);
    SelectNode(form, catalogue.Docs);
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Delete, Qt::Key_F6, Qt::Key_Insert})
        catalogue.Press(key);
    // The slots are called directly to get past disabled controls; each one must refuse on its
    // own.
    form.RenameBtClick();
    form.SortABtClick();
    form.SortBBtClick();
    form.RestrictFolderBtClick();
    // This calls the edit handler as if an editor had committed "renamed.txt".
    form.TreeViewEdited(*top, "renamed.txt");
    QCoreApplication::processEvents();
    QVERIFY(!catalogue.Editor());
    QVERIFY(catalogue.Dialogs.Boxes.empty());
    QVERIFY(catalogue.Dialogs.ColourRequests.empty());
    QVERIFY(catalogue.Dialogs.PasswordRequests.empty());
    QCOMPARE(form.Container.Tree.Count(), count);
    QCOMPARE(top->Text(), std::string("top.txt"));
    QVERIFY(!form.Container.Modified());

    // A second trigger lifts the lock and brings back click-to-edit.
    form.LockPyxaBt->trigger();
    QCOMPARE(form.TreeView->editTriggers(), QAbstractItemView::SelectedClicked);
}

void MainEditingTest::DeleteAsksFirst_data()
{
    QTest::addColumn<QString>("path");  // empty: nothing selected
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("status");        // empty: nothing deleted
    QTest::addColumn<QStringList>("topLevel");  // afterwards
    QTest::addColumn<QString>("selected");      // afterwards
    const QString everything = "All files and folders will be deleted";
    const QString sure = "Are you sure you want to continue?";
    const QString folderContent = "Are you sure you want to delete it and all its content?";
    const QStringList all = {"Docs", "Photos", "top.txt"};
    // Deleting Docs removes a.txt and Old/b.txt, so the status reads "2 files deleted". An empty
    // path means nothing is selected, which deletes all five files. Selection then moves to the
    // next sibling, or to the previous one when the last item goes. A "No" or "Cancel" answer
    // changes nothing.
    QTest::newRow("folder") << "Docs/" << int(mrYes) << "Folder \"Docs\" will be deleted" << folderContent
                            << "2 files deleted." << QStringList({"Photos", "top.txt"}) << "Photos/";
    QTest::newRow("last file") << "top.txt" << int(mrYes) << "File \"top.txt\" will be deleted"
                               << "Are you sure you want to delete it?"
                               << "1 file deleted." << QStringList({"Docs", "Photos"}) << "Photos/";
    QTest::newRow("everything") << "" << int(mrYes) << everything << sure << "5 files deleted." << QStringList() << "";
    QTest::newRow("answered no") << "Docs/" << int(mrNo) << "Folder \"Docs\" will be deleted" << folderContent << ""
                                 << all << "Docs/";
    QTest::newRow("cancelled") << "" << int(mrCancel) << everything << sure << "" << all << "";
}

void MainEditingTest::DeleteAsksFirst()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(QString, instruction);
    QFETCH(QString, content);
    QFETCH(QString, status);
    QFETCH(QStringList, topLevel);
    QFETCH(QString, selected);
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    SelectNode(form, catalogue.Node(path));
    catalogue.Dialogs.BoxAnswers.push_back(answer);
    catalogue.Press(Qt::Key_Delete);
    QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t(1));
    const TShownBox& box = catalogue.Dialogs.Boxes.front();
    QCOMPARE(box.Instruction, instruction);
    QCOMPARE(box.Content, content);
    QCOMPARE(box.Icon, 99);
    QCOMPARE(box.Buttons, 11);
    QCOMPARE(catalogue.Names(nullptr), topLevel);
    QCOMPARE(FullPath(form.Container.SelectedItem()), selected);
    QCOMPARE(form.TreeView->currentIndex(), catalogue.Index(selected));
    QVERIFY(form.Container.CanSelect);
    const bool deleted = !status.isEmpty();
    QCOMPARE(form.Container.ModifiedInd, deleted);
    QCOMPARE(form.Container.ModifiedDat, deleted);
    if (deleted) {
        QCOMPARE(form.StatusPanel3->text(), status);
        // The log's file text is the path without its trailing '/', so "Docs/" is logged as
        // "Docs".
        QCOMPARE(catalogue.LastLog().value(1), path.chopped(path.endsWith('/') ? 1 : 0));
    }
    // Delete turns off once the tree is empty.
    QCOMPARE(form.DeleteBt->isEnabled(), !topLevel.isEmpty());
}

void MainEditingTest::DeletingTheOnlyChildClosesItsFolder()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    catalogue.ExpandFolders();
    // The open folder image is the closed image plus one; the check after the deletion expects the
    // closed image again.
    const int openImage = form.FileIcons->GetFolderImg(&catalogue.Old->Item()) + 1;
    QCOMPARE(catalogue.Old->ImageIndex, openImage);
    SelectNode(form, catalogue.Node("Docs/Old/b.txt"));
    catalogue.Dialogs.BoxAnswers.push_back(mrYes);
    form.DeleteBt->click();
    QCOMPARE(form.StatusPanel3->text(), QString("1 file deleted."));
    QCOMPARE(form.Container.SelectedItem(), catalogue.Old);
    QCOMPARE(form.TreeView->currentIndex(), form.Model->IndexOf(catalogue.Old));
    QVERIFY(!form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Old)));
    QVERIFY(!catalogue.Old->Expanded);
    QCOMPARE(catalogue.Old->ImageIndex, openImage - 1);
    QVERIFY(form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Docs)));
}

void MainEditingTest::DragMoves_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");  // empty: empty space below the items
    QTest::addColumn<int>("answer");      // to the within-or-above question; -1: none asked
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QString>("moved");         // the source's path afterwards
    QTest::addColumn<QStringList>("siblings");  // the names around it afterwards
    QTest::addColumn<QString>("collision");     // the item named in the report; empty: none
    QTest::addColumn<QString>("selected");
    const QStringList top = {"Docs", "Photos", "top.txt"};
    // Dropping on a folder asks whether to put the item within it or above it, while dropping on a
    // file places the item above that file without asking. A folder cannot go into its own branch,
    // and moving compares names regardless of letter case, so A.TXT cannot join a.txt. Both
    // refusals show a report box naming the item. A drop on empty space, or a cancelled question,
    // moves nothing.
    QTest::newRow("file within a folder")
        << "top.txt"
        << "Photos/" << int(mrYes) << true << "Photos/top.txt" << QStringList({"c.jpg", "A.TXT", "top.txt"}) << ""
        << "Photos/";
    QTest::newRow("file above a folder") << "top.txt"
                                         << "Photos/" << int(mrNo) << true << "top.txt"
                                         << QStringList({"Docs", "top.txt", "Photos"}) << ""
                                         << "Photos/";
    QTest::newRow("onto a file in another folder")
        << "Photos/c.jpg"
        << "Docs/a.txt" << -1 << true << "Docs/c.jpg" << QStringList({"c.jpg", "a.txt", "Old"}) << ""
        << "Docs/a.txt";
    QTest::newRow("folder within its own branch") << "Docs/"
                                                  << "Docs/Old/" << int(mrYes) << false << "Docs/" << top << "Docs"
                                                  << "Docs/Old/";
    QTest::newRow("folder above an item of its branch") << "Docs/"
                                                        << "Docs/Old/b.txt" << -1 << false << "Docs/" << top << "Docs"
                                                        << "Docs/Old/b.txt";
    QTest::newRow("same name in another letter case")
        << "Photos/A.TXT"
        << "Docs/" << int(mrYes) << false << "Photos/A.TXT" << QStringList({"c.jpg", "A.TXT"}) << "A.TXT"
        << "Docs/";
    QTest::newRow("empty space") << "top.txt"
                                 << "" << -1 << false << "top.txt" << top << ""
                                 << "top.txt";
    QTest::newRow("question cancelled") << "top.txt"
                                        << "Photos/" << int(mrCancel) << false << "top.txt" << top << ""
                                        << "top.txt";
}

void MainEditingTest::DragMoves()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, answer);
    QFETCH(bool, moves);
    QFETCH(QString, moved);
    QFETCH(QStringList, siblings);
    QFETCH(QString, collision);
    QFETCH(QString, selected);
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    catalogue.ExpandFolders();
    form.AllowRearrangBt->click();
    QVERIFY(form.TreeView->Rearranging());
    TTreeNode* item = catalogue.Node(source);
    // With no target, the point lies 3 pixels above the viewport's bottom edge.
    const QPoint at = target.isEmpty() ? QPoint(5, form.TreeView->viewport()->height() - 3)
                                       : form.TreeView->visualRect(catalogue.Index(target)).center();
    SelectNode(form, item);
    form.TreeViewDragOver(at);
    // Dragging over an item moves the current index to it, while the container's selected item is
    // still the one being dragged.
    QCOMPARE(form.TreeView->currentIndex(), catalogue.Index(target));
    QCOMPARE(form.Container.SelectedItem(), item);
    // Answers are queued in the order the boxes appear: first the question, then the collision
    // report.
    if (answer >= 0)
        catalogue.Dialogs.BoxAnswers.push_back(answer);
    if (!collision.isEmpty())
        catalogue.Dialogs.BoxAnswers.push_back(mrOK);
    form.TreeViewDragDrop(at);
    form.TreeViewEndDrag();

    QCOMPARE(FullPath(item), moved);
    QCOMPARE(catalogue.Names(item->Parent()), siblings);
    // The expected count is one box for a question plus one for a report. For example, "folder
    // within its own branch" expects 2.
    QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t((answer >= 0) + !collision.isEmpty()));
    if (answer >= 0) {
        const TShownBox& question = catalogue.Dialogs.Boxes.front();
        const QString name = QString::fromStdString(catalogue.Node(target)->Text());
        QCOMPARE(question.Instruction,
                 QString("This item can be placed above or within the destination folder, please select your "
                         "option..."));
        QCOMPARE(question.Content, "Click <Yes> to move the selected item within the folder \"" + name + "\". " +
                                       "Or click <No> to place the selected item above the folder \"" + name + "\".");
        QCOMPARE(question.Buttons, 11);
    }
    if (!collision.isEmpty()) {
        const TShownBox& report = catalogue.Dialogs.Boxes.back();
        QCOMPARE(report.Instruction, "Item \"" + collision + "\" already exists");
        QCOMPARE(report.Content, QString("The selected item cannot be moved."));
        QCOMPARE(report.Icon, 81);
    }
    QCOMPARE(form.Container.ModifiedInd, moves);
    QVERIFY(!form.Container.ModifiedDat);
    QCOMPARE(FullPath(form.Container.SelectedItem()), selected);
    QCOMPARE(form.TreeView->currentIndex(), catalogue.Index(selected));
    QVERIFY(form.Container.CanSelect);
    // The status panel starts with "Date: " exactly when the selected path is a folder.
    QCOMPARE(form.StatusPanel3->text().startsWith("Date: "), selected.endsWith('/'));
    // The folder that took the item shows it.
    if (item->Parent() && moves)
        QVERIFY(form.TreeView->isExpanded(form.Model->IndexOf(item->Parent())));
}

void MainEditingTest::MovesKeepExpansionAndSelection()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    // The tester watches the model's signals during every move and fails the test through QtTest
    // if they break the model's rules.
    QAbstractItemModelTester tester(form.Model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.TreeView->expand(form.Model->IndexOf(catalogue.Docs));
    form.TreeView->expand(form.Model->IndexOf(catalogue.Old));
    form.AllowRearrangBt->click();
    const auto centre = [&](const QString& path) { return form.TreeView->visualRect(catalogue.Index(path)).center(); };

    SelectNode(form, catalogue.Docs);
    // Docs is dropped on a file, so it goes above top.txt without a question, and its open branch
    // stays open.
    catalogue.Drag(centre("top.txt"));
    QCOMPARE(catalogue.Names(nullptr), QStringList({"Photos", "Docs", "top.txt"}));
    QVERIFY(form.TreeView->isExpanded(catalogue.Index("Docs/")));
    QVERIFY(form.TreeView->isExpanded(catalogue.Index("Docs/Old/")));
    QVERIFY(form.TreeView->visualRect(catalogue.Index("Docs/Old/b.txt")).isValid());
    QVERIFY(!form.TreeView->isExpanded(catalogue.Index("Photos/")));

    SelectNode(form, catalogue.Node("top.txt"));
    catalogue.Dialogs.BoxAnswers.push_back(mrYes);
    // The answer Yes puts top.txt within Photos, which opens to show it while the other folders
    // stay open.
    catalogue.Drag(centre("Photos/"));
    QVERIFY(catalogue.Node("Photos/top.txt"));
    for (const char* open : {"Docs/", "Docs/Old/", "Photos/"})
        QVERIFY2(form.TreeView->isExpanded(catalogue.Index(open)), qPrintable(open));
    QCOMPARE(form.TreeView->currentIndex(), catalogue.Index("Photos/"));
    QCOMPARE(form.TreeView->selectionModel()->selectedIndexes(), QModelIndexList({catalogue.Index("Photos/")}));
}

void MainEditingTest::RearrangementFollowsTheLock()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    QVERIFY(!form.TreeView->Rearranging());
    form.AllowRearrangBt->click();
    QVERIFY(form.AllowRearrangBt->isChecked());
    QVERIFY(form.TreeView->dragEnabled());
    QVERIFY(form.TreeView->Rearranging());

    form.LockPyxaBt->trigger();
    QVERIFY(!form.AllowRearrangBt->isChecked());
    QVERIFY(!form.AllowRearrangBt->isEnabled());
    QVERIFY(!form.TreeView->Rearranging());
    // A press that reaches the command under the lock pops the button up again.
    form.AllowRearrangBt->setChecked(true);
    form.AllowRearrangBtClick();
    QVERIFY(!form.AllowRearrangBt->isChecked());
    QVERIFY(!form.TreeView->Rearranging());

    form.LockPyxaBt->trigger();
    QVERIFY(form.AllowRearrangBt->isEnabled());
    QVERIFY(!form.AllowRearrangBt->isChecked());
    form.AllowRearrangBt->click();
    QVERIFY(form.TreeView->Rearranging());
    form.AllowRearrangBt->click();
    QVERIFY(!form.TreeView->Rearranging());
}

void MainEditingTest::SortKeepsTheView()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    QAbstractItemModelTester tester(form.Model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TTreeNode* mixed = AddNode(form, nullptr, "Mixed", true);
    AddNode(form, mixed, "b.txt", false);
    TTreeNode* a = AddNode(form, mixed, "A", true);
    AddNode(form, a, "z.txt", false);
    AddNode(form, a, "y.txt", false);
    AddNode(form, mixed, "a.txt", false);
    AddNode(form, mixed, "C", true);
    form.TreeView->expand(form.Model->IndexOf(mixed));
    form.TreeView->expand(form.Model->IndexOf(a));
    SelectNode(form, mixed);

    // SortA on the selected folder sorts only its direct children, folders first: A's children and
    // the top level keep their order.
    form.SortABt->trigger();
    QCOMPARE(catalogue.Names(mixed), QStringList({"A", "C", "a.txt", "b.txt"}));
    QCOMPARE(catalogue.Names(a), QStringList({"z.txt", "y.txt"}));
    QCOMPARE(catalogue.Names(nullptr), QStringList({"Docs", "Photos", "top.txt", "Mixed"}));
    QVERIFY(form.Container.ModifiedInd);
    QVERIFY(form.TreeView->isExpanded(form.Model->IndexOf(a)));
    QCOMPARE(form.TreeView->currentIndex(), form.Model->IndexOf(mixed));

    form.Container.SetModified(false, false);
    SelectNode(form, catalogue.Node("Mixed/b.txt"));
    // SortB with a file inside Mixed selected also sorts A's children, which SortA left as they
    // were.
    form.SortBBt->trigger();
    QCOMPARE(catalogue.Names(a), QStringList({"y.txt", "z.txt"}));
    QVERIFY(form.Container.ModifiedInd);
    QCOMPARE(form.TreeView->currentIndex(), catalogue.Index("Mixed/b.txt"));
    QVERIFY(form.TreeView->isExpanded(form.Model->IndexOf(a)));

    // With nothing selected, SortA sorts the top level.
    SelectNode(form, nullptr);
    form.SortABt->trigger();
    QCOMPARE(catalogue.Names(nullptr), QStringList({"Docs", "Mixed", "Photos", "top.txt"}));
}

void MainEditingTest::ColourFromTheDialog()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TTreeNode* top = catalogue.Node("top.txt");
    SelectNode(form, top);
    // The first answer is an invalid colour, which counts as a cancel.
    catalogue.Dialogs.ColourAnswers = {QColor(), QColor(0x12, 0x34, 0x56)};
    catalogue.Press(Qt::Key_F6);
    // An item whose colour is 0 opens the dialog on black.
    QCOMPARE(catalogue.Dialogs.ColourRequests.front(), QColor(Qt::black));
    QCOMPARE(top->Item().Color, 0);
    QVERIFY2(!form.Container.Modified(), "a cancelled colour changes nothing");

    form.ColorBt->click();
    // The red byte is stored lowest: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    QCOMPARE(top->Item().Color, 0x563412);
    QCOMPARE(form.Model->IndexOf(top).data(Qt::ForegroundRole).value<QColor>(), QColor(0x12, 0x34, 0x56));
    QVERIFY(form.Container.ModifiedInd);
    QVERIFY(!form.Container.ModifiedDat);

    // The dialog starts from the item's own colour; folders have one too.
    catalogue.Docs->Item().Color = 0x0000FF;
    SelectNode(form, catalogue.Docs);
    catalogue.Dialogs.ColourAnswers = {QColor(0, 0x80, 0)};
    form.Color2Bt->trigger();
    // The same byte order read the other way: the stored 0x0000FF opens the dialog on pure red.
    QCOMPARE(catalogue.Dialogs.ColourRequests.back(), QColor(0xFF, 0, 0));
    QCOMPARE(catalogue.Docs->Item().Color, 0x008000);
}

void MainEditingTest::RestrictionSetAndRemoved()
{
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    const QModelIndex docs = form.Model->IndexOf(catalogue.Docs);
    form.TreeView->expand(docs);
    SelectNode(form, catalogue.Docs);
    // The empty first answer cancels the first request; the second supplies "pw".
    catalogue.Dialogs.PasswordAnswers = {{}, {true, "pw", false}};
    form.RestrictFolderBt->trigger();
    QVERIFY2(!catalogue.Docs->Item().Encrypted, "a cancelled password restricts nothing");
    QVERIFY(!form.Container.Modified());
    form.RestrictFolder2Bt->trigger();
    QCOMPARE(catalogue.Dialogs.PasswordRequests.back().Mode, 1);
    QCOMPARE(catalogue.Dialogs.PasswordRequests.back().Label,
             std::string("The access to the folder \"Docs\" will be restricted using password (NOTE: The files will "
                         "not be encrypted)..."));
    QVERIFY(catalogue.Docs->Item().Encrypted);
    // Setting the restriction closes the expanded folder and shows its name in italics.
    QVERIFY(!form.TreeView->isExpanded(docs));
    QVERIFY(docs.data(Qt::FontRole).value<QFont>().italic());
    QCOMPARE(form.StatusPanel3->text(), QString("The restriction was set."));
    QCOMPARE(catalogue.LastLog(), QStringList({"Opening restriction was set", "Docs"}));
    QVERIFY(form.Container.ModifiedInd);
    QVERIFY(!form.RestrictFolderBt->isEnabled());
    QVERIFY(form.RemoveRestrictionBt->isEnabled());

    // The wrong password is answered with a box and changes nothing; the second attempt uses the
    // right one.
    catalogue.Dialogs.PasswordAnswers = {{true, "nope", false}, {true, "pw", false}};
    catalogue.Dialogs.BoxAnswers = {mrOK};
    form.RemoveRestrictionBt->trigger();
    QCOMPARE(catalogue.Dialogs.Boxes.back().Instruction, QString("Invalid password"));
    QVERIFY(catalogue.Docs->Item().Encrypted);
    QVERIFY(!form.TreeView->isExpanded(docs));
    // Removal clears both the flag and TmpPass and opens the folder again.
    form.RemoveRestriction2Bt->trigger();
    QCOMPARE(catalogue.Dialogs.PasswordRequests.back().Label,
             std::string("The access restriction for the folder \"Docs\" will be removed..."));
    QVERIFY(!catalogue.Docs->Item().Encrypted);
    QVERIFY(catalogue.Docs->Item().TmpPass.empty());
    QVERIFY(form.TreeView->isExpanded(docs));
    QVERIFY(!docs.data(Qt::FontRole).value<QFont>().italic());
    QCOMPARE(form.StatusPanel3->text(), QString("The restriction was removed."));
    QVERIFY(form.RestrictFolderBt->isEnabled());
}

void MainEditingTest::ExpandingRestrictedFolder_data()
{
    QTest::addColumn<QString>("automatic");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    // The automatic password comes from SetGlobalPassword. When it equals the folder's password,
    // no question is asked; any other value still asks. Passwords compare with letter case, so
    // "PW" fails.
    QTest::newRow("its password") << "" << true << "pw" << true;
    QTest::newRow("a wrong password") << "" << true << "nope" << false;
    QTest::newRow("another letter case") << "" << true << "PW" << false;
    QTest::newRow("cancelled") << "" << false << "" << false;
    QTest::newRow("automatic password equal to it") << "pw" << false << "" << true;
    QTest::newRow("another automatic password") << "other" << true << "pw" << true;
}

void MainEditingTest::ExpandingRestrictedFolder()
{
    QFETCH(QString, automatic);
    QFETCH(bool, answered);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    TEditedCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    catalogue.Docs->Item().Encrypted = true;
    catalogue.Docs->Item().TmpPass = "pw";
    form.Container.SetGlobalPassword(automatic.toStdString());
    const QModelIndex docs = form.Model->IndexOf(catalogue.Docs);
    // Only an automatic password equal to "pw" skips the question.
    const bool asked = automatic != "pw";
    if (asked)
        catalogue.Dialogs.PasswordAnswers.push_back({answered, typed.toStdString(), false});
    const bool wrong = answered && !opens;
    if (wrong)
        catalogue.Dialogs.BoxAnswers.push_back(mrOK);
    bool hidden = false;
    // This runs while the password is being asked and records whether the folder and its items are
    // still hidden at that moment.
    catalogue.Dialogs.WhilePasswordAsked = [&] {
        hidden =
            !form.TreeView->isExpanded(docs) && !form.TreeView->visualRect(catalogue.Index("Docs/a.txt")).isValid();
    };

    form.TreeView->expand(docs);
    QCOMPARE(catalogue.Dialogs.PasswordRequests.size(), size_t(asked));
    if (asked) {
        QVERIFY2(hidden, "the folder's items must not show while its password is asked");
        QCOMPARE(catalogue.Dialogs.PasswordRequests.front().Label,
                 std::string("The folder \"Docs\" is open protected..."));
    }
    QCOMPARE(form.TreeView->isExpanded(docs), opens);
    QCOMPARE(catalogue.Docs->Expanded, opens);
    QCOMPARE(form.TreeView->visualRect(catalogue.Index("Docs/a.txt")).isValid(), opens);
    QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t(wrong));
    if (wrong) {
        QCOMPARE(catalogue.Dialogs.Boxes.front().Instruction, QString("Invalid password"));
        QCOMPARE(catalogue.LastLog(), QStringList({"Invalid password opening folder", "Docs"}));
    }
    QVERIFY2(catalogue.Docs->Item().Encrypted, "opening keeps the restriction");

    // Closed again, it asks again.
    form.TreeView->collapse(docs);
    // The second question is cancelled, so the folder reopens only when the automatic password
    // matches and no question is asked.
    if (asked)
        catalogue.Dialogs.PasswordAnswers.push_back({false, {}, false});
    form.TreeView->expand(docs);
    QCOMPARE(catalogue.Dialogs.PasswordRequests.size(), size_t(asked ? 2 : 0));
    QCOMPARE(form.TreeView->isExpanded(docs), !asked);
}

}  // namespace pyxa::test
