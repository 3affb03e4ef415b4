/*
 * Tests the log window through TScriptedDialogs, which records message boxes instead of showing
 * them and answers them from a queue. Display only queues an entry, and TimerTimer, called
 * directly instead of waiting out the 2500 ms interval, moves the queued entries into ListView.
 * Warning boxes are raised from the event loop, so each test processes events before it counts
 * Boxes.
 */
#include "LogFormTest.h"

#include "LogForm.h"
#include "ScriptedDialogs.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace pyxa::test {

void LogFormTest::EntriesWaitForTheTimer()
{
    TScriptedDialogs dialogs;
    TLogForm log(dialogs);
    QCOMPARE(log.Timer.interval(), 2500);
    QVERIFY(log.Timer.isActive());
    log.Display("first", "a.txt", 0, false, false);
    log.Display("second", "b.txt", 1, false, false);
    // An empty file text is accepted and still makes its own row.
    log.Display("third", "", 3, false, false);
    // Entries stay queued until the tick, and the status line shows that an update is pending.
    QCOMPARE(log.ListView->topLevelItemCount(), 0);
    QCOMPARE(log.StatusText->text(), QString("Updating, wait..."));
    log.TimerTimer();
    QCOMPARE(log.ListView->topLevelItemCount(), 3);
    QCOMPARE(log.ListView->topLevelItem(0)->text(1), QString("first"));
    QCOMPARE(log.ListView->topLevelItem(1)->text(2), QString("b.txt"));
    QCOMPARE(log.ListView->topLevelItem(2)->text(1), QString("third"));
    QVERIFY(log.StatusText->text().isEmpty());
    // Events are processed so that any box the tick posted would have been shown; none should be,
    // since no entry was flagged.
    QCoreApplication::processEvents();
    QVERIFY(dialogs.Boxes.empty());
}

void LogFormTest::OneWarningBoxPerTick()
{
    TScriptedDialogs dialogs;
    // Two answers are queued because two ticks each raise one box.
    dialogs.BoxAnswers = {mrOK, mrOK};
    TLogForm log(dialogs);
    log.Display("CRC error on file", "x", 3, true, false);
    log.Display("This folder has not been extracted", "y", 2, true, false);
    log.TimerTimer();
    QCOMPARE(log.ListView->topLevelItem(0)->foreground(1).color(), QColor(0xD0, 0x00, 0x00));
    QCoreApplication::processEvents();
    // Two flagged entries in the same tick give a single box, not one box per entry.
    QCOMPARE(dialogs.Boxes.size(), size_t(1));
    QCOMPARE(dialogs.Boxes[0].Instruction, QString("WARNING: There are important issues"));
    QCOMPARE(dialogs.Boxes[0].Icon, 81);
    QCOMPARE(dialogs.Boxes[0].Buttons, 4);
    log.Display("CRC error on file", "z", 3, true, false);
    log.TimerTimer();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.Boxes.size(), size_t(2));
}

void LogFormTest::ErrorsShowTheHiddenWindow()
{
    TScriptedDialogs dialogs;
    TLogForm log(dialogs);
    log.Display("Operation completed", "", 1, false, false);
    QVERIFY(!log.isVisible());
    // The fifth argument brings the hidden window up at once, yet the entry still waits for the
    // tick like the others.
    log.Display("Cannot open file", "", 3, false, true);
    QVERIFY(log.isVisible());
    QCOMPARE(log.ListView->topLevelItemCount(), 0);
    log.close();
    QVERIFY(!log.isVisible());
    log.TimerTimer();
    log.show();
    // Both entries are listed, the quiet one and the error, because closing the window does not
    // drop the queue.
    QCOMPARE(log.ListView->topLevelItemCount(), 2);
    QVERIFY(log.ClearBt->isEnabled());
}

void LogFormTest::ClearingKeepsQueuedEntries()
{
    TScriptedDialogs dialogs;
    TLogForm log(dialogs);
    log.show();
    log.Display("one", "", 0, false, false);
    log.TimerTimer();
    log.Display("two", "", 0, false, false);
    // Clearing empties the list only; "two" was queued after the tick and is shown by the next
    // one.
    log.ClearBtClick();
    QCOMPARE(log.ListView->topLevelItemCount(), 0);
    QVERIFY(!log.ClearBt->isEnabled());
    log.TimerTimer();
    QCOMPARE(log.ListView->topLevelItemCount(), 1);
    QCOMPARE(log.ListView->topLevelItem(0)->text(1), QString("two"));
    QVERIFY(log.ClearBt->isEnabled());
}

void LogFormTest::OpensCentredOnTheMainWindowsScreen()
{
    TScriptedDialogs dialogs;
    QWidget main;
    main.setGeometry(10, 10, 300, 200);
    main.show();
    TLogForm log(dialogs, &main);
    log.ShowOrRaise();
    QCoreApplication::processEvents();
    const QRect screen = main.screen()->availableGeometry();
    QVERIFY2(screen.contains(log.frameGeometry()), "the whole window is on the screen");
    // Within the frame's own width: the frame is known only after the first showing.
    const QSize frame = log.frameGeometry().size() - log.size();
    // Only the frame size is learned once the window is shown, so the centres may differ by up to
    // the frame's width plus its height.
    QVERIFY((log.frameGeometry().center() - screen.center()).manhattanLength() <= frame.width() + frame.height());
}

}  // namespace pyxa::test
