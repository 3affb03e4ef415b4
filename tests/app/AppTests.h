/*
 * Each class groups private slots that QtTest runs as test functions, in declaration order. A slot
 * named with _data fills the data table for the slot of the same name without the suffix, which
 * then runs once per row. Slots named init and cleanup run before and after every test function of
 * their class.
 */
#pragma once
// The window's test classes, run one after the other by the test main.

#include <QObject>

namespace pyxa::test {

class TaskMessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    // Supplies the rows for IconCodes, which runs once for each of them.
    void IconCodes_data();
    void IconCodes();
    void ButtonBitsAndResults();
    void TextsAreCapped();
};

class CatalogueModelTest : public QObject {
    Q_OBJECT
private slots:
    void PassesTheModelTester();
    void FollowsEveryChangeOfTheTree();
    void DrawsItemsAsTheirRecordsSay();
};

class LogFormTest : public QObject {
    Q_OBJECT
private slots:
    void EntriesWaitForTheTimer();
    void OneWarningBoxPerTick();
    void ErrorsShowTheHiddenWindow();
    void ClearingKeepsQueuedEntries();
    void OpensCentredOnTheMainWindowsScreen();
};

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

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    // In this class, init and cleanup run around each of the test functions listed below.
    void init();
    void cleanup();
    void AddedFilesSurviveSaveAndReopen();
    // Row tables for CloseQuestion and OpenQuestion; each question test runs once per row.
    void CloseQuestion_data();
    void CloseQuestion();
    void OpenQuestion_data();
    void OpenQuestion();
    void LockTogglesTitleAndCommands();
    void WorkingFolderGoesAtExit();
    // The rows for CommandLineOpensOnlyPyxaFiles.
    void CommandLineOpensOnlyPyxaFiles_data();
    void CommandLineOpensOnlyPyxaFiles();
};

class CommandSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // The rows for ButtonsFollowSelectionAndLock.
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

class FileIconsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // The rows for ImagesOfItems; init and cleanup surround each row's run as well.
    void ImagesOfItems_data();
    void ImagesOfItems();
    void OneLookupPerExtension();
    void FailedLookupIsRetried();
    void ThemeOrOwnPictureIsNeverNull();
    void ChildrenResolveWhenTheirFolderOpens();
};

class ConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void FirstRunWritesTheDefaults();
    // The rows for TempDirModeChoosesTheWorkingFolder.
    void TempDirModeChoosesTheWorkingFolder_data();
    void TempDirModeChoosesTheWorkingFolder();
    void RestoreOriginalDateReachesTheContainer();
    void OtherVersionIsReplacedKeepingTheSettings();
    void CloseBeforeStartupLeavesTheFileAlone();
};

}  // namespace pyxa::test
