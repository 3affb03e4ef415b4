/*
 * Checks TCatalogueModel against a small TCatalogue built by Fill. QAbstractItemModelTester checks
 * the model's signals and structure through each change. The tests follow rows, parents and
 * persistent indexes through inserting, sorting, deleting and clearing. A separate test reads the
 * colour and font roles that an item's record decides.
 */
#include "CatalogueModelTest.h"

#include "CatalogueModel.h"
#include "FileIcons.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFont>
#include <QTest>

namespace pyxa::test {

namespace {

std::unique_ptr<TItemInfo> Item(const std::string& name, bool folder)
{
    // A bare record with only a name and the folder flag set.
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = folder;
    return item;
}

// docs/ (a.txt, sub/ (b.txt)), c.txt
void Fill(TCatalogue& tree)
{
    TTreeNode* docs = tree.Add(nullptr, Item("docs", true));
    tree.Add(docs, Item("a.txt", false));
    TTreeNode* sub = tree.Add(docs, Item("sub", true));
    tree.Add(sub, Item("b.txt", false));
    tree.Add(nullptr, Item("c.txt", false));
}

// The filled catalogue under a model that the model tester watches through every change.
struct TTestedModel {
    // The constructor body runs after every member, the tester included, is built, so the tester
    // also watches the Adds made by Fill.
    TTestedModel() { Fill(tree); }
    TCatalogue tree;
    TFileIcons icons;
    // Members are initialised in declaration order, so tree and icons exist before the model that
    // refers to them, and the model exists before its tester.
    TCatalogueModel model {tree, icons};
    QAbstractItemModelTester tester {&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

}  // namespace

void CatalogueModelTest::PassesTheModelTester()
{
    TTestedModel tested;
    TCatalogue& tree = tested.tree;
    TCatalogueModel& model = tested.model;
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex docs = model.index(0, 0);
    QCOMPARE(model.rowCount(docs), 2);
    // Row 1 under docs is sub, because a.txt was added first at row 0.
    const QModelIndex sub = model.index(1, 0, docs);
    QCOMPARE(sub.data().toString(), QString("sub"));
    const QModelIndex b = model.index(0, 0, sub);
    QCOMPARE(model.parent(b), sub);
    // NodeOf and IndexOf must round-trip to the same index.
    QCOMPARE(model.IndexOf(model.NodeOf(b)), b);
    // The top level holds only docs and c.txt, so row 2 does not exist.
    QVERIFY(!model.index(2, 0).isValid());
    // Deleting docs takes its whole branch with it, leaving c.txt alone at the top level.
    tree.Delete(model.NodeOf(docs));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QString("c.txt"));
}

void CatalogueModelTest::FollowsEveryChangeOfTheTree()
{
    TTestedModel tested;
    TCatalogue& tree = tested.tree;
    TCatalogueModel& model = tested.model;
    const QPersistentModelIndex docs = model.index(0, 0);
    const QPersistentModelIndex b = model.index(0, 0, model.index(1, 0, docs));
    // Inserting at row 0 of the top level pushes docs to row 1, and the persistent index follows
    // it.
    tree.Insert(nullptr, 0, Item("a.txt", false));
    QCOMPARE(docs.row(), 1);
    // A descending sort of the top-level names a.txt, docs and c.txt gives docs, c.txt, a.txt;
    // a.txt therefore lands at row 2 and docs at row 0.
    tree.SortChildren(nullptr, [](const TTreeNode& x, const TTreeNode& y) { return x.Text() > y.Text(); });
    QCOMPARE(model.index(2, 0).data().toString(), QString("a.txt"));
    QCOMPARE(docs.row(), 0);
    QCOMPARE(docs.data().toString(), QString("docs"));
    QCOMPARE(b.data().toString(), QString("b.txt"));
    // Row 1 under docs is sub; deleting it removes b.txt too and leaves docs with only a.txt.
    tree.Delete(model.NodeOf(model.index(1, 0, docs)));
    QVERIFY2(!b.isValid(), "an index into a deleted branch goes with it");
    QCOMPARE(model.rowCount(docs), 1);
    // After Clear the top level is empty, and the persistent index into it is no longer valid.
    tree.Clear();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!docs.isValid());
}

void CatalogueModelTest::DrawsItemsAsTheirRecordsSay()
{
    TCatalogue tree;
    TFileIcons icons;
    TCatalogueModel model(tree, icons);
    TTreeNode* node = tree.Add(nullptr, Item("secret.txt", false));
    // The value's low byte is red, so the model must report QColor(0x10, 0x20, 0x30).
    node->Item().Color = 0x00302010;  // blue 0x30, green 0x20, red 0x10
    node->Item().Encrypted = true;
    node->Item().Comments = "note";
    tree.Add(nullptr, Item("plain.txt", false));

    const QModelIndex marked = model.index(0, 0);
    QCOMPARE(marked.data(Qt::ForegroundRole).value<QColor>(), QColor(0x10, 0x20, 0x30));
    QCOMPARE(marked.data(Qt::BackgroundRole).value<QColor>(), QColor(0xF8, 0xF9, 0xFC));
    const QFont markedFont = marked.data(Qt::FontRole).value<QFont>();
    QVERIFY(markedFont.italic());
    QVERIFY(markedFont.bold());
    // The second item sets neither Encrypted nor Comments, and its font is neither italic nor
    // bold.
    const QFont plainFont = model.index(1, 0).data(Qt::FontRole).value<QFont>();
    QVERIFY(!plainFont.italic());
    QVERIFY(!plainFont.bold());
}

}  // namespace pyxa::test
