#pragma once
// The password dialog: confirmation, focus, keys and the automatic password box.

#include <QObject>

namespace pyxa::test {

class PassFormTest : public QObject {
    Q_OBJECT
private slots:
    void MismatchKeepsTheDialogOpen();
    void EnterMovesTheFocusUntilBothAreFilled();
    void EscapeCancelsAndRequestsCancel();
    void ModeTwoConfirmsWithEnter();
    void AutomaticBoxFollowsTheExtractingFlag_data();
    void AutomaticBoxFollowsTheExtractingFlag();
};

}  // namespace pyxa::test
