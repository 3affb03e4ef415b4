/*
 * Tests files dropped onto the tree from other programs. DropUrls sends enter, move and drop
 * events to the viewport as a real drag would, then processes events so the deferred adding runs;
 * it reports whether the drop was taken as a copy. Drops builds a window with Docs (holding a.txt)
 * and top.txt, sets the lock and rearrangement mode for the row, and drops two local files or a
 * web URL. It then checks the status text, the children, the modified flag, the selection and the
 * expansion. The last test drops a saved container onto an empty window and expects it to be
 * opened, not added.
 */
#include "DropFilesTest.h"

#include "WindowFixture.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace pyxa::test {

namespace {

std::unique_ptr<TWindowFolder> gTemp;

// Drags urls from another program over the tree to at and releases them there, offering a copy
// or a move as file managers do. Whether the tree took the drag.
bool DropUrls(TMainForm& form, const QList<QUrl>& urls, const QPoint& at)
{
    QMimeData data;
    data.setUrls(urls);
    QWidget* viewport = form.TreeView->viewport();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    // A refused enter means the drop is never sent.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    // The adding runs once the drop has been answered.
    QCoreApplication::processEvents();
    // Only a copy counts as taken; a drop accepted as a move returns false.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

QStringList Names(const TMainForm& form, const TTreeNode* parent)
{
    QStringList names;
    // Children in row order; a null parent lists the top level.
    for (int row = 0; row < form.Container.Tree.ChildCount(parent); ++row)
        names << QString::fromStdString(form.Container.Tree.Child(parent, row)->Text());
    return names;
}

}  // namespace

void DropFilesTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void DropFilesTest::cleanup()
{
    gTemp.reset();
}

void DropFilesTest::Drops_data()
{
    QTest::addColumn<QString>("over");  // the item under the mouse; empty: free space
    QTest::addColumn<bool>("web");      // the URLs are not local files
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("rearranging");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("docs");      // Docs afterwards
    QTest::addColumn<QStringList>("topLevel");  // afterwards
    const QStringList docs {"a.txt"};
    const QStringList topLevel {"Docs", "top.txt"};
    // The two files hold 10 and 5000 bytes: 5010 / 1024 = 4.892..., shown as 4.89KB.
    const QString added = "2 of 2 files added. Total size: 4.89KB";
    QTest::newRow("into the folder under the mouse") << "Docs" << false << false << false << true << added
                                                     << QStringList {"a.txt", "one.txt", "two.txt"} << topLevel;
    QTest::newRow("free space is the top level") << "" << false << false << false << true << added << docs
                                                 << QStringList {"Docs", "top.txt", "one.txt", "two.txt"};
    // Dropping onto a file is taken but adds nothing; a locked catalogue also takes the drop and
    // only reports the lock.
    QTest::newRow("onto a file") << "top.txt" << false << false << false << true << "No files added." << docs
                                 << topLevel;
    QTest::newRow("locked") << "Docs" << false << true << false << true << "Pyxa is locked, cannot continue." << docs
                            << topLevel;
    // In rearrangement mode, and for URLs that are not local files, the drop is not taken and the
    // status stays empty.
    QTest::newRow("rearrangement mode") << "Docs" << false << false << true << false << "" << docs << topLevel;
    QTest::newRow("web addresses") << "Docs" << true << false << false << false << "" << docs << topLevel;
}

void DropFilesTest::Drops()
{
    QFETCH(QString, over);
    QFETCH(bool, web);
    QFETCH(bool, locked);
    QFETCH(bool, rearranging);
    QFETCH(bool, taken);
    QFETCH(QString, status);
    QFETCH(QStringList, docs);
    QFETCH(QStringList, topLevel);

    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    TTreeNode* folder = AddNode(form, nullptr, "Docs", true);
    AddNode(form, folder, "a.txt", false, 10);
    TTreeNode* file = AddNode(form, nullptr, "top.txt", false, 50);
    // Cleared after the fixture nodes are added, so only the drop can set the modified flag.
    form.Container.SetModified(false, false);
    form.AllowRearrangBt->setChecked(rearranging);
    // The check state is set and the handler is called directly, so the mode matches the row
    // without toggling it.
    form.AllowRearrangBtClick();
    form.Container.SetLocked(locked);
    form.StatusPanel3->clear();

    // Null stands for free space, which is the top level; Child and ChildCount take null as the
    // root.
    const TTreeNode* target = over == "Docs" ? folder : over == "top.txt" ? file : nullptr;
    const QPoint at = target ? form.TreeView->visualRect(form.Model->IndexOf(target)).center()
                             : QPoint(5, form.TreeView->viewport()->height() - 5);
    const QString one = gTemp->WriteFile("one.txt", "first file");
    const QString two = gTemp->WriteFile("two.txt", QByteArray(5000, 'x'));
    const QList<QUrl> urls = web ? QList<QUrl> {QUrl("https://example.org/one.txt")}
                                 : QList<QUrl> {QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)};

    QCOMPARE(DropUrls(form, urls, at), taken);
    QCOMPARE(form.StatusPanel3->text(), status);
    QCOMPARE(Names(form, folder), docs);
    QCOMPARE(Names(form, nullptr), topLevel);
    // Only a successful add changes the tree, the modified flag and the selection.
    const bool added = status == "2 of 2 files added. Total size: 4.89KB";
    QCOMPARE(form.Container.Modified(), added);
    if (added) {
        // The last child of the target is the newest file, two.txt, which becomes both selected
        // and current.
        const TTreeNode* last = form.Container.Tree.Child(target, form.Container.Tree.ChildCount(target) - 1);
        QCOMPARE(form.Container.SelectedItem(), last);
        QCOMPARE(form.TreeView->currentIndex(), form.Model->IndexOf(last));
    }
    // Docs is expanded only when the files went into it.
    QCOMPARE(form.TreeView->isExpanded(form.Model->IndexOf(folder)), added && target == folder);
}

void DropFilesTest::OneContainerOnAnEmptyWindowOpensIt()
{
    const QString container = gTemp->Path("packed.pyxa");
    {
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        Start(form);
        AddTwoFiles(form, dialogs, *gTemp);
        // The save answer has no extension; the container is then expected at packed.pyxa.
        dialogs.SaveAnswers.push_back(gTemp->Path("packed"));
        form.SaveBtClick();
        QCoreApplication::processEvents();
        QVERIFY(form.close());
    }
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    // The window is empty, so (5, 5) is free space.
    QVERIFY(DropUrls(form, {QUrl::fromLocalFile(container)}, QPoint(5, 5)));
    QCoreApplication::processEvents();
    QCOMPARE(Names(form, nullptr), QStringList({"one.txt", "two.txt"}));
    QCOMPARE(QString::fromStdString(form.Container.FileName().string()), container);
    // Opening a container leaves the catalogue unmodified, unlike adding files.
    QVERIFY2(!form.Container.Modified(), "opened, not added");
}

}  // namespace pyxa::test
