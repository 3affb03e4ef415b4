/*
 * Builds and runs the event log window. Display only queues an entry with its time and may show
 * the window. The timer started in the constructor fires every kTimerInterval milliseconds, and
 * TimerTimer turns the whole queue into rows in one pass. When any entry in that pass was marked
 * as a popup, TimerTimer posts WM_LOGWARNING to the window, and event() answers with a single
 * warning box per pass rather than one per entry. Closing only hides the window, so its rows and
 * queue survive until Clear is pressed.
 */
#include "LogForm.h"

#include "Dialogs.h"
#include "Pictures.h"
#include "PrivateMessages.h"
#include "support/ProductTexts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pyxa {

namespace {

QTreeWidget* CreateListView(QWidget* parent)
{
    // AddRow fills columns 0 to 2 by index, so adding or reordering headers must be matched there.
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(3);
    list->setHeaderLabels({"Time", "Comment", "File"});
    // Wide enough for the row image and "hh:mm:ss" in the desktop font.
    list->setColumnWidth(0, 92);
    list->setColumnWidth(1, 160);
    list->setColumnWidth(2, 240);
    // A flat list: every row is top-level, so there is nothing to expand.
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header clicks do nothing and no sorting is set, so rows stay in the order AddRow appended
    // them and the last row is the newest, which ShowLastRow relies on.
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(true);
    list->setStyleSheet("QTreeView { background: #F8F9FC; gridline-color: #D8DCE4; }"
                        "QTreeView::item { border-bottom: 1px solid #E4E7ED; border-right: 1px solid #E4E7ED; }");
    return list;
}

}  // namespace

TLogForm::TLogForm(TDialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Tool), FDialogs(dialogs)
{
    setWindowTitle("Event log");
    setObjectName("LogForm");
    ListView = CreateListView(this);

    ClearBt = new QToolButton(this);
    ClearBt->setObjectName("ClearBt");
    ClearBt->setIcon(ButtonIcon(TButtonPicture::Delete));
    ClearBt->setAutoRaise(true);
    ClearBt->setToolTip("Clear log");
    // Disabled until ShowLastRow finds at least one row that can be cleared.
    ClearBt->setEnabled(false);
    connect(ClearBt, &QToolButton::clicked, this, &TLogForm::ClearBtClick);

    auto* statusBar = new QStatusBar(this);
    StatusText = new QLabel(statusBar);
    statusBar->addWidget(StatusText, 1);
    // The permanent widget sits at the right end of the status bar, beside the stretched text.
    statusBar->addPermanentWidget(ClearBt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListView, 1);
    layout->addWidget(statusBar);
    resize(500, 200);
    setMinimumHeight(150);

    // The timer runs for the window's whole life, visible or not; a tick with an empty queue
    // returns at once.
    Timer.setInterval(kTimerInterval);
    connect(&Timer, &QTimer::timeout, this, &TLogForm::TimerTimer);
    Timer.start();
}

void TLogForm::Display(const QString& text, const QString& fileName, int icon, bool popupMsg, bool showLog)
{
    // showLog only shows a hidden window; one that is already visible is not raised here.
    if (showLog && !isVisible())
        ShowOrRaise();
    // The wait text is set once per batch, on its first entry; TimerTimer clears it when it
    // empties the queue.
    if (FTextList.empty())
        StatusText->setText("Updating, wait...");
    FTextList.push_back({QDateTime::currentDateTime(), text, fileName, icon, popupMsg});
}

void TLogForm::TimerTimer()
{
    if (FTextList.empty())
        return;
    // important becomes true if any entry in the batch has Popup set, e.g. three entries with only
    // the second marked still give one warning.
    bool important = false;
    for (const TLogData& entry : FTextList) {
        AddRow(entry);
        important = important || entry.Popup;
    }
    // Emptying the queue here means the next Display finds it empty and sets the wait text again.
    FTextList.clear();
    StatusText->clear();
    // A hidden window skips scrolling; showEvent calls ShowLastRow when it appears, and that is
    // also when Clear becomes enabled.
    if (isVisible())
        ShowLastRow();
    if (important)
        PostPrivateMessage(this, WM_LOGWARNING);
}

void TLogForm::ClearBtClick()
{
    // Only the shown rows go; entries still waiting in FTextList appear at the next tick.
    ListView->clear();
    ClearBt->setEnabled(false);
}

void TLogForm::ShowOrRaise()
{
    if (!isVisible())
        CentreOnOwnersScreen();
    show();
    raise();
    activateWindow();
}

void TLogForm::CentreOnOwnersScreen()
{
    // The owner is the parent's top-level window; without a parent the log centres on its own
    // screen.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
    const QRect screen = owner->screen()->availableGeometry();
    // move() places the frame; before the first showing the frame is not known yet and counts as none.
    QRect placed = frameGeometry();
    placed.moveCenter(screen.center());
    move(placed.topLeft());
}

bool TLogForm::event(QEvent* event)
{
    if (PrivateMessageOf(event) == WM_LOGWARNING) {
        FDialogs.TaskMessageBox(this, kProductTitle, "WARNING: There are important issues",
                                "Please check the entries in red....", 81, 4);
        // Returning true marks the private message as handled, so QWidget::event never sees it.
        return true;
    }
    return QWidget::event(event);
}

void TLogForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The width at showing becomes the least width, so the user can widen the window but not
    // narrow it below this.
    setMinimumWidth(width());
    ShowLastRow();
}

void TLogForm::closeEvent(QCloseEvent* event)
{
    // Hiding and ignoring the close keeps the widget and its rows alive, so ShowOrRaise brings
    // back the same log.
    hide();
    event->ignore();
}

void TLogForm::AddRow(const TLogData& entry)
{
    auto* row = new QTreeWidgetItem(ListView);
    row->setText(0, entry.Time.toString("hh:mm:ss"));
    row->setText(1, entry.Text);
    row->setText(2, entry.FileName);
    row->setIcon(0, LogImage(entry.Icon));
    // Each cell's tooltip repeats its text, so long comments and file names cut off by the column
    // width can still be read; popup entries are drawn red in every column.
    for (int column = 0; column < 3; ++column) {
        row->setToolTip(column, row->text(column));
        if (entry.Popup)
            row->setForeground(column, QColor(0xD0, 0x00, 0x00));
    }
}

void TLogForm::ShowLastRow()
{
    const int rows = ListView->topLevelItemCount();
    // With no rows there is nothing to scroll to, and Clear keeps its state.
    if (rows == 0)
        return;
    ListView->scrollToItem(ListView->topLevelItem(rows - 1));
    ClearBt->setEnabled(true);
}

}  // namespace pyxa
