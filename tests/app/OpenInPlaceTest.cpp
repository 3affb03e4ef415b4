/*
 * Opens catalogue items with a fake default program and checks what comes back. initTestCase
 * builds a data folder once for the class: a desktop entry and a mimeapps list make a shell script
 * the default handler for text/plain. init points XDG_DATA_HOME at that folder. The script logs
 * each path it receives to "opened" and edits the copy as the "mode" file says. Each test sets the
 * mode, opens an item, then checks the questions asked, the restored content and the form's Exec
 * list.
 */
#include "OpenInPlaceTest.h"

#include "CopyWatch.h"
#include "LogForm.h"
#include "WindowFixture.h"
#include "items/ItemPipeline.h"
#include "transfer/ShellExec.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace pyxa::test {

namespace {

// GIO reads the user's data folder once per process, so the fake program serves the whole class.
std::unique_ptr<QTemporaryDir> gDesktop;
// Recreated for each test by init and dropped by cleanup.
std::unique_ptr<TWindowFolder> gTemp;

// The desktop's program for text files: it notes the copy it was given, and what it does to it
// is read from the file "mode" beside it. "handoff" is a program that passes the file to an
// instance already running and exits at once; that instance saves a second later.
const char* const kEditorScript = R"(#!/bin/sh
here=$(dirname "$0")
echo "$1" >> "$here/opened"
case $(cat "$here/mode") in
change) printf ' edited' >> "$1" ;;
rename) printf 'saved by rename' > "$1.part" && mv "$1.part" "$1" ;;
handoff) (sleep 1; printf ' later' >> "$1") >/dev/null 2>&1 & ;;
esac
)";

// Ten seconds, enough for the script to run and, in handoff mode, for its save one second later.
constexpr int kWaitMs = 10000;

QString DesktopPath(const QString& name)
{
    return QDir(gDesktop->path()).filePath(name);
}

// QVERIFY returns only from this helper, so on failure the test is marked failed but the caller
// carries on.
void WriteDesktopFile(const QString& name, const QByteArray& content)
{
    QFile file(DesktopPath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A mode the script does not list, such as "none", leaves the copy untouched.
void SetMode(const QByteArray& mode)
{
    WriteDesktopFile("mode", mode);
}

// One path per line, in the order the script ran. A missing file means nothing was opened.
QStringList OpenedCopies()
{
    QFile file(DesktopPath("opened"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A missing or unreadable file reads as an empty array.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the item holds now, restored through the pipeline.
QByteArray Content(TMainForm& form, TTreeNode* node)
{
    // The counter gives each call its own output file, so earlier restores are never overwritten.
    static int restored = 0;
    const QString out = gTemp->Path("restored" + QString::number(++restored));
    if (UnpackItem(form.Container, node->Item(), out.toStdString(), false) != UnpackResult::Ok)
        return "(cannot restore)";
    return ReadAll(out);
}

// Adds the files to the top level through "Add file/s"; the new nodes.
std::vector<TTreeNode*> AddFiles(TMainForm& form, TScriptedDialogs& dialogs, const QStringList& files)
{
    dialogs.OpenAnswers.push_back(files);
    form.AddFilesBtClick();
    // Returns every top-level node, not only the new ones. The tests call this on an empty
    // catalogue, where the two are the same.
    std::vector<TTreeNode*> nodes;
    for (int row = 0; row < form.Container.Tree.TopLevelCount(); ++row)
        nodes.push_back(form.Container.Tree.TopLevel(row));
    return nodes;
}

// Double-clicks the node's label, as the user does.
void DoubleClick(TMainForm& form, const TTreeNode* node)
{
    // On the name: beside it a press selects nothing.
    const QRect rect = form.TreeView->visualRect(form.Model->IndexOf(node));
    const QPoint name(rect.left() + 30, rect.center().y());
    // A single click first, so the node is selected before the double click, as with a real mouse.
    QTest::mouseClick(form.TreeView->viewport(), Qt::LeftButton, {}, name);
    QTest::mouseDClick(form.TreeView->viewport(), Qt::LeftButton, {}, name);
}

// Waits until the program of the copy opened last has passed it on.
bool WaitForHandOff(TMainForm& form)
{
    return QTest::qWaitFor(
        [&] {
            const auto& list = form.Exec->ExeList();
            // Only the newest entry is checked, so after a second open this waits for that one,
            // not the first.
            return !list.empty() && list.back()->State == TExecState::HandedOff;
        },
        kWaitMs);
}

}  // namespace

void OpenInPlaceTest::initTestCase()
{
    gDesktop = std::make_unique<QTemporaryDir>();
    QVERIFY(gDesktop->isValid());
    // Runs once for the class, so the fake program serves every test.
    QVERIFY(QDir(gDesktop->path()).mkpath("applications"));
    WriteDesktopFile("editor.sh", kEditorScript);
    // The owner execute bit lets the desktop entry's Exec line run the script.
    QFile::setPermissions(DesktopPath("editor.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteDesktopFile("applications/pyxa-test-editor.desktop",
                     "[Desktop Entry]\nType=Application\nName=Test editor\nExec=" + DesktopPath("editor.sh").toUtf8() +
                         " %f\nMimeType=text/plain;\n");
    WriteDesktopFile("applications/mimeapps.list", "[Default Applications]\ntext/plain=pyxa-test-editor.desktop\n");
}

void OpenInPlaceTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
    // The desktop with the fake editor, over the window folder's own data folder.
    qputenv("XDG_DATA_HOME", gDesktop->path().toUtf8());
    // The log of opened copies is cleared, so each test counts only its own opens.
    QFile::remove(DesktopPath("opened"));
}

void OpenInPlaceTest::cleanup()
{
    gTemp.reset();
}

void OpenInPlaceTest::ChangesAreTakenBack_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("content");  // of the item afterwards
    QTest::addColumn<QString>("status");
    // In handoff mode the program exits at once and its other instance saves later, so the copy
    // stays with it and the form keeps an Exec entry. In the other rows the copy is gone and the
    // list is empty.
    QTest::addColumn<bool>("copyKept");  // the program still has it
    QTest::newRow("saved and taken back")
        << QByteArray("change") << int(mrYes) << QByteArray("hello edited") << "File \"a.txt\" was updated." << false;
    QTest::newRow("saved by rename") << QByteArray("rename") << int(mrYes) << QByteArray("saved by rename")
                                     << "File \"a.txt\" was updated." << false;
    QTest::newRow("saved by a running instance")
        << QByteArray("handoff") << int(mrYes) << QByteArray("hello later") << "File \"a.txt\" was updated." << true;
    QTest::newRow("declined") << QByteArray("change") << int(mrNo) << QByteArray("hello")
                              << "File \"a.txt\" not updated." << false;
}

void OpenInPlaceTest::ChangesAreTakenBack()
{
    QFETCH(QByteArray, mode);
    QFETCH(int, answer);
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    QFETCH(bool, copyKept);
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    TTreeNode* node = AddFiles(form, dialogs, {gTemp->WriteFile("a.txt", "hello")}).front();
    // Cleared so the final check shows whether taking the change back marked the container
    // modified. Only the Yes answer does.
    form.Container.SetModified(false, false);
    SetMode(mode);
    dialogs.BoxAnswers.push_back(answer);

    DoubleClick(form, node);

    // The question comes only once the script's change is seen, which in handoff mode is a second
    // later, hence the timed wait.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.Boxes.size(), size_t(1), kWaitMs);
    QCOMPARE(dialogs.Boxes[0].Instruction, "The file \"a.txt\" has been modified.");
    QCOMPARE(dialogs.Boxes[0].Content, "Update this file in Pyxa?");
    // Restored through the pipeline, so this is what the container now holds: the edit after Yes,
    // the original "hello" after No.
    QCOMPARE(Content(form, node), content);
    QCOMPARE(form.StatusPanel3->text(), status);
    QCOMPARE(form.Container.Modified(), answer == mrYes);
    const QStringList opened = OpenedCopies();
    QCOMPARE(opened.size(), 1);
    // The copy keeps the item's own name.
    QCOMPARE(QFileInfo(opened[0]).fileName(), "a.txt");
    QCOMPARE(QFileInfo::exists(opened[0]), copyKept);
    QCOMPARE(form.Exec->ExeList().size(), size_t(copyKept ? 1 : 0));
}

void OpenInPlaceTest::ItemsOfTheSameNameOpenSideBySide()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    // Two files, both named a.txt, from different folders.
    QDir(gTemp->Path("")).mkpath("other");
    const std::vector<TTreeNode*> nodes =
        AddFiles(form, dialogs, {gTemp->WriteFile("a.txt", "first"), gTemp->WriteFile("other/a.txt", "second")});
    QCOMPARE(nodes.size(), size_t(2));
    SetMode("none");

    SelectNode(form, nodes[0]);
    form.TreeViewDblClick();
    // Each open waits for its hand-off before the next starts, so the log lists the two copies in
    // order.
    QVERIFY(WaitForHandOff(form));
    SelectNode(form, nodes[1]);
    form.TreeViewDblClick();
    QVERIFY(WaitForHandOff(form));

    const QStringList opened = OpenedCopies();
    QCOMPARE(opened.size(), 2);
    // Same name but different paths: the copies do not overwrite each other, and each holds its
    // own item's content.
    QVERIFY(opened[0] != opened[1]);
    QCOMPARE(ReadAll(opened[0]), QByteArray("first"));
    QCOMPARE(ReadAll(opened[1]), QByteArray("second"));
    // The script changed nothing, so no question was asked.
    QVERIFY(dialogs.Boxes.empty());
}

void OpenInPlaceTest::ClosingAsksForAChangedCopyFirst()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    TTreeNode* node = AddFiles(form, dialogs, {gTemp->WriteFile("a.txt", "hello")}).front();
    SetMode("none");
    SelectNode(form, node);
    form.TreeViewDblClick();
    QVERIFY(WaitForHandOff(form));
    // The path of the copy is taken from the form's Exec entry for this open.
    const QString copy = QString::fromStdString(form.Exec->ExeList().back()->FilePath.string());
    QFile file(copy);
    // The copy is changed after hand-off, so the window is closed while a changed copy is still
    // out.
    QVERIFY(file.open(QIODevice::Append));
    file.write(" unsaved");
    file.close();

    // Cancel on the copy question keeps the window open.
    dialogs.BoxAnswers = {mrCancel};
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(dialogs.Boxes.back().Instruction, "The file \"a.txt\" has been modified.");

    // Yes takes the change back, which leaves the catalogue unsaved. A second box then asks about
    // saving, and No closes without it, for three boxes in all.
    dialogs.BoxAnswers = {mrYes, mrNo};
    QVERIFY(form.close());
    QCOMPARE(dialogs.Boxes.size(), size_t(3));
    QCOMPARE(dialogs.Boxes.back().Instruction, "File was not saved.");
}

void OpenInPlaceTest::AnItemDeletedWhileOpenKeepsItsChangedCopy()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    TTreeNode* node = AddFiles(form, dialogs, {gTemp->WriteFile("a.txt", "hello")}).front();
    // The program exits at once. Its instance appends " later" a second later, after the item has
    // been deleted.
    SetMode("handoff");
    SelectNode(form, node);
    form.TreeViewDblClick();
    QVERIFY(WaitForHandOff(form));
    const QString copy = QString::fromStdString(form.Exec->ExeList().back()->FilePath.string());
    dialogs.BoxAnswers = {mrYes};
    // Yes answers the delete question. The tree is then empty while the copy is still out.
    form.DeleteBtClick();
    QCOMPARE(form.Container.Tree.Count(), 0);
    // Cleared so only boxes that appear after the delete are checked.
    dialogs.Boxes.clear();

    QTRY_COMPARE_WITH_TIMEOUT(ReadAll(copy), QByteArray("hello later"), kWaitMs);
    // Twice TCopyWatch::kSettleMs gives the watcher time to settle on the change. The log timer is
    // then run directly instead of being waited for.
    QTest::qWait(2 * TCopyWatch::kSettleMs);
    form.LogForm->TimerTimer();

    // No question is asked for an item that no longer exists. The copy stays on disk, and the
    // log's last entry names its folder and a.txt.
    QVERIFY(dialogs.Boxes.empty());
    QVERIFY(QFileInfo::exists(copy));
    QTreeWidget* log = form.LogForm->ListView;
    const QTreeWidgetItem* entry = log->topLevelItem(log->topLevelItemCount() - 1);
    QVERIFY(entry);
    QVERIFY(entry->text(1).contains(QFileInfo(copy).path()));
    QCOMPARE(entry->text(2), "a.txt");
}

}  // namespace pyxa::test
