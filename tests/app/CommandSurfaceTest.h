#pragma once
// Buttons, menus, keys and panels of the main window as selection, lock and work change.

#include <QObject>

namespace pyxa::test {

class CommandSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ButtonsFollowSelectionAndLock_data();
    void ButtonsFollowSelectionAndLock();
    void MenusKeepEveryCommandReachable();
    void TreeStaysVisibleBehindPasswordDialogs();
    void SelectionTextShowsSizeOrDate();
    void ShowAllRevealsDisabledItems();
    void ContextMenuMirrorsButtonsAndEncryptMenu();
    void ContextMenuClosesWhileBusy();
    void WaitPanelCancelsOnlyWhenCancellable();
    void KeysRunTheirCommands();
    void LogoHidesAtFirstSelection();
    void ScrollLockFollowsTheAutomaticPassword();
    void RenameCurrentFile();
    void CollapseFolderAndSubfolders();
};

}  // namespace pyxa::test
