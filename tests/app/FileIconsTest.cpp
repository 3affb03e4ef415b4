/*
 * Tests the image indices TFileIcons hands out and its cache of pictures per extension, using a
 * counting lookup in place of the real one. Index 3 is a closed folder and 5 the default file
 * image; Icon values 1 to 5 map to images 5 to 9, and the first extension picture gets 10. New
 * pictures wait in a cache list until TransferChache moves them in and raises Count. The window
 * test checks that folder pictures switch on expand and collapse, and that children get their
 * pictures only when their folder opens.
 */
#include "FileIconsTest.h"

#include "CatalogueModel.h"
#include "FileIcons.h"
#include "MainForm.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

#include <QPixmap>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace pyxa::test {

namespace {

std::unique_ptr<TWindowFolder> gTemp;

// A lookup that draws one plain colour per call and counts its calls by extension.
struct TCountingLookup {
    // Each requested extension, in call order, so both the number and the order of lookups can be
    // checked.
    QStringList Asked;
    bool Fail = false;
    QIcon operator()(const QString& extension)
    {
        Asked.append(extension);
        // A failing lookup returns a null icon.
        if (Fail)
            return {};
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
};

TItemInfo File(const std::string& name, int icon = 0)
{
    TItemInfo item;
    item.Name = name;
    item.Icon = icon;
    return item;
}

}  // namespace

void FileIconsTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void FileIconsTest::cleanup()
{
    gTemp.reset();
}

void FileIconsTest::ImagesOfItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("image");
    QTest::newRow("Icon 1 is the default file image") << "a.txt" << 1 << 5;
    QTest::newRow("Icon 2") << "a.txt" << 2 << 6;
    QTest::newRow("Icon 3 whatever the extension") << "a.exe" << 3 << 7;
    QTest::newRow("Icon 5") << "a.txt" << 5 << 9;
    QTest::newRow("Icon out of range") << "a.txt" << 6 << 5;
    QTest::newRow("negative Icon") << "a.txt" << -1 << 5;
    QTest::newRow("Icon 0 takes the type picture") << "a.txt" << 0 << 10;
}

void FileIconsTest::ImagesOfItems()
{
    QFETCH(QString, name);
    QFETCH(int, icon);
    QFETCH(int, image);
    TCountingLookup lookup;
    // std::ref makes the icons call this very object, so the test sees its counters instead of a
    // copy's.
    TFileIcons icons(std::ref(lookup));
    const TItemInfo item = File(name.toStdString(), icon);
    // For example, Icon 2 gives 6; 6 and -1 fall back to 5; 0 asks the lookup and gets the first
    // extension slot, 10.
    QCOMPARE(icons.GetFileImg(&item), image);
    QCOMPARE(icons.GetFolderImg(&item), 3);
    QCOMPARE(icons.GetFileImg(nullptr), 5);
    // The lookup runs only for Icon 0.
    QCOMPARE(lookup.Asked.size(), icon == 0 ? 1 : 0);
}

void FileIconsTest::OneLookupPerExtension()
{
    TCountingLookup lookup;
    TFileIcons icons(std::ref(lookup));
    const TItemInfo upper = File("a.TXT"), lower = File("b.txt"), bare = File("README"), archive = File("c.tar.gz");
    // Extensions are compared in lower case and only the last suffix counts: "a.TXT" asks for
    // ".txt", README for "", and c.tar.gz for ".gz".
    QCOMPARE(icons.GetFileImg(&upper), 10);
    // Waiting in the cache list, an extension already has its final index.
    QCOMPARE(icons.GetFileImg(&lower), 10);
    QCOMPARE(icons.GetFileImg(&bare), 11);
    // The two waiting pictures are not counted until the transfer, which raises Count from 10 to
    // 12.
    QCOMPARE(icons.Count(), 10);
    icons.TransferChache();
    QCOMPARE(icons.Count(), 12);
    QCOMPARE(icons.GetFileImg(&archive), 12);
    icons.TransferChache();
    // An extension already seen reuses index 10 without a new lookup.
    QCOMPARE(icons.GetFileImg(&lower), 10);
    QCOMPARE(lookup.Asked, QStringList({".txt", "", ".gz"}));
    QCOMPARE(icons.CachedExtensions(), QStringList({".txt", "", ".gz"}));
    QVERIFY(!icons.Icon(12).isNull());
    // An index past the end still yields a drawable icon.
    QVERIFY(!icons.Icon(99).isNull());
}

void FileIconsTest::FailedLookupIsRetried()
{
    TCountingLookup lookup;
    lookup.Fail = true;
    TFileIcons icons(std::ref(lookup));
    const TItemInfo item = File("a.odt");
    // A failed lookup gives image 1 and is not cached, so the next request asks again and then
    // gets 10.
    QCOMPARE(icons.GetFileImg(&item), 1);
    lookup.Fail = false;
    QCOMPARE(icons.GetFileImg(&item), 10);
    QCOMPARE(lookup.Asked.size(), 2);
}

void FileIconsTest::ThemeOrOwnPictureIsNeverNull()
{
    // Covers known, empty and unknown extensions.
    for (const QString extension : {".txt", ".exe", "", ".zzqq-unknown"})
        QVERIFY2(!ThemeTypeIcon(extension).pixmap(16, 16).isNull(), qPrintable(extension));
}

void FileIconsTest::ChildrenResolveWhenTheirFolderOpens()
{
    QDir(gTemp->Path("")).mkpath("docs");
    gTemp->WriteFile("docs/inner.txt", "1");
    gTemp->WriteFile("top.txt", "2");
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    dialogs.FolderAnswers.push_back(gTemp->Path("docs"));
    form.AddFoldersBtClick();
    // Clears the current item so top.txt is added at the top level, not inside docs.
    form.TreeView->setCurrentIndex({});
    dialogs.OpenAnswers.push_back({gTemp->Path("top.txt")});
    form.AddFilesBtClick();

    const QModelIndex docs = form.Model->index(0, 0);
    TTreeNode* folder = form.Model->NodeOf(docs);
    TTreeNode* top = form.Model->NodeOf(form.Model->index(1, 0));
    // A folder is added closed, and its child keeps image 0 until the folder opens.
    QVERIFY(!folder->Expanded);
    QCOMPARE(folder->ImageIndex, 3);
    QVERIFY(top->ImageIndex >= 10);
    QCOMPARE(folder->Child(0)->ImageIndex, 0);

    form.TreeView->expand(docs);
    QCOMPARE(folder->ImageIndex, 4);
    // The child has the same extension as top.txt, so it shares top.txt's picture and .txt is
    // cached only once.
    QCOMPARE(folder->Child(0)->ImageIndex, top->ImageIndex);
    QCOMPARE(form.FileIcons->CachedExtensions(), QStringList({".txt"}));
    form.TreeView->collapse(docs);
    QCOMPARE(folder->ImageIndex, 3);
    // Expanding everything reports the files as well; they keep their pictures.
    const int fileImage = top->ImageIndex;
    form.TreeView->expandAll();
    QCOMPARE(folder->ImageIndex, 4);
    QCOMPARE(top->ImageIndex, fileImage);
    QCOMPARE(folder->Child(0)->ImageIndex, fileImage);
}

}  // namespace pyxa::test
