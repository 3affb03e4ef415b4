/*
 * Tests dragging catalogue items out of the tree. TDragCatalogue builds a started window holding a
 * folder, a plain file and an encrypted file, all added through the window's own add commands.
 * Some tests build the drag pieces directly: TDragFolders gives a TDragOffer with a folder of its
 * own, and TDragMimeData wraps it and runs the given extraction once data is requested, with the
 * test acting as the drop target. Other tests press and move the mouse on the tree so the view
 * starts a real drag. The last tests check which mouse presses change the selection.
 */
#include "DragOutTest.h"

#include "DragMimeData.h"
#include "WindowFixture.h"
#include "transfer/DragOut.h"

#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <filesystem>
#include <memory>

namespace pyxa::test {

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder for each test, created in init and released in cleanup.
std::unique_ptr<TWindowFolder> gTemp;

// Every entry below a folder as a relative path; folders end with "/".
QStringList Entries(const fs::path& folder)
{
    QStringList entries;
    std::error_code error;
    // The error_code overloads make a missing folder give an empty list; the walk stops at the
    // first error instead of throwing.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const QString name = QString::fromStdString(it->path().lexically_relative(folder).generic_string());
        entries << (it->is_directory() ? name + "/" : name);
    }
    // Sorted so comparisons do not depend on directory order; for the folder row this gives
    // "Docs/", "Docs/Sub/", "Docs/Sub/b.txt", "Docs/a.txt".
    entries.sort();
    return entries;
}

// The folders of the drags made so far.
QStringList DragFolders(const TMainForm& form)
{
    QStringList folders;
    // Each drag that kept data has its own subfolder here, so an empty list means no drag left
    // anything behind.
    for (const auto& entry : fs::directory_iterator(form.Container.WorkingFolder.DragFolder()))
        folders << QString::fromStdString(entry.path().filename().string());
    return folders;
}

// A started window holding Docs/ (a.txt, Sub/b.txt), one.txt, and secret.txt encrypted with a
// password nobody has given yet, all added by the window's own commands.
struct TDragCatalogue {
    TDragCatalogue()
    {
        Start(Form);
        QDir(gTemp->Path("")).mkpath("Docs/Sub");
        gTemp->WriteFile("Docs/a.txt", "alpha");
        gTemp->WriteFile("Docs/Sub/b.txt", "beta");
        // Consumed by AddFoldersBtClick: the scripted folder dialog answers with Docs.
        Dialogs.FolderAnswers.push_back(gTemp->Path("Docs"));
        Form.AddFoldersBtClick();
        Add("one.txt", "first file");
        // The global password is set only while secret.txt is added, so it is the only encrypted
        // item.
        Form.Container.SetGlobalPassword("pw");
        TTreeNode* secret = Add("secret.txt", "hidden");
        Form.Container.SetGlobalPassword({});
        // Clears the remembered password too, so extracting secret.txt has to ask for it.
        secret->Item().TmpPass.clear();
        // Each test starts with nothing selected and an empty status panel.
        Form.Container.SetSelectedItem(nullptr);
        Form.StatusPanel3->clear();
    }
    TTreeNode* Add(const QString& name, const QByteArray& content)
    {
        // Clears the selection so the file is added at the top level, not inside a selected item.
        Form.Container.SetSelectedItem(nullptr);
        Dialogs.OpenAnswers.push_back({gTemp->WriteFile(name, content)});
        Form.AddFilesBtClick();
        return Node(name);
    }
    TTreeNode* Node(const QString& name) const
    {
        // Returns the first node with that text, or null; every name in this catalogue is unique.
        for (TTreeNode* node : Form.Container.Tree.Nodes())
            if (QString::fromStdString(node->Text()) == name)
                return node;
        return nullptr;
    }
    QModelIndex Index(const QString& name) const { return Form.Model->IndexOf(Node(name)); }
    // A point on the item's name.
    QPoint OnName(const QString& name) const
    {
        const QRect rect = Form.TreeView->visualRect(Index(name));
        // Half the width of the size hint lands on the text itself, since a press to the right of
        // a name selects nothing (see MousePressSelects).
        return QPoint(rect.left() + Form.TreeView->sizeHintForIndex(Index(name)).width() / 2, rect.center().y());
    }
    // Presses the mouse on the item's name and moves it away, so that the tree starts a drag. The
    // offscreen platform has no other program to drop on: its drag ends at once, without a drop,
    // as one ended by Escape or refused by every target does.
    void Drag(const QString& name)
    {
        QWidget* viewport = Form.TreeView->viewport();
        const QPoint at = OnName(name);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // The first move arms the drag, one past the drag distance starts it.
        QTest::mouseMove(viewport, at + QPoint(1, 0));
        QTest::mouseMove(viewport, at + QPoint(QApplication::startDragDistance() + 10, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    // The data of the last drag, until Qt deletes it.
    QMimeData* DragData() const
    {
        // The drag is a child of the tree view; once Qt has deleted it, this returns null.
        QDrag* drag = Form.TreeView->findChild<QDrag*>();
        return drag ? drag->mimeData() : nullptr;
    }

    TScriptedDialogs Dialogs;
    // Declared after Dialogs, so the form is constructed after the dialogs it is given and
    // destroyed before them.
    TMainForm Form {Dialogs, {}};
};

}  // namespace

void DragOutTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void DragOutTest::cleanup()
{
    gTemp.reset();
}

void DragOutTest::DataIsExtractedOnTheFirstRequestOnly_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("deleted");            // before a target asks for the data
    QTest::addColumn<bool>("passwordCancelled");  // the prompt for the item's password
    QTest::addColumn<QStringList>("delivered");   // entries in the drag's folder afterwards
    QTest::addColumn<bool>("offered");
    // Rows: a file and a whole folder are delivered and offered; a cancelled password prompt or an
    // item deleted first delivers and offers nothing, yet extraction still runs once.
    QTest::newRow("file") << "one.txt" << false << false << QStringList {"one.txt"} << true;
    QTest::newRow("folder with its tree")
        << "Docs" << false << false << QStringList {"Docs/", "Docs/Sub/", "Docs/Sub/b.txt", "Docs/a.txt"} << true;
    QTest::newRow("encrypted, password prompt cancelled") << "secret.txt" << false << true << QStringList {} << false;
    QTest::newRow("item deleted before the drop") << "one.txt" << true << false << QStringList {} << false;
}

void DragOutTest::DataIsExtractedOnTheFirstRequestOnly()
{
    QFETCH(QString, item);
    QFETCH(bool, deleted);
    QFETCH(bool, passwordCancelled);
    QFETCH(QStringList, delivered);
    QFETCH(bool, offered);

    TDragCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TDragFolders folders(form.Container.WorkingFolder);
    // The offer is named after the item, and its folder starts empty.
    const std::shared_ptr<TDragOffer> offer = folders.Start(item.toStdString());
    QVERIFY(offer);
    int extractions = 0;
    // A persistent index follows its row; after the item is deleted it becomes invalid, and
    // nothing is delivered.
    const QPersistentModelIndex index = catalogue.Index(item);
    // Stands in for the window's drag handling: counts each request and runs the window's
    // drop-source handler on the offer.
    TDragMimeData data(offer, [&](TDragOffer& dragged) {
        ++extractions;
        form.DropFileSourceDrop(dragged, index);
    });

    // What a target looks at while the drag passes over it.
    QVERIFY(data.hasUrls());
    QVERIFY(data.hasText());
    QCOMPARE(data.formats(), QStringList({"text/uri-list", "text/plain"}));
    // Asking for formats and presence does not extract: the counter stays 0 and the folder stays
    // empty.
    QCOMPARE(extractions, 0);
    QVERIFY(Entries(offer->Folder()).isEmpty());

    // The item goes away after the drag started but before any target asks for data.
    if (deleted)
        form.Container.Tree.Delete(catalogue.Node(item));
    if (passwordCancelled)
        catalogue.Dialogs.PasswordAnswers.push_back({});
    // The first request for the URLs is what runs the extraction.
    const QList<QUrl> urls = data.urls();
    const QString path = QString::fromStdString((offer->Folder() / item.toStdString()).string());

    QCOMPARE(extractions, 1);
    QCOMPARE(Entries(offer->Folder()), delivered);
    QCOMPARE(urls, offered ? QList<QUrl> {QUrl::fromLocalFile(path)} : QList<QUrl> {});
    QCOMPARE(data.text(), offered ? path : QString());
    // The uri-list form is the encoded URL followed by CRLF, or empty when nothing was offered.
    QCOMPARE(data.data("text/uri-list"), offered ? QUrl::fromLocalFile(path).toEncoded() + "\r\n" : QByteArray());
    // Asking again for URLs, text and raw data extracted nothing more.
    QCOMPARE(extractions, 1);
    // Only the encrypted row asks for a password, and it asks exactly once.
    QCOMPARE(catalogue.Dialogs.PasswordRequests.size(), size_t(passwordCancelled ? 1 : 0));
    if (item == "one.txt" && offered) {
        QFile extracted(path);
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), QByteArray("first file"));
    }
    // The window is no longer busy afterwards, whether the extraction delivered, was cancelled, or
    // found no item.
    QVERIFY(!form.Busy());
}

// On X11 Qt deletes a drag once its target is done with it, which may be while a question of the
// extraction keeps the first request waiting.
void DragOutTest::TheDataMayGoWhileItsExtractionRuns()
{
    TDragCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TDragFolders folders(form.Container.WorkingFolder);
    const std::shared_ptr<TDragOffer> offer = folders.Start("one.txt");
    const QPersistentModelIndex index = catalogue.Index("one.txt");
    TDragMimeData* data = nullptr;
    // The pointer is captured by reference, so the callback deletes the object the test created
    // here, before it extracts.
    data = new TDragMimeData(offer, [&data, &form, index](TDragOffer& dragged) {
        delete data;
        form.DropFileSourceDrop(dragged, index);
    });

    // The request whose data object is deleted while it runs still returns the extracted file's
    // URL.
    const QList<QUrl> urls = data->urls();

    const fs::path extracted = offer->Folder() / "one.txt";
    QCOMPARE(urls, QList<QUrl> {QUrl::fromLocalFile(QString::fromStdString(extracted.string()))});
    QVERIFY(fs::is_regular_file(extracted));
}

void DragOutTest::ADragWithoutADropExtractsNothing()
{
    TDragCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    // A leftover progress text that the drag is expected to clear.
    form.StatusPanel3->setText("50% Extracting file \"a.txt\"");

    catalogue.Drag("Docs");

    QMimeData* data = catalogue.DragData();
    QVERIFY(data);
    QCOMPARE(data->formats(), QStringList({"text/uri-list", "text/plain"}));
    // Pressing on the name also selected Docs.
    QCOMPARE(form.Container.SelectedItem(), catalogue.Node("Docs"));
    // Nothing was extracted, nothing is left for anyone, and no progress stays in the status bar.
    QCOMPARE(DragFolders(form), QStringList());
    QCOMPARE(form.StatusPanel3->text(), QString());
    QVERIFY(data->urls().isEmpty());
    QCOMPARE(DragFolders(form), QStringList());
}

void DragOutTest::TheTreeRefusesItsOwnItemDraggedOut()
{
    TDragCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    TDragFolders folders(form.Container.WorkingFolder);
    const std::shared_ptr<TDragOffer> offer = folders.Start("one.txt");
    int extractions = 0;
    // Counts extractions, none of which are expected.
    TDragMimeData data(offer, [&](TDragOffer&) { ++extractions; });
    const int items = static_cast<int>(form.Container.Tree.Nodes().size());

    // Brought back over the folder Docs and let go there, offering a move as the drag does.
    const QPoint at = catalogue.OnName("Docs");
    QWidget* viewport = form.TreeView->viewport();
    // Enter and drop are sent straight to the viewport, offering a move as a drag from the tree
    // does.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QCoreApplication::processEvents();

    // The tree refuses both enter and drop for its own data, so nothing is extracted and nothing
    // is moved into Docs.
    QVERIFY(!enter.isAccepted());
    QVERIFY(!drop.isAccepted());
    QCOMPARE(extractions, 0);
    QCOMPARE(static_cast<int>(form.Container.Tree.Nodes().size()), items);
}

void DragOutTest::RearrangementModeOffersNothingOutside()
{
    TDragCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    // The click turns rearrangement mode on; a drag then carries no URLs and no text for other
    // programs.
    form.AllowRearrangBt->click();
    QVERIFY(form.TreeView->Rearranging());

    catalogue.Drag("one.txt");

    QMimeData* data = catalogue.DragData();
    QVERIFY(data);
    QVERIFY(!data->hasUrls());
    QVERIFY(!data->hasText());
}

void DragOutTest::MousePressSelects_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("selected");  // empty: nothing
    QTest::addColumn<bool>("docsOpen");     // afterwards; it starts open
    // Each of the three buttons selects an item when pressed on its name, and clears the selection
    // when pressed below the last item.
    for (const auto button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        const QByteArray name = button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
        QTest::newRow(name + " on a name") << "name of a.txt" << int(button) << "a.txt" << true;
        QTest::newRow(name + " below the last item") << "below" << int(button) << "" << true;
    }
    // Presses to the right of a name or in the indent select nothing; a press on the folder's
    // expand button also collapses Docs.
    QTest::newRow("right of a name") << "right of one.txt" << int(Qt::LeftButton) << "" << true;
    QTest::newRow("in the indent") << "indent of a.txt" << int(Qt::LeftButton) << "" << true;
    QTest::newRow("on a folder's button") << "button of Docs" << int(Qt::LeftButton) << "" << false;
}

void DragOutTest::MousePressSelects()
{
    QFETCH(QString, place);
    QFETCH(int, button);
    QFETCH(QString, selected);
    QFETCH(bool, docsOpen);

    TDragCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    // Docs is expanded so a.txt has a visible row.
    form.TreeView->expand(catalogue.Index("Docs"));
    // Selecting secret.txt first shows whether a press changed the selection. An empty expected
    // name gives a null node and an invalid index.
    SelectNode(form, catalogue.Node("secret.txt"));
    QCOMPARE(form.Container.SelectedItem(), catalogue.Node("secret.txt"));
    const QRect a = form.TreeView->visualRect(catalogue.Index("a.txt"));
    const QRect docs = form.TreeView->visualRect(catalogue.Index("Docs"));
    const QRect one = form.TreeView->visualRect(catalogue.Index("one.txt"));
    // visualRect starts right of the indentation, so a.left() - 2 lies in a.txt's indent, and half
    // an indentation left of Docs is its expand button.
    const QPoint at = place == "name of a.txt"      ? catalogue.OnName("a.txt")
                      : place == "below"            ? QPoint(5, form.TreeView->viewport()->height() - 5)
                      : place == "right of one.txt" ? QPoint(one.right() - 5, one.center().y())
                      : place == "indent of a.txt"
                          ? QPoint(a.left() - 2, a.center().y())
                          : QPoint(docs.left() - form.TreeView->indentation() / 2, docs.center().y());

    QTest::mouseClick(form.TreeView->viewport(), Qt::MouseButton(button), {}, at);

    QCOMPARE(form.Container.SelectedItem(), catalogue.Node(selected));
    QCOMPARE(form.TreeView->currentIndex(), catalogue.Index(selected));
    QCOMPARE(form.TreeView->isExpanded(catalogue.Index("Docs")), docsOpen);
}

void DragOutTest::APressWhileACommandHoldsTheSelectionChangesNothing()
{
    TDragCatalogue catalogue;
    TMainForm& form = catalogue.Form;
    SelectNode(form, catalogue.Node("one.txt"));
    // While CanSelect is false, neither a press on another name nor a press on free space changes
    // the selection or the current index.
    form.Container.CanSelect = false;

    for (const QPoint& at : {catalogue.OnName("secret.txt"), QPoint(5, form.TreeView->viewport()->height() - 5)})
        QTest::mouseClick(form.TreeView->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(form.Container.SelectedItem(), catalogue.Node("one.txt"));
    QCOMPARE(form.TreeView->currentIndex(), catalogue.Index("one.txt"));
}

}  // namespace pyxa::test
