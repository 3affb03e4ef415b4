/*
 * Builds the main window around the catalogue tree and routes its input. The constructor wires the
 * model, view, side buttons, status bar, log window, key timer and copy watch, and the first
 * showing posts WM_STARTUP so that start-up runs from the event loop. Private messages arriving
 * through event() are dispatched to the handlers for editing, opening, saving, channel requests
 * and finished engine work. An event filter on the tree, its viewport and the logo turns keys and
 * mouse presses into commands and keeps the wait and logo panels in place. Closing is refused
 * while busy and may turn into a save that closes afterwards.
 */
#include "MainForm.h"

#include "AppCommUnit.h"
#include "CatalogueModel.h"
#include "CatalogueView.h"
#include "CopyWatch.h"
#include "FileIcons.h"
#include "InterfaceFont.h"
#include "LogForm.h"
#include "Pictures.h"
#include "PrivateMessages.h"
#include "ScrollLock.h"
#include "StatusPanels.h"
#include "TreePictures.h"
#include "transfer/DragOut.h"
#include "transfer/ShellExec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace pyxa {

namespace {

const QSize kSmallestSize(320, 430);
// Hints stay up long enough to read the two-line ones.
constexpr int kHintDuration = 10000;

// The colours go on QToolTip's global palette, so they apply to every hint in the application, not
// only this window's.
void ApplyHintColours()
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(0xE4, 0xE7, 0xED));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}

// The Scroll Lock light can be driven only through the X server the window itself uses.
std::unique_ptr<TScrollLock> NewScrollLock()
{
    // DISPLAY names the X server; when it is empty or the platform is not xcb (such as Wayland),
    // TScrollLock gets a null display.
    const QByteArray display = qgetenv("DISPLAY");
    const bool x11 = QGuiApplication::platformName() == "xcb" && !display.isEmpty();
    return std::make_unique<TScrollLock>(x11 ? display.constData() : nullptr);
}

}  // namespace

// FDragFolders is given Container's working folder, and Container is built from Host, so those
// must already exist when it is made.
TMainForm::TMainForm(TDialogs& dialogs, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), Dialogs(dialogs), Host(*this), Container(Host), FileIcons(std::make_unique<TFileIcons>()),
      FArguments(std::move(arguments)), FDragFolders(std::make_unique<TDragFolders>(Container.WorkingFolder))
{
    setObjectName("MainForm");
    setFont(InterfaceFont());
    ApplyHintColours();
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // CreateTree must run first: the layout adds TreeView and the wait and logo panels are
    // children of it.
    CreateTree(central);
    layout->addWidget(TreeView, 1);
    layout->addWidget(CreateRightPanel(central));
    setCentralWidget(central);
    CreatePopups();
    CreateStatusBar();
    // The log's parent is this window, and the log uses it to find the screen it centres on.
    LogForm = new TLogForm(Dialogs, this);
    // Opens roomier than its smallest useful size, which stays the minimum.
    setMinimumSize(kSmallestSize);
    resize(560, 480);
    KeyTimer = new QTimer(this);
    // KeyTimer is only configured here; nothing in this constructor starts it.
    KeyTimer->setInterval(500);
    connect(KeyTimer, &QTimer::timeout, this, &TMainForm::KeyTimerTimer);
    ScrollLock = NewScrollLock();
    Exec = std::make_unique<CExec>(Container);
    CopyWatch = new TCopyWatch(this);
    // Queued, so CopySettled runs from the event loop rather than inside whatever emitted Settled.
    connect(CopyWatch, &TCopyWatch::Settled, this, &TMainForm::CopySettled, Qt::QueuedConnection);
    UpdateTitle();
    UpdateStatusImages();
    UpdateCommandState(false);
    // A window started for one file goes straight to its catalogue.
    LogoPanel->setVisible(FArguments.size() != 1);
}

TMainForm::~TMainForm()
{
    // The model observes the catalogue, which goes first.
    TreeView->setModel(nullptr);
    // The view is detached first, so it never holds a pointer to the deleted model.
    delete Model;
    // Copies still open go before their folder, wiped where their items are encrypted.
    Exec.reset();
    // The working folder is removed last, after Exec has let go of the copies inside it.
    Container.WorkingFolder.Remove();
}

void TMainForm::CreateTree(QWidget* parent)
{
    // The model reads Container.Tree and FileIcons, both built in the constructor's initialiser
    // list before this call.
    Model = new TCatalogueModel(Container.Tree, *FileIcons, this);
    TreeView = new TCatalogueView(parent);
    TreeView->setObjectName("TreeView");
    TreeView->setModel(Model);
    TreeView->setHeaderHidden(true);
    TreeView->setFrameShape(QFrame::NoFrame);
    TreeView->setIndentation(19);
    // A click on the selected item's name edits it in place; F2 comes through the key table.
    TreeView->setEditTriggers(QAbstractItemView::SelectedClicked);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeView->setStyleSheet("QTreeView { background: #F8F9FC; }");
    TreeView->setFont(PreferCalibri(TreeView->font()));
    // Keys arrive at the view, mouse presses and double clicks at its viewport; filtering both
    // sends all of them through eventFilter.
    TreeView->installEventFilter(this);
    TreeView->viewport()->installEventFilter(this);
    connect(TreeView->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMainForm::TreeViewChange);
    connect(TreeView, &QTreeView::expanded, this, &TMainForm::TreeViewExpanded);
    connect(TreeView, &QTreeView::collapsed, this, &TMainForm::TreeViewCollapsed);
    connect(TreeView, &QTreeView::doubleClicked, this, &TMainForm::TreeViewDblClick);
    connect(TreeView, &QTreeView::customContextMenuRequested, this, &TMainForm::FilePopupPopup);
    connect(TreeView, &TCatalogueView::DragOver, this, &TMainForm::TreeViewDragOver);
    connect(TreeView, &TCatalogueView::Dropped, this, &TMainForm::TreeViewDragDrop);
    connect(TreeView, &TCatalogueView::DragEnded, this, &TMainForm::TreeViewEndDrag);
    connect(TreeView, &TCatalogueView::FilesDragOver, this, &TMainForm::DropFileTargetDragOver);
    // Queued: the program the files came from is told the drop is done before they are added.
    connect(TreeView, &TCatalogueView::FilesDropped, this, &TMainForm::DropFileTargetDrop, Qt::QueuedConnection);
    connect(TreeView, &TCatalogueView::DragOut, this, &TMainForm::TreeViewDragOut);
    connect(Model, &TCatalogueModel::NameEdited, this, &TMainForm::NameEdited);
    // Both panels are children of TreeView, drawn over it and repositioned by eventFilter on each
    // resize.
    WaitPanel = new TWaitPanel(TreeView);
    connect(WaitPanel, &TWaitPanel::Clicked, this, &TMainForm::WaitPanelMouseDown);
    LogoPanel = new QLabel(TreeView);
    LogoPanel->setObjectName("LogoPanel");
    LogoPanel->setPixmap(LogoPicture());
    LogoPanel->setFixedSize(128, 128);
    LogoPanel->installEventFilter(this);
    // Faded, so that it stays in the background of the catalogue.
    auto* fade = new QGraphicsOpacityEffect(LogoPanel);
    fade->setOpacity(0.75);
    LogoPanel->setGraphicsEffect(fade);
}

QToolButton* TMainForm::AddSpeedButton(QWidget* panel, const char* name, const QString& hint, TButtonPicture picture)
{
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setToolTipDuration(kHintDuration);
    button->setIcon(ButtonIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    // 26 by 24 fits the 30-pixel panel less its 2-pixel margins on each side.
    button->setFixedSize(26, 24);
    button->setCursor(Qt::PointingHandCursor);
    panel->layout()->addWidget(button);
    return button;
}

QWidget* TMainForm::CreateRightPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName("RightPanel");
    panel->setFixedWidth(30);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 4, 2, 4);
    column->setSpacing(2);
    using P = TButtonPicture;
    CreateFolderBt = AddSpeedButton(panel, "CreateFolderBt", "Create new folder (key Ins)", P::CreateFolder);
    AddFilesBt = AddSpeedButton(panel, "AddFilesBt", "Add file/s (key Shift+Ins)", P::AddFiles);
    AddFoldersBt = AddSpeedButton(panel, "AddFoldersBt", "Add folders (key Ctrl+Ins)", P::AddFolders);
    GetBt = AddSpeedButton(panel, "GetBt", "Extract files and folders", P::Extract);
    DeleteBt = AddSpeedButton(panel, "DeleteBt", "Delete files and folders (key Del)", P::Delete);
    EncryptBt = AddSpeedButton(panel, "EncryptBt", "Encrypt or protect files and folders", P::Encrypt);
    ColorBt = AddSpeedButton(panel, "ColorBt", "Change color (key F6)", P::Colour);
    CommentsBt = AddSpeedButton(panel, "CommentsBt", "Comments (key F7)", P::Comments);
    AllowRearrangBt = AddSpeedButton(panel, "AllowRearrangBt",
                                     "Allow manual rearrangement (Drag And Drop) of files and folders.\n"
                                     "It will disable Drag And Drop from/to external sources.",
                                     P::Rearrange);
    // Checkable, so the rearrangement code can read the mode from isChecked.
    AllowRearrangBt->setCheckable(true);
    column->addSpacing(8);
    OpenBt = AddSpeedButton(panel, "OpenBt", "Load Pyxa file (key Ctrl+O)", P::Open);
    SaveBt = AddSpeedButton(panel, "SaveBt", "Save Pyxa file (key Ctrl+S)", P::Save);
    OptionsBt = AddSpeedButton(panel, "OptionsBt", "Additional options...", P::Options);
    // The stretch pushes About to the bottom of the column.
    column->addStretch(1);
    AboutBt = AddSpeedButton(panel, "AboutBt", "About...", P::About);
    // Encrypt and Options open their popup menus at their buttons.
    connect(EncryptBt, &QToolButton::clicked, this, [this] { ShowPopup(EncryptPopup, EncryptBt); });
    connect(OpenBt, &QToolButton::clicked, this, &TMainForm::OpenBtClick);
    connect(OptionsBt, &QToolButton::clicked, this, [this] { ShowPopup(OptionsPopup, OptionsBt); });
    connect(AboutBt, &QToolButton::clicked, this, &TMainForm::AboutBtClick);
    return panel;
}

void TMainForm::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    StatusPanel1 = new TStatusImagePanel(bar);
    StatusPanel2 = new TStatusImagePanel(bar);
    StatusPanel3 = new QLabel(bar);
    StatusPanel3->setObjectName("StatusPanel3");
    StatusPanel3->setMinimumWidth(40);
    bar->addWidget(StatusPanel1);
    bar->addWidget(StatusPanel2);
    // Stretch 1 lets the text panel take the width left over after the two image panels.
    bar->addWidget(StatusPanel3, 1);
}

bool TMainForm::event(QEvent* event)
{
    // Each private message listed here is handled and reported as taken; every other event goes to
    // QMainWindow.
    switch (PrivateMessageOf(event)) {
    case WM_STARTUP: Startup(); return true;
    case WM_EDITNODE:
        // For WM_EDITNODE the node pointer travels in WParam, as RenameBtClick and
        // CreateFolderBtClick post it.
        EditNodeMessage(reinterpret_cast<TTreeNode*>(static_cast<const TPrivateMessage*>(event)->WParam));
        return true;
    case WM_OPENFILE: LoadContainerMessage(); return true;
    case WM_CHANNELREQUEST: ChannelRequestMessage(); return true;
    case WM_EXECDONE: {
        const auto* message = static_cast<const TPrivateMessage*>(event);
        ExecDoneMessage(message->WParam, message->LParam);
        return true;
    }
    case WM_SAVEFILE: {
        const auto* message = static_cast<const TPrivateMessage*>(event);
        SaveFileMessage(message->WParam, message->LParam);
        return true;
    }
    default: return QMainWindow::event(event);
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Keys the label editor leaves, such as Enter, are not the tree's commands.
    if (watched == TreeView && event->type() == QEvent::KeyPress && !TreeView->Editing()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key the tree handles is consumed; any other goes on to the view's own handling.
        return TreeViewKeyDown(key->key(), key->modifiers()) || QMainWindow::eventFilter(watched, event);
    }
    // The panels over the tree keep their places as the tree changes size.
    if (watched == TreeView && event->type() == QEvent::Resize) {
        CenterWaitPanel();
        PlaceLogoPanel();
    }
    // A press on the logo is consumed, so it never reaches the tree under it.
    if (watched == LogoPanel && event->type() == QEvent::MouseButtonPress) {
        LogoImageMouseDown();
        return true;
    }
    // Beside every node a double click opens a container into an empty window.
    if (watched == TreeView->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        !TreeView->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
        TreeViewDblClick();
    // A true result from TreeViewMouseDown stops the press before the view selects anything.
    if (watched == TreeView->viewport() && event->type() == QEvent::MouseButtonPress)
        return TreeViewMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint()) ||
               QMainWindow::eventFilter(watched, event);
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::TreeViewKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    using C = TCommandId;
    // Only Shift, Ctrl and Alt are compared, so other flags do not block a match; e.g. Shift+Ins
    // on the keypad, which also carries the keypad flag, still adds files.
    const Qt::KeyboardModifiers wanted = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Keys run a button's command even while the button is disabled: each command checks for
    // itself. F2, F3, Ctrl+O and Ctrl+S act only while their control is enabled.
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        C Command;
        bool OnlyWhenEnabled;
    } keys[] = {
        {Qt::Key_Insert, Qt::NoModifier, C::CreateFolder, false},
        {Qt::Key_Insert, Qt::ShiftModifier, C::AddFiles, false},
        {Qt::Key_Insert, Qt::ControlModifier, C::AddFolders, false},
        {Qt::Key_S, Qt::ControlModifier, C::Save, true},
        {Qt::Key_Delete, Qt::NoModifier, C::Delete, false},
        {Qt::Key_F2, Qt::NoModifier, C::Rename, true},
        {Qt::Key_F3, Qt::NoModifier, C::Find, true},
        {Qt::Key_F6, Qt::NoModifier, C::Colour, false},
        {Qt::Key_F7, Qt::NoModifier, C::Comments, false},
    };
    // The first matching entry wins, and a matched key is consumed even when its command did not
    // run.
    for (const auto& entry : keys) {
        if (key != entry.Key || wanted != entry.Modifiers)
            continue;
        if (!entry.OnlyWhenEnabled || CurrentCommandState().Enabled(entry.Command))
            RunCommand(entry.Command);
        return true;
    }
    // Ctrl+O is not in the table, so it follows OpenBt's state directly.
    if (key == Qt::Key_O && wanted == Qt::ControlModifier && OpenBt->isEnabled())
        OpenBtClick();
    else if (key == Qt::Key_F5 && wanted == Qt::NoModifier)
        RefreshTree();
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && wanted == Qt::NoModifier)
        ActivateCurrentNode();
    else
        return false;
    return true;
}

void TMainForm::ActivateCurrentNode()
{
    // Enter on a folder opens or closes it; on a file it acts as a double click.
    const QModelIndex current = TreeView->currentIndex();
    const TTreeNode* node = Model->NodeOf(current);
    if (node && node->IsFolder())
        TreeView->setExpanded(current, !TreeView->isExpanded(current));
    else if (node)
        TreeViewDblClick();
}

void TMainForm::RefreshTree()
{
    // doItemsLayout lays the rows out again from the model, and update repaints the viewport.
    TreeView->doItemsLayout();
    TreeView->viewport()->update();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // WM_STARTUP is posted only on the first showing, so start-up runs after the window is on
    // screen; later showings skip it.
    if (FInitialized)
        return;
    FInitialized = true;
    PostPrivateMessage(this, WM_STARTUP);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing under a running operation would free the catalogue it works on.
    if (FBusy) {
        event->ignore();
        return;
    }
    // Pending copies are asked about before the save question; a refusal keeps the window open.
    if (!AskPendingCopies()) {
        event->ignore();
        return;
    }
    // FCloseConfirmed skips the question when a save or delete has already settled the close; an
    // empty tree counts as nothing to save.
    if (!FCloseConfirmed && Container.Modified() && !Container.Tree.Empty()) {
        const int answer = AskToSaveChanges();
        if (answer == mrCancel) {
            event->ignore();
            return;
        }
        // Yes becomes a posted save with wParam 1; SaveFileMessage then closes again, with
        // FCloseConfirmed set, once the save leaves nothing modified.
        if (answer == mrYes) {
            event->ignore();
            PostPrivateMessage(this, WM_SAVEFILE, 1, 0);
            return;
        }
    }
    CloseMainWindow();
    event->accept();
}

void TMainForm::PlaceLogoPanel()
{
    const QRect area = TreeView->contentsRect();
    // The logo sits in the bottom-right corner of the tree's contents, 4 pixels in; e.g. a 400 by
    // 300 area at 0,0 has right 399 and bottom 299, which puts the 128-pixel logo at (267, 167).
    LogoPanel->move(area.right() - LogoPanel->width() - 4, area.bottom() - LogoPanel->height() - 4);
}

void TMainForm::CenterWaitPanel()
{
    // Integer division centres the panel; a panel wider than the tree gets a negative x and
    // overhangs both sides equally.
    WaitPanel->move((TreeView->width() - WaitPanel->width()) / 2, (TreeView->height() - WaitPanel->height()) / 2);
}

}  // namespace pyxa
