/*
 * Drives the main window as a user would and checks that buttons, menu items, panels and keys
 * respond to changes in selection, lock, busy state and show-all mode. Each test builds a
 * TMainForm over TScriptedDialogs: answers queued on the dialogs supply the user's replies, and
 * the requests they record are checked afterwards. init gives each test a fresh temporary folder.
 * AddFolderAndFile builds the common catalogue and Select and Press act on the tree view.
 * FirstItemAgainstTheRules compares every popup item with CommandState computed from the same
 * container, so the menus are judged against the rules rather than against fixed lists.
 */
#include "CommandSurfaceTest.h"

#include "CatalogueModel.h"
#include "MainForm.h"
#include "ScriptedDialogs.h"
#include "ScrollLock.h"
#include "StatusPanels.h"
#include "WindowFixture.h"
#include "model/AutomaticPassword.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>

namespace pyxa::test {

namespace {

// Recreated by init and destroyed by cleanup, so every test starts with an empty folder.
std::unique_ptr<TWindowFolder> gTemp;

// docs/ (one.txt, two.txt), three.txt, with the comments of three.txt set when asked.
void AddFolderAndFile(TMainForm& form, TScriptedDialogs& dialogs, bool comments)
{
    // mkpath is relative to the temporary root, so docs is created inside it.
    QDir(gTemp->Path("")).mkpath("docs");
    gTemp->WriteFile("docs/one.txt", "1");
    gTemp->WriteFile("docs/two.txt", "2");
    // This queued answer is consumed by the folder dialog that AddFoldersBtClick opens.
    dialogs.FolderAnswers.push_back(gTemp->Path("docs"));
    form.AddFoldersBtClick();
    // Clears the selection so three.txt is added at top level; the tree then has docs at row 0 and
    // three.txt at row 1, the rows the tests select.
    form.TreeView->setCurrentIndex({});
    dialogs.OpenAnswers.push_back({gTemp->WriteFile("three.txt", "3")});
    form.AddFilesBtClick();
    // Row 1 is three.txt; its comment is written straight into the record instead of through the
    // comments window.
    if (comments)
        form.Model->NodeOf(form.Model->index(1, 0))->Item().Comments = "read me";
}

void Select(TMainForm& form, int row)
{
    // A row of -1 clears the selection by setting an invalid index.
    form.TreeView->setCurrentIndex(row < 0 ? QModelIndex() : form.Model->index(row, 0));
}

void Press(TMainForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Every key goes to the tree view, as when the user types with the catalogue focused.
    QTest::keyClick(form.TreeView, key, modifiers);
}

}  // namespace

void CommandSurfaceTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void CommandSurfaceTest::cleanup()
{
    gTemp.reset();
}

void CommandSurfaceTest::ButtonsFollowSelectionAndLock_data()
{
    QTest::addColumn<int>("row");  // -1: nothing selected
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("enabled");  // the enabled buttons among those that change
    // Only the eight buttons in the table below are checked; a button whose name is missing from a
    // row must be disabled.
    QTest::newRow("nothing selected") << -1 << false << "Create Add AddFolders Get Delete Rearrange";
    QTest::newRow("folder selected") << 0 << false << "Create Add AddFolders Get Delete Color Comments Rearrange";
    // With a file selected, Create, Add and AddFolders are switched off.
    QTest::newRow("file selected") << 1 << false << "Get Delete Color Comments Rearrange";
    // Under the lock only Get stays enabled, whatever is selected.
    QTest::newRow("locked, nothing selected") << -1 << true << "Get";
    QTest::newRow("locked, folder selected") << 0 << true << "Get";
}

void CommandSurfaceTest::ButtonsFollowSelectionAndLock()
{
    QFETCH(int, row);
    QFETCH(bool, locked);
    QFETCH(QString, enabled);
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddFolderAndFile(form, dialogs, false);
    if (locked)
        form.LockPyxaBt->trigger();
    Select(form, row);
    // Maps each name used in the data rows to the button it stands for.
    const std::pair<QString, QToolButton*> buttons[] = {
        {"Create", form.CreateFolderBt},   {"Add", form.AddFilesBt},
        {"AddFolders", form.AddFoldersBt}, {"Get", form.GetBt},
        {"Delete", form.DeleteBt},         {"Color", form.ColorBt},
        {"Comments", form.CommentsBt},     {"Rearrange", form.AllowRearrangBt}};
    // Names are separated by single spaces, so a doubled space would yield an empty entry that
    // matches no button.
    const QStringList wanted = enabled.split(' ');
    // QVERIFY2 reports the name of the first button that disagrees.
    for (const auto& [name, button] : buttons)
        QVERIFY2(button->isEnabled() == wanted.contains(name), qPrintable(name));

    // A long operation leaves only the rearrangement mode to switch.
    form.SetBusy(true, true);
    // While busy, only Rearrange may stay enabled, and only when the window is not locked.
    for (const auto& [name, button] : buttons)
        QVERIFY2(button->isEnabled() == (name == "Rearrange" && !locked), qPrintable(name));
    // Leaving the busy state must restore the buttons, as Get being enabled again shows.
    form.SetBusy(false, false);
    QCOMPARE(form.GetBt->isEnabled(), true);
}

namespace {

// Every menu item by name with the command it runs.
const std::pair<const char*, TCommandId> kMenuItems[] = {
    {"AddFiles2Bt", TCommandId::AddFiles},
    {"AddFolders2Bt", TCommandId::AddFolders},
    {"Get2Bt", TCommandId::Extract},
    {"RenameBt", TCommandId::Rename},
    {"Color2Bt", TCommandId::Colour},
    {"Comments2Bt", TCommandId::Comments},
    {"Delete2Bt", TCommandId::Delete},
    {"SortABt", TCommandId::SortFolder},
    {"SortBBt", TCommandId::SortBranch},
    {"CollapseFoldBt", TCommandId::CollapseBranch},
    {"FindItems2Bt", TCommandId::Find},
    {"ShowInfoBt", TCommandId::ShowInfo},
    {"FindItemsBt", TCommandId::Find},
    {"OpenLogBt", TCommandId::OpenLog},
    {"TestPyxaBt", TCommandId::TestPyxa},
    {"SaveAsBt", TCommandId::SaveAs},
    {"RenamePyxaBt", TCommandId::RenamePyxa},
    {"DeletePyxaBt", TCommandId::DeletePyxa},
    {"WipePyxaBt", TCommandId::WipePyxa},
    {"WipeFileBt", TCommandId::WipeFile},
    {"OpenNewPyxaBt1", TCommandId::OpenNewPyxa},
    {"InstallContextMenuBt", TCommandId::InstallContextMenu},
    {"InstallDesktopBt", TCommandId::InstallDesktop},
    {"InstallStartMenuBt", TCommandId::InstallStartMenu},
    {"InstallSendToBt", TCommandId::InstallSendTo},
    {"SetglobalpassBt", TCommandId::SetGlobalPassword},
    {"Setglobalpass2Bt", TCommandId::SetGlobalPassword},
    {"ClearglobalpassBt", TCommandId::ClearGlobalPassword},
    {"Clearglobalpass2Bt", TCommandId::ClearGlobalPassword},
    {"EncryptFolderBt", TCommandId::EncryptFolder},
    {"EncryptFolder2Bt", TCommandId::EncryptFolder},
    {"DecryptFolderBt", TCommandId::DecryptFolder},
    {"DecryptFolder2Bt", TCommandId::DecryptFolder},
    {"EncryptItemBt", TCommandId::EncryptItem},
    {"EncryptItem2Bt", TCommandId::EncryptItem},
    {"DecryptItemBt", TCommandId::DecryptItem},
    {"DecryptItem2Bt", TCommandId::DecryptItem},
    {"RestrictFolderBt", TCommandId::RestrictFolder},
    {"RestrictFolder2Bt", TCommandId::RestrictFolder},
    {"RemoveRestrictionBt", TCommandId::RemoveRestriction},
    {"RemoveRestriction2Bt", TCommandId::RemoveRestriction},
    {"LockPyxaBt", TCommandId::LockPyxa},
    {"LockPyxa2Bt", TCommandId::LockPyxa},
};

// Opens each popup as the user would and checks every item against the rules for the current
// state; returns the first item that differs, empty when all agree.
QString FirstItemAgainstTheRules(TMainForm& form)
{
    // The expected state comes from CommandState over the same container, with Busy false,
    // together with the window's own show-all flag and available commands.
    const TCommandState rules =
        CommandState(form.Container, {.Busy = false, .ShowAll = form.ShowAll(), .Available = form.AvailableCommands()});
    // Emitting the signal opens FilePopup as a right click would, and the other two popups are
    // shown directly, so each item is updated for the current state before it is read.
    emit form.TreeView->customContextMenuRequested({1, 1});
    form.OptionsPopup->popup({0, 0});
    form.EncryptPopup->popup({0, 0});
    // Lets the popups finish showing before their items are read.
    QCoreApplication::processEvents();
    QString wrong;
    for (const auto& [name, command] : kMenuItems) {
        const auto* action = form.findChild<QAction*>(name);
        // A missing action is reported by name instead of being dereferenced.
        if (!action)
            return QString(name) + " is missing";
        // Visibility is checked first; whether an item is enabled is judged only when it is
        // visible.
        if (action->isVisible() != rules.Visible(command))
            wrong = QString(name) + (action->isVisible() ? " shows" : " is hidden");
        else if (action->isVisible() && action->isEnabled() != rules.Enabled(command))
            wrong = QString(name) + (action->isEnabled() ? " is enabled" : " is disabled");
        // Stops at the first mismatch so the message names one item.
        if (!wrong.isEmpty())
            break;
    }
    // All three popups are closed so the next step starts with none open.
    for (QMenu* popup : {form.FilePopup, form.OptionsPopup, form.EncryptPopup})
        popup->hide();
    return wrong;
}

}  // namespace

void CommandSurfaceTest::MenusKeepEveryCommandReachable()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    // The steps run in order and each builds on the state the previous ones left, so the rules are
    // checked after every step and a failure names the step reached.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"empty catalogue", [] {}},
        {"folder and file added", [&] { AddFolderAndFile(form, dialogs, false); }},
        {"folder selected", [&] { Select(form, 0); }},
        {"file selected", [&] { Select(form, 1); }},
        {"locked", [&] { form.LockPyxaBt->trigger(); }},
        {"nothing selected while locked", [&] { Select(form, -1); }},
        {"saved locked",
         [&] {
             // Saved without an extension; the reopen step expects box.pyxa, so saving must add
             // it.
             dialogs.SaveAnswers.push_back(gTemp->Path("box"));
             form.SaveBtClick();
             // Lets the save finish before the next check.
             QCoreApplication::processEvents();
         }},
        {"reopened locked",
         [&] {
             dialogs.OpenAnswers.push_back({gTemp->Path("box.pyxa")});
             form.OpenBtClick();
             QCoreApplication::processEvents();
         }},
        {"folder selected after reopening", [&] { Select(form, 0); }},
        {"unlocked from the context menu", [&] { form.LockPyxa2Bt->trigger(); }},
        {"file selected again", [&] { Select(form, 1); }},
        {"automatic password set", [&] { form.Container.SetGlobalPassword("typed by mistake"); }},
        {"folder selected again", [&] { Select(form, 0); }},
        {"show-all mode", [&] { form.Showallitems3Bt->trigger(); }},
        {"automatic password cleared", [&] { form.ClearglobalpassBt->trigger(); }},
        {"automatic password set again", [&] { form.Container.SetGlobalPassword("again"); }},
        {"locked in show-all mode", [&] { form.LockPyxaBt->trigger(); }},
        {"nothing selected in show-all mode", [&] { Select(form, -1); }},
    };
    // Each step runs first, then every menu item is compared with the rules for the state it
    // leaves.
    for (const auto& [name, step] : steps) {
        step();
        const QString wrong = FirstItemAgainstTheRules(form);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString(name) + ": " + wrong));
    }
    // The last steps leave an automatic password set while locked in show-all mode, and the
    // context-menu item that clears it must still be usable.
    QVERIFY2(form.Clearglobalpass2Bt->isVisible() && form.Clearglobalpass2Bt->isEnabled(),
             "an automatic password can always be cleared");
    // Confirms that the save and reopen steps took effect.
    QVERIFY2(form.Container.FileName().filename() == "box.pyxa", "the sequence went through a reopened container");
}

void CommandSurfaceTest::TreeStaysVisibleBehindPasswordDialogs()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddFolderAndFile(form, dialogs, false);
    Select(form, 1);
    bool shown = false;
    // The scripted dialogs call this while the password is being asked, so it samples the tree at
    // that moment.
    dialogs.WhilePasswordAsked = [&] {
        const QModelIndex file = form.Model->index(1, 0);
        shown = form.TreeView->visualRect(file).isValid() && form.TreeView->currentIndex() == file;
    };
    // A single accepted answer carrying the password.
    dialogs.PasswordAnswers.push_back({true, "secret", false});
    form.EncryptItemBt->trigger();
    QCOMPARE(dialogs.PasswordRequests.size(), size_t(1));
    QVERIFY2(shown, "the catalogue must stay in view while the user types a password");
    // The encryption itself must have taken effect on row 1.
    QVERIFY(form.Model->NodeOf(form.Model->index(1, 0))->Item().Encrypted);
}

void CommandSurfaceTest::SelectionTextShowsSizeOrDate()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddFolderAndFile(form, dialogs, false);
    Select(form, 1);
    // three.txt holds one byte, so a file shows its size and date, a folder only its date, and an
    // empty selection clears the panel.
    QVERIFY(form.StatusPanel3->text().startsWith("Size: 1Bytes | Date: "));
    Select(form, 0);
    QVERIFY(form.StatusPanel3->text().startsWith("Date: "));
    Select(form, -1);
    QCOMPARE(form.StatusPanel3->text(), QString());
}

void CommandSurfaceTest::ShowAllRevealsDisabledItems()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    form.OptionsPopup->popup({0, 0});
    QCoreApplication::processEvents();
    // In a fresh window these two items are hidden while WipeFile and the show-all item are shown.
    QVERIFY(!form.TestPyxaBt->isVisible());
    QVERIFY(!form.RenamePyxaBt->isVisible());
    QVERIFY(form.WipeFileBt->isVisible());
    QVERIFY(form.Showallitems1Bt->isVisible());
    form.OptionsPopup->hide();

    // Once show-all is on, all three show-all items hide, because the mode is already active.
    form.Showallitems1Bt->trigger();
    QVERIFY(form.ShowAll());
    for (QAction* showAll : {form.Showallitems1Bt, form.Showallitems2Bt, form.Showallitems3Bt})
        QVERIFY(!showAll->isVisible());
    form.OptionsPopup->popup({0, 0});
    QCoreApplication::processEvents();
    QVERIFY(form.TestPyxaBt->isVisible());
    // Show-all brings the item into view but leaves it disabled.
    QVERIFY(!form.TestPyxaBt->isEnabled());
    QVERIFY(form.RenamePyxaBt->isVisible());
    form.OptionsPopup->hide();
}

void CommandSurfaceTest::ContextMenuMirrorsButtonsAndEncryptMenu()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddFolderAndFile(form, dialogs, false);
    Select(form, 1);
    // The point lies inside the tree, with the file at row 1 selected.
    emit form.TreeView->customContextMenuRequested({5, 5});
    QCoreApplication::processEvents();
    QVERIFY(form.FilePopup->isVisible());
    QVERIFY(!form.AddFiles2Bt->isVisible());
    QVERIFY(form.Get2Bt->isVisible());
    QVERIFY(form.RenameBt->isVisible());
    QVERIFY(form.Color2Bt->isVisible());
    QVERIFY(form.Delete2Bt->isVisible());
    // For an unencrypted file only the encrypt half of the pair is shown, and the folder-only
    // items stay hidden.
    QVERIFY(form.EncryptItem2Bt->isVisible());
    QVERIFY(!form.DecryptItem2Bt->isVisible());
    QVERIFY(!form.EncryptFolder2Bt->isVisible());
    QVERIFY(!form.RestrictFolder2Bt->isVisible());
    QVERIFY(form.LockPyxa2Bt->isVisible());
    QVERIFY(form.OptionsMenuBt->isVisible());
    form.FilePopup->hide();

    // Show-all mode brings the greyed items, but only one item of each encryption pair.
    form.Showallitems2Bt->trigger();
    // Reopens the context menu so its items are updated for show-all mode.
    emit form.TreeView->customContextMenuRequested({5, 5});
    QCoreApplication::processEvents();
    QVERIFY(form.AddFiles2Bt->isVisible());
    QVERIFY(!form.AddFiles2Bt->isEnabled());
    QVERIFY(form.EncryptFolder2Bt->isVisible());
    QVERIFY(form.RestrictFolder2Bt->isVisible());
    // Of each encryption or restriction pair only one item appears, even in show-all mode.
    QVERIFY(!form.RemoveRestriction2Bt->isVisible());
    QVERIFY(!form.DecryptItem2Bt->isVisible());
    // No automatic password is set, so the set item shows and the clear item stays hidden.
    QVERIFY(form.Setglobalpass2Bt->isVisible());
    QVERIFY(!form.Clearglobalpass2Bt->isVisible());
    form.FilePopup->hide();
}

void CommandSurfaceTest::ContextMenuClosesWhileBusy()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddFolderAndFile(form, dialogs, false);
    // A cancellable busy state must refuse to open the context menu.
    form.SetBusy(true, true);
    emit form.TreeView->customContextMenuRequested({5, 5});
    QCoreApplication::processEvents();
    QVERIFY(!form.FilePopup->isVisible());
    form.SetBusy(false, false);
}

void CommandSurfaceTest::WaitPanelCancelsOnlyWhenCancellable()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    // A busy state that cannot be cancelled ignores the click and stays busy.
    form.SetBusy(true, false);
    form.WaitPanelMouseDown();
    QVERIFY(!form.Host.CancelRequested());
    QVERIFY(form.Busy());
    // Once cancellable, the same click requests cancellation and ends the busy state.
    form.SetBusy(true, true);
    form.WaitPanelMouseDown();
    QVERIFY(form.Host.CancelRequested());
    QVERIFY(!form.Busy());
    form.SetBusy(false, false);
}

void CommandSurfaceTest::KeysRunTheirCommands()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    form.TreeView->setFocus();
    // In an empty catalogue neither Ctrl+Shift+Insert nor Ctrl+S opens a file dialog.
    Press(form, Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(dialogs.FileRequests.size(), size_t(0));
    Press(form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs.FileRequests.size(), size_t(0));
    // Two answers, one for each of the dialogs that Shift+Insert and Ctrl+O open.
    dialogs.OpenAnswers = {{}, {}};  // the user cancels both file dialogs
    Press(form, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(dialogs.FileRequests.size(), size_t(1));
    QCOMPARE(dialogs.FileRequests.back().Title, QString("Add file/s..."));
    Press(form, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(dialogs.FileRequests.back().Title, QString("Open Pyxa file..."));

    AddFolderAndFile(form, dialogs, false);
    Select(form, 0);
    // Return toggles the selected folder, so two presses expand it and then collapse it again.
    Press(form, Qt::Key_Return);
    QVERIFY(form.TreeView->isExpanded(form.Model->index(0, 0)));
    Press(form, Qt::Key_Return);
    QVERIFY(!form.TreeView->isExpanded(form.Model->index(0, 0)));
    // A key runs the command even while its button is disabled; the command checks for itself.
    Select(form, 1);
    // With the file at row 1 selected, the AddFolders button is disabled.
    QVERIFY(!form.AddFoldersBt->isEnabled());
    const size_t asked = dialogs.FileRequests.size();
    // The key still reaches the command, which declines for a selected file, so no new file
    // request is recorded.
    Press(form, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(dialogs.FileRequests.size(), asked);
    // F5 must leave the two top-level rows in place.
    Press(form, Qt::Key_F5);
    QCOMPARE(form.Model->rowCount(), 2);
}

void CommandSurfaceTest::LogoHidesAtFirstSelection()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    QVERIFY(form.LogoPanel->isVisible());
    // At the bottom right of the tree, inside it.
    const QRect tree = form.TreeView->rect();
    QVERIFY(tree.contains(form.LogoPanel->geometry()));
    // The logo must lie within 16 pixels of the tree's right and bottom edges.
    QVERIFY(form.LogoPanel->geometry().right() > tree.width() - 16);
    QVERIFY(form.LogoPanel->geometry().bottom() > tree.height() - 16);
    AddFolderAndFile(form, dialogs, false);
    Select(form, 1);
    QVERIFY(!form.LogoPanel->isVisible());

    // A window started with a file argument hides the logo, even when that file does not exist.
    TMainForm withFile(dialogs, {gTemp->Path("missing.pyxa")});
    Start(withFile);
    QVERIFY(!withFile.LogoPanel->isVisible());
}

void CommandSurfaceTest::ScrollLockFollowsTheAutomaticPassword()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    // The checks below rely on the non-X11 handling of the key state.
    QVERIFY(!form.ScrollLock->UsesX11());
    // Called directly as one tick of the key timer.
    form.KeyTimerTimer();
    QVERIFY(!form.ScrollLock->State());
    // Setting an automatic password changes the status image and lights Scroll Lock at the next
    // tick.
    ApplyGlobalPassword(form.Container, "secret");
    QCOMPARE(form.StatusImageIndex2(), 5);
    form.KeyTimerTimer();
    QVERIFY(form.ScrollLock->State());
    // A press by the user is undone at the next tick.
    form.ScrollLock->Set(false);
    form.KeyTimerTimer();
    QVERIFY(form.ScrollLock->State());
    // Closing the window must turn Scroll Lock off again.
    QVERIFY(form.close());
    QVERIFY(!form.ScrollLock->State());
}

void CommandSurfaceTest::RenameCurrentFile()
{
    const QString original = gTemp->WriteFile("box.pyxa", "not read");
    gTemp->WriteFile("taken.pyxa", "another");
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    form.Container.SetFileName(original.toStdString());
    form.UpdateTitle();

    // Three answers for three renames: an empty name does nothing, "taken" collides with the
    // existing taken.pyxa, and "renamed" succeeds.
    dialogs.InputAnswers.push_back(QString());
    dialogs.InputAnswers.push_back(QString("taken"));
    dialogs.InputAnswers.push_back(QString("renamed"));
    form.RenamePyxaBtClick();
    // The input dialog proposes the current name, extension included.
    QCOMPARE(dialogs.InputRequests.back(), QStringList({"Rename file", "Please enter new filename:", "box.pyxa"}));
    QCOMPARE(QString::fromStdString(form.Container.FileName().string()), original);
    QVERIFY(dialogs.Boxes.empty());

    // OK dismisses the error box reported for the name already taken.
    dialogs.BoxAnswers.push_back(mrOK);
    form.RenamePyxaBtClick();
    QCOMPARE(dialogs.Boxes.size(), size_t(1));
    QCOMPARE(dialogs.Boxes[0].Caption, QString("Rename file"));
    QCOMPARE(dialogs.Boxes[0].Instruction, QString("File cannot be renamed."));
    QCOMPARE(dialogs.Boxes[0].Icon, 98);
    QCOMPARE(dialogs.Boxes[0].Buttons, 4);

    form.RenamePyxaBtClick();
    QCOMPARE(QString::fromStdString(form.Container.FileName().string()), gTemp->Path("renamed.pyxa"));
    QVERIFY(QFile::exists(gTemp->Path("renamed.pyxa")));
    // The title shows the new name without its extension, in quotes.
    QCOMPARE(form.windowTitle(), QString("Pyxa - \"renamed\""));
    QCOMPARE(form.StatusPanel3->text(), QString("Pyxa file successfully renamed."));
}

void CommandSurfaceTest::CollapseFolderAndSubfolders()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddFolderAndFile(form, dialogs, false);
    // Index of docs, whose expanded state the calls below change.
    const QModelIndex docs = form.Model->index(0, 0);
    form.TreeView->expand(docs);
    Select(form, 1);
    form.CollapseFoldBtClick();
    QVERIFY2(form.TreeView->isExpanded(docs), "a top-level file collapses nothing");
    // Selecting one.txt inside docs makes the command collapse that folder.
    form.TreeView->setCurrentIndex(form.Model->index(0, 0, docs));
    form.CollapseFoldBtClick();
    QVERIFY(!form.TreeView->isExpanded(docs));
    // The node's own Expanded flag follows the view.
    QVERIFY(!form.Model->NodeOf(docs)->Expanded);
    form.TreeView->expand(docs);
    // With nothing selected, the command still collapses docs.
    Select(form, -1);
    form.CollapseFoldBtClick();
    QVERIFY(!form.TreeView->isExpanded(docs));
}

}  // namespace pyxa::test
