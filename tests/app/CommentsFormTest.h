#pragma once
// The comments window: opening, editing, clearing and saving, the keys, and the read-only lock.

#include <QObject>

namespace pyxa::test {

class CommentsFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void LockShowsCommentsReadOnly();
    void LockWithoutCommentsOpensNothing();
    void ClearAndSaveRemovesTheComment();
    void SaveStoresTheTypedLines_data();
    void SaveStoresTheTypedLines();
    void CtrlSWithNothingChangedDoesNothing();
    void EscapeDropsTheEdit();
};

}  // namespace pyxa::test
