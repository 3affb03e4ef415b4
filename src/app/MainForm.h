#pragma once
// The main window: the catalogue tree, the right-hand command column, the popups, the status bar
// and the wait panel, over one engine container.

#include "InstanceMutex.h"
#include "QtHost.h"
#include "commands/CommandState.h"
#include "model/Container.h"
#include "settings/Configuration.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QTimer;

namespace pyxa {

class CExec;
class cAppComm;
class TCatalogueModel;
class TCopyWatch;
class TCatalogueView;
enum class TShortcut : int;
class TCommentsForm;
class TDialogs;
class TDragFolders;
class TDragOffer;
class TFileIcons;
class TFindForm;
class TScrollLock;
class TLogForm;
class TStatusImagePanel;
class TWaitPanel;
enum class TButtonPicture;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    TMainForm(TDialogs& dialogs, QStringList arguments, QWidget* parent = nullptr);
    ~TMainForm() override;

    TDialogs& Dialogs;
    TQtHost Host;
    TContainer Container;
    TLogForm* LogForm = nullptr;
    // The tool windows while they are open.
    QPointer<TFindForm> FindForm;
    QPointer<TCommentsForm> CommentsForm;
    TCatalogueModel* Model = nullptr;
    TCatalogueView* TreeView = nullptr;

    QToolButton* CreateFolderBt = nullptr;
    QToolButton* AddFilesBt = nullptr;
    QToolButton* AddFoldersBt = nullptr;
    QToolButton* GetBt = nullptr;
    QToolButton* DeleteBt = nullptr;
    QToolButton* EncryptBt = nullptr;
    QToolButton* ColorBt = nullptr;
    QToolButton* CommentsBt = nullptr;
    QToolButton* AllowRearrangBt = nullptr;
    QToolButton* OpenBt = nullptr;
    QToolButton* SaveBt = nullptr;
    QToolButton* OptionsBt = nullptr;
    QToolButton* AboutBt = nullptr;

    QMenu* FilePopup = nullptr;
    QAction* AddFiles2Bt = nullptr;
    QAction* AddFolders2Bt = nullptr;
    QAction* Get2Bt = nullptr;
    QAction* RenameBt = nullptr;
    QAction* Color2Bt = nullptr;
    QAction* Comments2Bt = nullptr;
    QAction* Delete2Bt = nullptr;
    QAction* EncryptionProtectionBt = nullptr;
    QAction* Setglobalpass2Bt = nullptr;
    QAction* Clearglobalpass2Bt = nullptr;
    QAction* EncryptFolder2Bt = nullptr;
    QAction* DecryptFolder2Bt = nullptr;
    QAction* EncryptItem2Bt = nullptr;
    QAction* DecryptItem2Bt = nullptr;
    QAction* RestrictFolder2Bt = nullptr;
    QAction* RemoveRestriction2Bt = nullptr;
    QAction* LockPyxa2Bt = nullptr;
    QAction* OptionsMenuBt = nullptr;
    QAction* SortABt = nullptr;
    QAction* SortBBt = nullptr;
    QAction* CollapseFoldBt = nullptr;
    QAction* FindItems2Bt = nullptr;
    QAction* ShowInfoBt = nullptr;
    QAction* Showallitems2Bt = nullptr;

    QMenu* OptionsPopup = nullptr;
    QAction* FindItemsBt = nullptr;
    QAction* OpenLogBt = nullptr;
    QAction* TestPyxaBt = nullptr;
    QAction* SaveAsBt = nullptr;
    QAction* RenamePyxaBt = nullptr;
    QAction* DeletePyxaBt = nullptr;
    QAction* WipePyxaBt = nullptr;
    QAction* WipeFileBt = nullptr;
    QAction* OpenNewPyxaBt1 = nullptr;
    QAction* InstallContextMenuBt = nullptr;
    QAction* InstallDesktopBt = nullptr;
    QAction* InstallStartMenuBt = nullptr;
    QAction* InstallSendToBt = nullptr;
    QAction* Showallitems1Bt = nullptr;

    QMenu* EncryptPopup = nullptr;
    QAction* SetglobalpassBt = nullptr;
    QAction* ClearglobalpassBt = nullptr;
    QAction* EncryptFolderBt = nullptr;
    QAction* DecryptFolderBt = nullptr;
    QAction* EncryptItemBt = nullptr;
    QAction* DecryptItemBt = nullptr;
    QAction* RestrictFolderBt = nullptr;
    QAction* RemoveRestrictionBt = nullptr;
    QAction* LockPyxaBt = nullptr;
    QAction* Showallitems3Bt = nullptr;

    TStatusImagePanel* StatusPanel1 = nullptr;
    TStatusImagePanel* StatusPanel2 = nullptr;
    QLabel* StatusPanel3 = nullptr;
    TWaitPanel* WaitPanel = nullptr;
    QLabel* LogoPanel = nullptr;
    QTimer* KeyTimer = nullptr;
    std::unique_ptr<TFileIcons> FileIcons;
    std::unique_ptr<TScrollLock> ScrollLock;
    // The items opened in place with their programs, and the watch on their copies.
    std::unique_ptr<CExec> Exec;
    TCopyWatch* CopyWatch = nullptr;
    // The server that takes requests from other processes, and the mark that this instance runs.
    std::unique_ptr<cAppComm> Channel;
    TInstanceMutex InstanceMutex;

    // State shown by the window.
    void SetStatusText(const QString& text);
    void SetBusy(bool busy, bool cancellable);
    bool Busy() const { return FBusy; }
    void UpdateCommandState(bool showSelectionText);
    // Runs a command of the surface; one the window cannot run yet does nothing.
    void RunCommand(TCommandId command);
    // The commands this window can run.
    TCommandSet AvailableCommands() const;
    TCommandState CurrentCommandState() const;
    void UpdateTitle();
    void UpdateStatusImages();
    int StatusImageIndex1() const;
    int StatusImageIndex2() const;
    void ModifiedChanged();
    void SelectedItemChanged();
    void LockChanged();
    void CatalogueClosed(bool fullReset);
    QString AskSaveTarget(const QString& proposedName);
    static QString StartingSaveFolder();

    // Commands.
    void OpenBtClick();
    void SaveBtClick();
    void SaveAsBtClick();
    void AddFilesBtClick();
    void AddFoldersBtClick();
    void GetBtClick();
    void TestPyxaBtClick();
    void ShowInfoBtClick();
    void SetglobalpassBtClick();
    void ClearglobalpassBtClick();
    void LockPyxaBtClick();
    void DeletePyxaBtClick();
    void WipePyxaBtClick();
    void WipeFileBtClick();
    void RenamePyxaBtClick();
    void CollapseFoldBtClick();
    void CreateFolderBtClick();
    void RenameBtClick();
    // The end of an in-place edit of node's name: the rename rule decides, and a refused name
    // opens the editor again.
    void TreeViewEdited(TTreeNode& node, const QString& text);
    void DeleteBtClick();
    void AllowRearrangBtClick();
    // The drag of rearrangement mode; points are in the tree's viewport.
    void TreeViewDragOver(const QPoint& at);
    void TreeViewDragDrop(const QPoint& at);
    void TreeViewEndDrag();
    // Files dragged in from other programs: over the tree (a point in its viewport), and dropped.
    void DropFileTargetDragOver(const QPoint& at);
    void DropFileTargetDrop(const QStringList& files);
    // A double click (or Enter) on the tree: a file opens in place with the desktop's program.
    void TreeViewDblClick();
    // A press of any mouse button at a point of the tree's viewport: the item under it is selected,
    // beside the items nothing is. True when the press is used up.
    bool TreeViewMouseDown(const QPoint& at);
    // Outside rearrangement mode the item is dragged out to other programs.
    void TreeViewDragOut(const QModelIndex& index);
    // A drop target asked for the data of a drag: its item is extracted into the drag's folder.
    void DropFileSourceDrop(TDragOffer& offer, const QPersistentModelIndex& item);
    // The drag loop ended with the action the target took; none when cancelled or refused.
    void DropFileSourceAfterDrop(const std::shared_ptr<TDragOffer>& offer, Qt::DropAction result);
    void SortABtClick();
    void SortBBtClick();
    void ColorBtClick();
    void RestrictFolderBtClick();
    void RemoveRestrictionBtClick();
    void CommentsBtClick();
    void FindItemsBtClick();
    void OpenNewPyxaBt1Click();
    // The check items of the desktop integration: each reads the mark its click has just set.
    void InstallContextMenuBtClick();
    void InstallShortcutClick(QAction* item, TShortcut shortcut);
    void OpenLogBtClick();
    void AboutBtClick();
    void WaitPanelMouseDown();
    void LogoImageMouseDown();
    void Showallitems1BtClick();
    bool ShowAll() const { return FShowAll; }
    void KeyTimerTimer();
    // Gives the not yet resolved children of the node (the top level for none) their images.
    void UpdateChildIcons(TTreeNode* node);
    // Runs engine work; the view follows the tree as it changes and gets its expansion and selection back afterwards.
    void RunEngine(const std::function<void()>& work);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateTree(QWidget* parent);
    QWidget* CreateRightPanel(QWidget* parent);
    QToolButton* AddSpeedButton(QWidget* panel, const char* name, const QString& hint, TButtonPicture picture);
    void CreatePopups();
    void CreateStatusBar();

    void Startup();
    void ReadSettings();
    void SaveSettings();
    void LoadContainerMessage();
    void SaveFileMessage(qintptr wParam, qintptr lParam);
    int AskToSaveChanges();
    void CloseMainWindow();
    void EditNodeMessage(TTreeNode* node);
    // Queues the rename of an ended edit, so that its questions come after the editor has closed.
    void NameEdited(TTreeNode* node, const QString& text);
    void OpenChannel();
    void CloseChannel();
    void ChannelDataReceived(uint32_t size);
    void ChannelRequestMessage();
    // Before another container replaces the catalogue: asks for changed copies and unsaved changes
    // (saving on Yes); false when the catalogue is to stay.
    bool MayReplaceCatalogue();
    void LaunchCopy(int id);
    void ExecDoneMessage(qintptr wParam, qintptr lParam);
    void CopySettled(int id);
    // Before the catalogue goes: asks for every changed copy; false when the user cancelled.
    bool AskPendingCopies();
    // Runs the engine's look at copies, one question at a time, then drops the watches of copies gone.
    void AskAboutCopy(const std::function<void()>& review);
    // Rearrangement mode off, as a click on the raised button.
    void LeaveRearrangement();

    void RestoreView();
    // Runs view changes that the tree's handlers must not take for the user's.
    void HoldView(const std::function<void()>& change);
    void TreeViewChange();
    void TreeViewExpanded(const QModelIndex& index);
    // A closed restricted folder the view began to open: hidden again until its password is given.
    bool TreeViewExpanding(const QModelIndex& index, TTreeNode& node);
    void TreeViewCollapsed(const QModelIndex& index);
    bool TreeViewKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Enter: a folder opens or closes, a file opens in place.
    void ActivateCurrentNode();
    void ShowPopup(QMenu* popup, QToolButton* button);
    void CreateFilePopup();
    void CreateOptionsPopup();
    void CreateEncryptPopup();
    // at: in the tree's viewport, where the mouse or the menu key asked for the menu.
    void FilePopupPopup(const QPoint& at);
    // Ties every control to its command and every command to its handler.
    void BindCommands();
    void Bind(QAction* action, TCommandId command);
    void Bind(QToolButton* button, TCommandId command);
    // Gives every bound control the state the engine computes; nothing is read back from a control.
    void ApplyCommandState();
    // The integration's check marks show what is on disk at every opening of the options menu.
    void UpdateIntegrationChecks();
    void RefreshTree();
    void CenterWaitPanel();
    void PlaceLogoPanel();

    std::map<TCommandId, std::function<void()>> FCommandHandlers;
    std::vector<std::pair<QAction*, TCommandId>> FBoundActions;
    std::vector<std::pair<QToolButton*, TCommandId>> FBoundButtons;
    QStringList FArguments;
    // Empty until start-up found the application data folder; nothing is written then.
    std::filesystem::path FConfigurationFile;
    TConfiguration FConfiguration;
    QString FLastSaveName;
    // Where the save dialog starts while it holds no name of its own; the desktop when empty.
    QString FSaveFolder;
    // Where files dragged in from outside go: the node under the mouse (invalid: the top level).
    // An index, so that a node removed meanwhile is never reached.
    QPersistentModelIndex FTempSelNode;
    std::unique_ptr<TDragFolders> FDragFolders;
    bool FInitialized = false;
    bool FBusy = false;
    bool FBusyCursor = false;
    bool FCloseConfirmed = false;
    bool FShowAll = false;
    bool FExecAsking = false;
    // Since when each opened item's program runs.
    std::map<int, QElapsedTimer> FExecClocks;
    // Request texts received and not yet carried out, oldest first.
    std::deque<std::string> FChannelRequests;
    int FEngineDepth = 0;
};

}  // namespace pyxa
