/*
 * Drives the Find window of a started main window through key presses and clicks, and checks its
 * root label, found rows, status texts, password prompts, jumps into the tree and deletions. Each
 * test builds a fresh TFindCatalogue, whose constructor fills the tree and clears the modified
 * flags; the test then opens the window with F3 and searches. TScriptedDialogs answers prompts
 * from queues filled beforehand and records every box and password request shown, so answers must
 * be queued in the order the questions come. The helpers find rows by their full-path column.
 */
#include "FindFormTest.h"

#include "FindForm.h"
#include "LogForm.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"
#include "editing/DeleteItems.h"
#include "editing/Find.h"
#include "support/ProductTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace pyxa::test {

namespace {

// Replaced in init and released in cleanup, so each test runs with a freshly made TWindowFolder.
std::unique_ptr<TWindowFolder> gTemp;

// A started window holding
//   Docs/ (a.txt, B.Txt, a.txt.bak, Old/ (A.TXT)), [Secret/ (c.txt), restricted with "pw"], top.txt
struct TFindCatalogue {
    // withSecret adds the restricted folder after Docs and before top.txt, so in whole-archive
    // results its rows come between those of Docs and top.txt.
    explicit TFindCatalogue(bool withSecret = false)
    {
        Start(Form);
        Docs = AddNode(Form, nullptr, "Docs", true);
        // The last argument is the file size in bytes; a.txt's 10 shows in the results as
        // "10Bytes".
        AddNode(Form, Docs, "a.txt", false, 10);
        AddNode(Form, Docs, "B.Txt", false, 2000);
        AddNode(Form, Docs, "a.txt.bak", false, 5);
        Old = AddNode(Form, Docs, "Old", true);
        OldFile = AddNode(Form, Old, "A.TXT", false, 7);
        if (withSecret) {
            Secret = AddNode(Form, nullptr, "Secret", true);
            // Encrypted with TmpPass set makes Secret a restricted folder whose password is "pw";
            // the tests answer its prompt with that text or with another one.
            Secret->Item().Encrypted = true;
            Secret->Item().TmpPass = "pw";
            AddNode(Form, Secret, "c.txt", false, 1);
        }
        Top = AddNode(Form, nullptr, "top.txt", false, 1);
        // Clears the modified state left by building the tree, so DeleteOneRow can read
        // ModifiedInd and ModifiedDat as set by the delete alone.
        Form.Container.SetModified(false, false);
    }
    TFindForm* OpenFind()
    {
        // F3 on the tree opens the Find window, or gives back the one already open, which the form
        // keeps in FindForm.
        QTest::keyClick(Form.TreeView, Qt::Key_F3);
        return Form.FindForm;
    }
    // Opens the window and searches from the current selection.
    TFindForm* Search(const QString& key, bool exact = false)
    {
        TFindForm* find = OpenFind();
        find->FindEdit->setText(key);
        find->ExactCheck->setChecked(exact);
        QTest::mouseClick(find->FindBt, Qt::LeftButton);
        return find;
    }
    TTreeNode* NodeAt(const QString& path) const
    {
        // Linear scan comparing each node's FullPath, where folders end in "/" as in "Docs/Old/";
        // Matches relies on an empty path matching no node, so it selects nothing.
        for (TTreeNode* node : Form.Container.Tree.Nodes())
            if (FullPath(node) == path)
                return node;
        return nullptr;
    }

    // Declared before Form, which takes it by reference in its initializer; member order decides
    // construction order, so Form would otherwise get a dialogs object not yet built.
    TScriptedDialogs Dialogs;
    TMainForm Form {Dialogs, {}};
    TTreeNode* Docs = nullptr;
    TTreeNode* Old = nullptr;
    TTreeNode* OldFile = nullptr;
    TTreeNode* Secret = nullptr;
    TTreeNode* Top = nullptr;
};

// Reads PathColumn of each top-level row in display order, so comparing the list checks the order
// of the rows as well as their paths.
QStringList RowPaths(const TFindForm& find)
{
    QStringList paths;
    for (int index = 0; index < find.ListView->topLevelItemCount(); ++index)
        paths << find.ListView->topLevelItem(index)->text(TFindForm::PathColumn);
    return paths;
}

// First row whose path column equals path, or null; the tests use null to check that a row was
// removed.
QTreeWidgetItem* RowOf(const TFindForm& find, const QString& path)
{
    for (int index = 0; index < find.ListView->topLevelItemCount(); ++index)
        if (find.ListView->topLevelItem(index)->text(TFindForm::PathColumn) == path)
            return find.ListView->topLevelItem(index);
    return nullptr;
}

// A click at the row's centre comes first, then the double click at the same point; visualItemRect
// gives viewport coordinates, so both go to the viewport rather than to the list.
void DoubleClick(TFindForm& find, QTreeWidgetItem* row)
{
    const QPoint at = find.ListView->visualItemRect(row).center();
    QTest::mouseClick(find.ListView->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(find.ListView->viewport(), Qt::LeftButton, {}, at);
}

// True once the search controls are enabled again and no override cursor remains, that is, the
// window has left its busy state after a search ended or failed.
bool Idle(const TFindForm& find)
{
    return find.FindBt->isEnabled() && find.FindEdit->isEnabled() && find.ExactCheck->isEnabled() &&
           !QApplication::overrideCursor();
}

}  // namespace

void FindFormTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void FindFormTest::cleanup()
{
    gTemp.reset();
}

// Each step selects a node and checks the root: a file gives its folder (A.TXT gives Docs/Old/), a
// folder gives itself, and a top-level file or no selection gives the whole archive with no root
// node; label and tooltip always agree.
void FindFormTest::RootFollowsTheSelection()
{
    TFindCatalogue catalogue;
    TFindForm* find = catalogue.OpenFind();
    QVERIFY(find && find->isVisible());
    QCOMPARE(find->windowTitle(), QString("Find files and folders"));
    QCOMPARE(find->RootLabel->text(), QString("Full archive search"));
    QCOMPARE(find->SelectedNode, nullptr);
    const struct {
        TTreeNode* Selected;
        TTreeNode* Root;
        const char* Label;
    } steps[] = {
        {catalogue.OldFile, catalogue.Old, "Docs/Old/"}, {catalogue.Docs, catalogue.Docs, "Docs/"},
        {catalogue.Top, nullptr, "Full archive search"}, {catalogue.Old, catalogue.Old, "Docs/Old/"},
        {nullptr, nullptr, "Full archive search"},
    };
    for (const auto& step : steps) {
        SelectNode(catalogue.Form, step.Selected);
        QCOMPARE(find->SelectedNode, step.Root);
        QCOMPARE(find->RootLabel->text(), QString(step.Label));
        QCOMPARE(find->RootLabel->toolTip(), QString(step.Label));
    }
    // A root that matches is found itself.
    SelectNode(catalogue.Form, catalogue.Docs);
    // "docs" from Docs lists Docs/ itself, since the root is part of what is searched and the
    // match ignores case.
    catalogue.Search("docs");
    QCOMPARE(RowPaths(*find), QStringList {"Docs/"});
}

// F3 and the FindItemsBt action both give back the same window with its typed text kept; Escape
// hides it, and its deferred deletion clears FindForm, so the next F3 builds a new, empty window
// rooted at the current selection.
void FindFormTest::OneWindowIsRaisedAgain()
{
    TFindCatalogue catalogue;
    TFindForm* first = catalogue.OpenFind();
    first->FindEdit->setText("typed");
    QCOMPARE(catalogue.OpenFind(), first);
    catalogue.Form.FindItemsBt->trigger();
    QCOMPARE(catalogue.Form.FindForm, first);
    QCOMPARE(catalogue.Form.findChildren<TFindForm*>().size(), qsizetype(1));
    QCOMPARE(first->FindEdit->text(), QString("typed"));

    QTest::keyClick(first->ListView, Qt::Key_Escape);
    QVERIFY(!first->isVisible());
    // Runs the pending deferred deletes, which is when the hidden window is freed and the form's
    // pointer must become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!catalogue.Form.FindForm, "a closed Find window frees itself");
    SelectNode(catalogue.Form, catalogue.Docs);
    TFindForm* second = catalogue.OpenFind();
    QVERIFY(second && second->isVisible());
    QVERIFY(second->FindEdit->text().isEmpty());
    QCOMPARE(second->RootLabel->text(), QString("Docs/"));
}

void FindFormTest::Matches_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("selected");  // empty: nothing selected
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("status");
    // The four .txt names in any case; a.txt.bak never matches a .txt mask below, since a mask
    // must cover the whole name.
    const QStringList allTxt {"Docs/a.txt", "Docs/B.Txt", "Docs/Old/A.TXT", "top.txt"};
    QTest::newRow("mask ignores case") << "*.TXT" << false << "" << allTxt << "4 files found.";
    QTest::newRow("exact ignores case") << "a.txt" << true << "" << QStringList {"Docs/a.txt", "Docs/Old/A.TXT"}
                                        << "2 files found.";
    QTest::newRow("a key without wildcards matches whole names")
        << "a.txt" << false << "" << QStringList {"Docs/a.txt", "Docs/Old/A.TXT"} << "2 files found.";
    // With exact set the key is compared as a name, so "*" is a literal character and no item
    // matches.
    QTest::newRow("exact takes wildcards literally") << "*.txt" << true << "" << QStringList {} << "No matches found.";
    QTest::newRow("one folder") << "old" << false << "" << QStringList {"Docs/Old/"} << "1 folder found.";
    // From Docs/ the root folder is listed first, then its contents in tree order; Docs/ and Old/
    // count as 2 folders beside the four files.
    QTest::newRow("below a folder, the folder included")
        << "*" << false << "Docs/"
        << QStringList {"Docs/", "Docs/a.txt", "Docs/B.Txt", "Docs/a.txt.bak", "Docs/Old/", "Docs/Old/A.TXT"}
        << "4 files found, 2 folders found.";
    // A selected file moves the root to its folder Old, so only Old/ and A.TXT are listed.
    QTest::newRow("a selected file searches its folder")
        << "*" << false << "Docs/Old/A.TXT" << QStringList {"Docs/Old/", "Docs/Old/A.TXT"}
        << "1 file found, 1 folder found.";
    // [!a]* keeps names not starting with a or A: Docs, B.Txt, Old and top.txt; a.txt, a.txt.bak
    // and A.TXT drop out, so the set ignores case too.
    QTest::newRow("negated set") << "[!a]*" << false << ""
                                 << QStringList {"Docs/", "Docs/B.Txt", "Docs/Old/", "top.txt"}
                                 << "2 files found, 2 folders found.";
    // ? matches exactly one character, here the dot between a and txt.
    QTest::newRow("one character") << "a?txt" << false << "" << QStringList {"Docs/a.txt", "Docs/Old/A.TXT"}
                                   << "2 files found.";
    QTest::newRow("one file") << "TOP.TXT" << true << "" << QStringList {"top.txt"} << "1 file found.";
    QTest::newRow("nothing") << "zzz" << false << "" << QStringList {} << "No matches found.";
}

// Runs each data row on a fresh catalogue, selecting the node before searching so the root is set
// first; afterwards both the window and the form must be idle.
void FindFormTest::Matches()
{
    QFETCH(QString, key);
    QFETCH(bool, exact);
    QFETCH(QString, selected);
    QFETCH(QStringList, found);
    QFETCH(QString, status);
    TFindCatalogue catalogue;
    SelectNode(catalogue.Form, catalogue.NodeAt(selected));
    TFindForm* find = catalogue.Search(key, exact);
    QCOMPARE(RowPaths(*find), found);
    QCOMPARE(find->StatusText->text(), status);
    QVERIFY(Idle(*find));
    QVERIFY(!catalogue.Form.Busy());
}

// Checks the column layout and that each row links back to its node through NodeOf: a file shows
// its size as "10Bytes" right aligned, a folder shows an empty size, and both carry a picture.
void FindFormTest::RowsShowSizePathAndImage()
{
    TFindCatalogue catalogue;
    TFindForm* find = catalogue.Search("*");
    QTreeWidget* list = find->ListView;
    QCOMPARE(list->headerItem()->text(0), QString("Name"));
    QCOMPARE(list->headerItem()->text(1), QString("File size"));
    QCOMPARE(list->headerItem()->text(2), QString("Full path"));
    QCOMPARE(list->columnWidth(0), 110);
    QCOMPARE(list->columnWidth(1), 70);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);

    const QTreeWidgetItem* file = RowOf(*find, "Docs/a.txt");
    QVERIFY(file);
    QCOMPARE(file->text(0), QString("a.txt"));
    QCOMPARE(file->text(1), QString("10Bytes"));
    QCOMPARE(Qt::Alignment(file->textAlignment(1)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(find->NodeOf(file), catalogue.NodeAt("Docs/a.txt"));
    QVERIFY(!file->icon(0).isNull());
    const QTreeWidgetItem* folder = RowOf(*find, "Docs/Old/");
    QVERIFY(folder);
    QCOMPARE(folder->text(0), QString("Old"));
    QVERIFY(folder->text(1).isEmpty());
    QVERIFY(!folder->icon(0).isNull());
    QCOMPARE(find->NodeOf(folder), catalogue.Old);
}

// The Find button is enabled only while the key is non-empty; Return with an empty key leaves the
// status empty, Escape in the edit clears the key and disables the button, and Return with a key
// runs the search.
void FindFormTest::KeysDriveTheSearch()
{
    TFindCatalogue catalogue;
    TFindForm* find = catalogue.OpenFind();
    QVERIFY(!find->FindBt->isEnabled());
    QTest::keyClick(find->FindEdit, Qt::Key_Return);
    QVERIFY2(find->StatusText->text().isEmpty(), "an empty key finds nothing and says nothing");
    QTest::keyClicks(find->FindEdit, "*.txt");
    QVERIFY(find->FindBt->isEnabled());
    QTest::keyClick(find->FindEdit, Qt::Key_Escape);
    QVERIFY(find->FindEdit->text().isEmpty());
    QVERIFY(!find->FindBt->isEnabled());
    QTest::keyClicks(find->FindEdit, "*.txt");
    QTest::keyClick(find->FindEdit, Qt::Key_Return);
    QCOMPARE(find->StatusText->text(), QString("4 files found."));
    QCOMPARE(find->ListView->topLevelItemCount(), 4);
}

// An unclosed [ makes the mask invalid: status and tooltip show InvalidMaskText for it, the rows
// of the earlier search are cleared, and neither window, form nor container is left busy or
// extracting.
void FindFormTest::InvalidMaskReturnsToIdle()
{
    TFindCatalogue catalogue;
    TFindForm* find = catalogue.Search("*.txt");
    QCOMPARE(find->ListView->topLevelItemCount(), 4);
    catalogue.Search("[abc");
    QCOMPARE(find->StatusText->text(), QString::fromStdString(InvalidMaskText("[abc")));
    QCOMPARE(find->StatusText->toolTip(), find->StatusText->text());
    QCOMPARE(find->ListView->topLevelItemCount(), 0);
    QVERIFY(Idle(*find));
    QVERIFY(!catalogue.Form.Busy());
    QVERIFY(!catalogue.Form.Container.Extracting);
    // An exact key is a name, never a mask.
    catalogue.Search("[abc", true);
    QCOMPARE(find->StatusText->text(), QString("No matches found."));
}

// The wrong answer differs from "pw" only in case, so the case of the password counts.
void FindFormTest::RestrictedFolderIsAskedOnce_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("opened");
    QTest::newRow("right password") << "pw" << true;
    QTest::newRow("wrong password") << "PW" << false;
}

// The search prompts once for Secret. With the right password its two rows come between Docs and
// top.txt and it opens in the tree; with a wrong one an "Invalid password" box, closed by the
// queued mrOK, is shown and Secret is skipped, leaving 5 files and 2 folders.
void FindFormTest::RestrictedFolderIsAskedOnce()
{
    QFETCH(QString, password);
    QFETCH(bool, opened);
    TFindCatalogue catalogue(true);
    // Queued before the search, which asks during the click; in the wrong case the box answer is
    // queued too, since the box follows the prompt.
    catalogue.Dialogs.PasswordAnswers.push_back({true, password.toStdString(), false});
    if (!opened)
        catalogue.Dialogs.BoxAnswers.push_back(mrOK);
    TFindForm* find = catalogue.Search("*");
    QCOMPARE(catalogue.Dialogs.PasswordRequests.size(), size_t(1));
    QCOMPARE(catalogue.Dialogs.PasswordRequests[0].Label, std::string("The folder \"Secret\" is open protected..."));
    const QStringList docs {"Docs/", "Docs/a.txt", "Docs/B.Txt", "Docs/a.txt.bak", "Docs/Old/", "Docs/Old/A.TXT"};
    const QStringList secret = opened ? QStringList {"Secret/", "Secret/c.txt"} : QStringList {};
    QCOMPARE(RowPaths(*find), docs + secret + QStringList {"top.txt"});
    QCOMPARE(find->StatusText->text(),
             QString(opened ? "6 files found, 3 folders found." : "5 files found, 2 folders found."));
    QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t(opened ? 0 : 1));
    if (!opened)
        QCOMPARE(catalogue.Dialogs.Boxes[0].Instruction, QString("Invalid password"));
    // The folder the search opened is open in the tree as well.
    QCOMPARE(catalogue.Form.TreeView->isExpanded(catalogue.Form.Model->IndexOf(catalogue.Secret)), opened);
    QVERIFY(Idle(*find));
}

// Cancelling the prompt stops the search at Secret: rows found before it stay, top.txt after it is
// never reached, and the status reports the cancel. The cancel request and extraction flags are
// reset, so the next search asks again and finds all 5 .txt files.
void FindFormTest::CancelKeepsTheRowsFound()
{
    TFindCatalogue catalogue(true);
    catalogue.Dialogs.PasswordAnswers.push_back({false, {}, false});
    TFindForm* find = catalogue.Search("*.txt");
    QCOMPARE(RowPaths(*find), (QStringList {"Docs/a.txt", "Docs/B.Txt", "Docs/Old/A.TXT"}));
    QCOMPARE(find->StatusText->text(), QString("Operation cancelled."));
    QVERIFY(Idle(*find));
    QVERIFY(!catalogue.Form.Host.CancelRequested());
    QVERIFY(!catalogue.Form.Container.Extracting);
    // The next search starts afresh and asks again.
    catalogue.Dialogs.PasswordAnswers.push_back({true, "pw", false});
    catalogue.Search("*.txt");
    QCOMPARE(find->StatusText->text(), QString("5 files found."));
}

// A double click on a folder row selects its node, expands the folders above it and the folder
// itself, and moves the Find root to it; Enter on a selected row does the same and leaves the
// window open.
void FindFormTest::DoubleClickJumpsToTheItem()
{
    TFindCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TFindForm* find = catalogue.Search("*");
    QVERIFY(!form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Docs)));
    DoubleClick(*find, RowOf(*find, "Docs/Old/"));
    QCOMPARE(form.Container.SelectedItem(), catalogue.Old);
    QCOMPARE(form.TreeView->currentIndex(), form.Model->IndexOf(catalogue.Old));
    QVERIFY2(form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Docs)), "the folders above it open");
    QVERIFY2(form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Old)), "a collapsed folder opens");
    QCOMPARE(find->RootLabel->text(), QString("Docs/Old/"));

    // Enter in the list does the same.
    find->ListView->clearSelection();
    RowOf(*find, "top.txt")->setSelected(true);
    QTest::keyClick(find->ListView, Qt::Key_Return);
    QCOMPARE(form.Container.SelectedItem(), catalogue.Top);
    QCOMPARE(find->RootLabel->text(), QString("Full archive search"));
    QVERIFY(find->isVisible());
}

// The row outlives its deleted node; the double click must change neither the selection nor the
// status text.
void FindFormTest::DoubleClickOnADeletedItemDoesNothing()
{
    TFindCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TFindForm* find = catalogue.Search("*.txt");
    QTreeWidgetItem* row = RowOf(*find, "Docs/Old/A.TXT");
    DeleteBranch(form.Container, catalogue.Old);
    TTreeNode* selected = form.Container.SelectedItem();
    // A known status text, so any message written by the double click would show as a change.
    form.SetStatusText("before");
    DoubleClick(*find, row);
    QCOMPARE(form.Container.SelectedItem(), selected);
    QCOMPARE(form.StatusPanel3->text(), QString("before"));
}

// A row holds its node's address. After the node is deleted, folders are added until one takes the
// same address; the row must then neither select nor delete that folder. The test is skipped when
// no address is reused within 1000 tries.
void FindFormTest::ARowNeverReachesANewItemInTheStoreOfADeletedOne()
{
    TFindCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TFindForm* find = catalogue.Search("top.txt");
    QTreeWidgetItem* row = RowOf(*find, "top.txt");
    const TTreeNode* gone = catalogue.Top;
    DeleteBranch(form.Container, catalogue.Top);
    // The allocator hands the freed store to one of the next nodes of the same size.
    TTreeNode* heir = nullptr;
    for (int attempt = 0; attempt < 1000 && !heir; ++attempt) {
        TTreeNode* node = AddNode(form, nullptr, "new " + std::to_string(attempt), true);
        // Only the address is compared; each node added here is a folder, so its path ends in "/".
        heir = node == gone ? node : nullptr;
    }
    if (!heir)
        QSKIP("the allocator did not reuse the deleted node's store");
    const QString name = QString::fromStdString(heir->Text());
    DoubleClick(*find, row);
    QVERIFY(form.Container.SelectedItem() != heir);
    row->setSelected(true);
    catalogue.Dialogs.BoxAnswers.push_back(mrYes);
    QTest::keyClick(find->ListView, Qt::Key_Delete);
    // The new folder still exists after Delete on the stale row, even with the box answered yes.
    QVERIFY(catalogue.NodeAt(name + "/") != nullptr);
}

// Only mrYes deletes, and a locked catalogue still deletes; no, cancel and a closed box keep the
// item.
void FindFormTest::DeleteOneRow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << int(mrYes) << false << true;
    QTest::newRow("yes while locked") << int(mrYes) << true << true;
    QTest::newRow("no") << int(mrNo) << false << false;
    QTest::newRow("cancel") << int(mrCancel) << false << false;
    QTest::newRow("box closed") << int(mrNone) << false << false;
}

// Checks the question box texts; on yes the node and its row go, the list drops from 4 rows to 3,
// both modified flags are set and the status reports one file.
void FindFormTest::DeleteOneRow()
{
    QFETCH(int, answer);
    QFETCH(bool, locked);
    QFETCH(bool, deleted);
    TFindCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TFindForm* find = catalogue.Search("*.txt");
    if (locked) {
        form.LockPyxaBt->trigger();
        // Clears whatever modified state locking left, so the flags below show the delete alone.
        form.Container.SetModified(false, false);
    }
    RowOf(*find, "top.txt")->setSelected(true);
    catalogue.Dialogs.BoxAnswers.push_back(answer);
    QTest::keyClick(find->ListView, Qt::Key_Delete);
    QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t(1));
    const TShownBox& box = catalogue.Dialogs.Boxes[0];
    QCOMPARE(box.Caption, QString(kProductTitle));
    QCOMPARE(box.Instruction, QString("Item \"top.txt\" will be deleted"));
    QCOMPARE(box.Content, QString("Are you sure you want to continue?"));
    QCOMPARE(box.Icon, 99);
    QCOMPARE(box.Buttons, 11);
    QCOMPARE(catalogue.NodeAt("top.txt") == nullptr, deleted);
    QCOMPARE(RowOf(*find, "top.txt") == nullptr, deleted);
    QCOMPARE(find->ListView->topLevelItemCount(), deleted ? 3 : 4);
    QCOMPARE(form.Container.ModifiedInd, deleted);
    QCOMPARE(form.Container.ModifiedDat, deleted);
    if (deleted)
        QCOMPARE(form.StatusPanel3->text(), QString("1 file deleted."));
}

// Docs and A.TXT inside it are both selected; the question counts 2 items, but A.TXT goes once
// with its folder, so the status counts the 4 files under Docs and the log has one entry, for
// Docs. Only the two selected rows are removed; the rows of Docs' other children stay and stand
// for nothing.
void FindFormTest::DeleteSkipsARowInsideAnotherDeletedRow()
{
    TFindCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TFindForm* find = catalogue.Search("*");
    QCOMPARE(find->ListView->topLevelItemCount(), 7);
    RowOf(*find, "Docs/")->setSelected(true);
    RowOf(*find, "Docs/Old/A.TXT")->setSelected(true);
    catalogue.Dialogs.BoxAnswers.push_back(mrYes);
    QTest::keyClick(find->ListView, Qt::Key_Delete);
    QCOMPARE(catalogue.Dialogs.Boxes.size(), size_t(1));
    QCOMPARE(catalogue.Dialogs.Boxes[0].Instruction, QString("2 items will be deleted"));
    QCOMPARE(form.Container.Tree.Count(), 1);
    QCOMPARE(form.Container.Tree.TopLevel(0), catalogue.Top);
    QCOMPARE(RowPaths(*find), (QStringList {"Docs/a.txt", "Docs/B.Txt", "Docs/a.txt.bak", "Docs/Old/", "top.txt"}));
    QCOMPARE(form.StatusPanel3->text(), QString("4 files deleted."));
    QVERIFY(form.Container.ModifiedInd && form.Container.ModifiedDat);
    QCOMPARE(form.Container.SelectedItem(), catalogue.Top);
    // Calls the log form's timer handler directly, so its list is filled without waiting for the
    // timer.
    form.LogForm->TimerTimer();
    QCOMPARE(form.LogForm->ListView->topLevelItemCount(), 1);
    QCOMPARE(form.LogForm->ListView->topLevelItem(0)->text(1), QString("Item deleted"));
    QCOMPARE(form.LogForm->ListView->topLevelItem(0)->text(2), QString("Docs"));

    // A row left behind stands for nothing now: Enter passes over it.
    SelectNode(form, nullptr);
    find->ListView->clearSelection();
    RowOf(*find, "Docs/a.txt")->setSelected(true);
    QTest::keyClick(find->ListView, Qt::Key_Return);
    QCOMPARE(form.Container.SelectedItem(), nullptr);
}

// Deleting a.txt selects the next file, B.Txt, inside the collapsed Docs; the folder must be
// expanded in the view and in the node's Expanded flag, and B.Txt must have a non-zero image
// index.
void FindFormTest::DeletingInAClosedFolderOpensItAsAClickWould()
{
    TFindCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TFindForm* find = catalogue.Search("a.txt", true);
    RowOf(*find, "Docs/a.txt")->setSelected(true);
    catalogue.Dialogs.BoxAnswers.push_back(mrYes);
    QTest::keyClick(find->ListView, Qt::Key_Delete);
    // The next file is selected, and the tree shows it inside its opened folder, with its picture.
    TTreeNode* next = catalogue.NodeAt("Docs/B.Txt");
    QCOMPARE(form.Container.SelectedItem(), next);
    QVERIFY(form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Docs)));
    QVERIFY2(catalogue.Docs->Expanded, "the folder open in the view is open for the catalogue too");
    QVERIFY(next->ImageIndex != 0);
}

// Secret gets a second file so something remains to select. The search opens it with the right
// password, then it is collapsed; deleting c.txt selects d.txt, the second prompt is answered
// wrongly, and the folder must stay collapsed.
void FindFormTest::DeletingInAClosedRestrictedFolderAsksItsPassword()
{
    TFindCatalogue catalogue(true);
    TMainForm& form = catalogue.Form;
    AddNode(form, catalogue.Secret, "d.txt", false, 1);
    catalogue.Dialogs.PasswordAnswers.push_back({true, "pw", false});
    TFindForm* find = catalogue.Search("c.txt", true);
    QCOMPARE(RowPaths(*find), QStringList {"Secret/c.txt"});
    form.TreeView->collapse(form.Model->IndexOf(catalogue.Secret));
    QVERIFY(!catalogue.Secret->Expanded);

    RowOf(*find, "Secret/c.txt")->setSelected(true);
    // Replaces the queue: yes to the delete question, then OK to the "Invalid password" box.
    catalogue.Dialogs.BoxAnswers = {mrYes, mrOK};
    catalogue.Dialogs.PasswordAnswers.push_back({true, "wrong", false});
    QTest::keyClick(find->ListView, Qt::Key_Delete);
    QCOMPARE(form.Container.SelectedItem(), catalogue.NodeAt("Secret/d.txt"));
    QCOMPARE(catalogue.Dialogs.PasswordRequests.size(), size_t(2));
    QCOMPARE(catalogue.Dialogs.Boxes.back().Instruction, QString("Invalid password"));
    QVERIFY2(!form.TreeView->isExpanded(form.Model->IndexOf(catalogue.Secret)),
             "a closed restricted folder never opens without its password");
}

// While the form is busy, a new search, Delete and Return in the list change nothing: the 4 rows
// of the earlier search remain, all 7 nodes stay and nothing is selected.
void FindFormTest::NothingRunsUnderALongOperation()
{
    TFindCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TFindForm* find = catalogue.Search("*.txt");
    form.SetBusy(true, true);
    catalogue.Search("*");
    QCOMPARE(find->ListView->topLevelItemCount(), 4);
    find->ListView->selectAll();
    // No question is scripted: a delete would fail the test here.
    QTest::keyClick(find->ListView, Qt::Key_Delete);
    QTest::keyClick(find->ListView, Qt::Key_Return);
    QCOMPARE(form.Container.Tree.Count(), 7);
    QCOMPARE(form.Container.SelectedItem(), nullptr);
    form.SetBusy(false, false);
}

// Closing the catalogue with the Find window open must hide that window.
void FindFormTest::ClosingTheCatalogueClosesTheWindow()
{
    TFindCatalogue catalogue;
    TFindForm* find = catalogue.Search("*");
    catalogue.Form.Container.CloseCatalogue(true);
    QVERIFY(!find->isVisible());
}

}  // namespace pyxa::test
