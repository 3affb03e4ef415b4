/*
 * Drives TPassForm directly with keys, preparing it from a TPasswordRequest and then checking its
 * edits, focus, visibility, Result and Answer. In these tests mode 1 shows both edits and rejects
 * a mismatch, while mode 2 hides the second edit. With ShowAutomatic set, the automatic box
 * appears and starts checked as the extracting flag says. Only the Escape test passes a cancel
 * callback to the constructor.
 */
#include "PassFormTest.h"

#include "PassForm.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pyxa::test {

namespace {

TPasswordRequest Request(int mode, bool showAutomatic)
{
    TPasswordRequest request;
    request.Mode = mode;
    request.ShowAutomatic = showAutomatic;
    request.Label = "The file \"a.txt\" is encrypted...";
    return request;
}

}  // namespace

void PassFormTest::MismatchKeepsTheDialogOpen()
{
    TScriptedDialogs dialogs;
    TPassForm form(dialogs, {});
    form.Prepare(Request(1, false), false);
    form.show();
    QTest::keyClicks(form.Edit1, "secret");
    QTest::keyClicks(form.Edit2, "SECRET");
    // The button is enabled once both edits hold text, even if they differ. They are compared when
    // Enter is pressed.
    QVERIFY(form.ConfirmBt->isEnabled());
    // The mismatch box is answered with OK. The form then empties both edits and moves focus back
    // to the first.
    dialogs.BoxAnswers.push_back(mrOK);
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    QCOMPARE(dialogs.Boxes.size(), size_t(1));
    QCOMPARE(dialogs.Boxes[0].Instruction, QString("Password mismatch"));
    QCOMPARE(dialogs.Boxes[0].Icon, 107);
    QVERIFY(form.isVisible());
    QVERIFY(!form.Result);
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(form.Edit2->text().isEmpty());
    QCOMPARE(form.focusWidget(), form.Edit1);
}

void PassFormTest::EnterMovesTheFocusUntilBothAreFilled()
{
    TScriptedDialogs dialogs;
    TPassForm form(dialogs, {});
    form.Prepare(Request(1, false), false);
    form.show();
    QVERIFY(!form.AutomaticCheck->isVisible());
    QVERIFY(form.Edit2->isVisible());
    QTest::keyClicks(form.Edit1, "pw");
    QVERIFY(!form.ConfirmBt->isEnabled());
    // Enter while the second edit is empty moves focus to it instead of confirming.
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QVERIFY(form.isVisible());
    QCOMPARE(form.focusWidget(), form.Edit2);
    QTest::keyClicks(form.Edit2, "pw");
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    QVERIFY(!form.isVisible());
    QVERIFY(form.Result);
    QCOMPARE(form.Password, QString("pw"));
    // Confirming empties the edit, while Password keeps the text that was accepted.
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(form.Answer().Accepted);
}

void PassFormTest::EscapeCancelsAndRequestsCancel()
{
    TScriptedDialogs dialogs;
    bool cancelRequested = false;
    // The lambda records that the form asked for cancellation.
    TPassForm form(dialogs, [&] { cancelRequested = true; });
    form.Prepare(Request(2, true), false);
    form.show();
    QTest::keyClicks(form.Edit1, "typed");
    QTest::keyClick(form.Edit1, Qt::Key_Escape);
    QVERIFY(cancelRequested);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Result);
    QVERIFY(form.Password.isEmpty());
    QVERIFY(!form.Answer().Accepted);
}

void PassFormTest::ModeTwoConfirmsWithEnter()
{
    TScriptedDialogs dialogs;
    TPassForm form(dialogs, {});
    form.Prepare(Request(2, true), false);
    form.show();
    QVERIFY(!form.Edit2->isVisible());
    // Enter on an empty edit does nothing, and the dialog stays open.
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QVERIFY(form.isVisible());
    QTest::keyClicks(form.Edit1, "Key");
    form.AutomaticCheck->setChecked(true);
    // Key_Enter, the keypad key, confirms just as Return does.
    QTest::keyClick(form.Edit1, Qt::Key_Enter);
    QVERIFY(!form.isVisible());
    const TPasswordAnswer answer = form.Answer();
    QVERIFY(answer.Accepted);
    QCOMPARE(answer.Password, std::string("Key"));
    QVERIFY(answer.Automatic);
}

void PassFormTest::AutomaticBoxFollowsTheExtractingFlag_data()
{
    QTest::addColumn<bool>("extracting");
    QTest::newRow("extracting") << true;
    QTest::newRow("not extracting") << false;
}

void PassFormTest::AutomaticBoxFollowsTheExtractingFlag()
{
    QFETCH(bool, extracting);
    TScriptedDialogs dialogs;
    TPassForm form(dialogs, {});
    // With ShowAutomatic set, the box is visible in both rows, and its checked state starts as the
    // extracting flag.
    form.Prepare(Request(2, true), extracting);
    form.show();
    QVERIFY(form.AutomaticCheck->isVisible());
    QCOMPARE(form.AutomaticCheck->isChecked(), extracting);
}

}  // namespace pyxa::test
