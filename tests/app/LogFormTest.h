#pragma once
// The log window: timed entries, warning boxes, showing on errors and placement.

#include <QObject>

namespace pyxa::test {

class LogFormTest : public QObject {
    Q_OBJECT
private slots:
    void EntriesWaitForTheTimer();
    void OneWarningBoxPerTick();
    void ErrorsShowTheHiddenWindow();
    void ClearingKeepsQueuedEntries();
    void OpensCentredOnTheMainWindowsScreen();
};

}  // namespace pyxa::test
