#include "MainEditingTest.h"

#include "FindForm.h"
#include "LogForm.h"
#include "WindowFixture.h"

#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace pyxa::test {

namespace {

std::unique_ptr<TWindowFolder> gTemp;

// A started window holding Docs/ (a.txt, Old/ (b.txt)), Photos/ (c.jpg, A.TXT), top.txt, with
// nothing changed yet.
struct TEditedCatalogue {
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
        for (TTreeNode* node : Form.Container.Tree.Nodes())
            if (FullPath(node) == path)
                return node;
        return nullptr;
    }
    QModelIndex Index(const QString& path) const { return Form.Model->IndexOf(Node(path)); }
    // The last entry of the event log: comment and file text.
    QStringList LastLog() const
    {
        Form.LogForm->TimerTimer();
        const QTreeWidget* list = Form.LogForm->ListView;
        if (list->topLevelItemCount() == 0)
            return {};
        const QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        return {last->text(1), last->text(2)};
    }

    TScriptedDialogs Dialogs;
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

void MainEditingTest::ExpandingRestrictedFolder_data()
{
    QTest::addColumn<QString>("automatic");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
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
    const bool asked = automatic != "pw";
    if (asked)
        catalogue.Dialogs.PasswordAnswers.push_back({answered, typed.toStdString(), false});
    const bool wrong = answered && !opens;
    if (wrong)
        catalogue.Dialogs.BoxAnswers.push_back(mrOK);
    bool hidden = false;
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
    if (asked)
        catalogue.Dialogs.PasswordAnswers.push_back({false, {}, false});
    form.TreeView->expand(docs);
    QCOMPARE(catalogue.Dialogs.PasswordRequests.size(), size_t(asked ? 2 : 0));
    QCOMPARE(form.TreeView->isExpanded(docs), !asked);
}

}  // namespace pyxa::test
