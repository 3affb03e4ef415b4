// The command surface: every button, menu item and key runs a command through one table of
// handlers, and every control takes its enabled state and visibility from the engine's command
// state. A command without a handler here is not built yet: its controls stay disabled.
#include "MainForm.h"

#include "DesktopShortcuts.h"

#include "protection/EncryptionRuns.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace pyxa {

// Fills the handler table, then connects each button and menu action to RunCommand. The Bind calls
// also fill FBoundButtons and FBoundActions, which ApplyCommandState walks, so it reflects only
// controls bound here.
void TMainForm::BindCommands()
{
    using C = TCommandId;
    // The four encryption commands run their engine commands on Container inside RunEngine; the
    // three shortcut installers share one handler, given the menu action and the shortcut kind.
    FCommandHandlers = {
        {C::CreateFolder, [this] { CreateFolderBtClick(); }},
        {C::AddFiles, [this] { AddFilesBtClick(); }},
        {C::AddFolders, [this] { AddFoldersBtClick(); }},
        {C::Extract, [this] { GetBtClick(); }},
        {C::Delete, [this] { DeleteBtClick(); }},
        {C::Colour, [this] { ColorBtClick(); }},
        {C::AllowRearrange, [this] { AllowRearrangBtClick(); }},
        {C::Save, [this] { SaveBtClick(); }},
        {C::Rename, [this] { RenameBtClick(); }},
        {C::SortFolder, [this] { SortABtClick(); }},
        {C::SortBranch, [this] { SortBBtClick(); }},
        {C::CollapseBranch, [this] { CollapseFoldBtClick(); }},
        {C::Comments, [this] { CommentsBtClick(); }},
        {C::Find, [this] { FindItemsBtClick(); }},
        {C::ShowInfo, [this] { ShowInfoBtClick(); }},
        {C::TestPyxa, [this] { TestPyxaBtClick(); }},
        {C::SaveAs, [this] { SaveAsBtClick(); }},
        {C::RenamePyxa, [this] { RenamePyxaBtClick(); }},
        {C::DeletePyxa, [this] { DeletePyxaBtClick(); }},
        {C::WipePyxa, [this] { WipePyxaBtClick(); }},
        {C::WipeFile, [this] { WipeFileBtClick(); }},
        {C::OpenNewPyxa, [this] { OpenNewPyxaBt1Click(); }},
        {C::InstallContextMenu, [this] { InstallContextMenuBtClick(); }},
        {C::InstallDesktop, [this] { InstallShortcutClick(InstallDesktopBt, TShortcut::Desktop); }},
        {C::InstallStartMenu, [this] { InstallShortcutClick(InstallStartMenuBt, TShortcut::StartMenu); }},
        {C::InstallSendTo, [this] { InstallShortcutClick(InstallSendToBt, TShortcut::SendTo); }},
        {C::OpenLog, [this] { OpenLogBtClick(); }},
        {C::SetGlobalPassword, [this] { SetglobalpassBtClick(); }},
        {C::ClearGlobalPassword, [this] { ClearglobalpassBtClick(); }},
        {C::EncryptFolder, [this] { RunEngine([this] { EncryptFolderCommand(Container); }); }},
        {C::DecryptFolder, [this] { RunEngine([this] { DecryptFolderCommand(Container); }); }},
        {C::EncryptItem, [this] { RunEngine([this] { EncryptItemCommand(Container); }); }},
        {C::DecryptItem, [this] { RunEngine([this] { DecryptItemCommand(Container); }); }},
        {C::RestrictFolder, [this] { RestrictFolderBtClick(); }},
        {C::RemoveRestriction, [this] { RemoveRestrictionBtClick(); }},
        {C::LockPyxa, [this] { LockPyxaBtClick(); }},
    };

    // Tool buttons only ever have their enabled state set by ApplyCommandState; their visibility
    // is not touched.
    const std::pair<QToolButton*, C> buttons[] = {{CreateFolderBt, C::CreateFolder},
                                                  {AddFilesBt, C::AddFiles},
                                                  {AddFoldersBt, C::AddFolders},
                                                  {GetBt, C::Extract},
                                                  {DeleteBt, C::Delete},
                                                  {ColorBt, C::Colour},
                                                  {CommentsBt, C::Comments},
                                                  {AllowRearrangBt, C::AllowRearrange},
                                                  {SaveBt, C::Save}};
    for (const auto& [button, command] : buttons)
        Bind(button, command);

    // Several actions share a command, such as FindItemsBt and FindItems2Bt, or each encryption
    // action and its twin; each is bound on its own, so both follow the same state and run the
    // same handler.
    const std::pair<QAction*, C> actions[] = {
        {AddFiles2Bt, C::AddFiles},
        {AddFolders2Bt, C::AddFolders},
        {Get2Bt, C::Extract},
        {RenameBt, C::Rename},
        {Color2Bt, C::Colour},
        {Comments2Bt, C::Comments},
        {Delete2Bt, C::Delete},
        {SortABt, C::SortFolder},
        {SortBBt, C::SortBranch},
        {CollapseFoldBt, C::CollapseBranch},
        {FindItems2Bt, C::Find},
        {ShowInfoBt, C::ShowInfo},
        {FindItemsBt, C::Find},
        {OpenLogBt, C::OpenLog},
        {TestPyxaBt, C::TestPyxa},
        {SaveAsBt, C::SaveAs},
        {RenamePyxaBt, C::RenamePyxa},
        {DeletePyxaBt, C::DeletePyxa},
        {WipePyxaBt, C::WipePyxa},
        {WipeFileBt, C::WipeFile},
        {OpenNewPyxaBt1, C::OpenNewPyxa},
        {InstallContextMenuBt, C::InstallContextMenu},
        {InstallDesktopBt, C::InstallDesktop},
        {InstallStartMenuBt, C::InstallStartMenu},
        {InstallSendToBt, C::InstallSendTo},
        // The encryption sub-menu of the context menu twins the encryption popup.
        {SetglobalpassBt, C::SetGlobalPassword},
        {Setglobalpass2Bt, C::SetGlobalPassword},
        {ClearglobalpassBt, C::ClearGlobalPassword},
        {Clearglobalpass2Bt, C::ClearGlobalPassword},
        {EncryptFolderBt, C::EncryptFolder},
        {EncryptFolder2Bt, C::EncryptFolder},
        {DecryptFolderBt, C::DecryptFolder},
        {DecryptFolder2Bt, C::DecryptFolder},
        {EncryptItemBt, C::EncryptItem},
        {EncryptItem2Bt, C::EncryptItem},
        {DecryptItemBt, C::DecryptItem},
        {DecryptItem2Bt, C::DecryptItem},
        {RestrictFolderBt, C::RestrictFolder},
        {RestrictFolder2Bt, C::RestrictFolder},
        {RemoveRestrictionBt, C::RemoveRestriction},
        {RemoveRestriction2Bt, C::RemoveRestriction},
        {LockPyxaBt, C::LockPyxa},
        {LockPyxa2Bt, C::LockPyxa},
    };
    for (const auto& [action, command] : actions)
        Bind(action, command);
}

// The command is captured by value, so each connection keeps its own id. Binding the same action
// twice would connect it twice and run the command twice per trigger.
void TMainForm::Bind(QAction* action, TCommandId command)
{
    FBoundActions.emplace_back(action, command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
}

void TMainForm::Bind(QToolButton* button, TCommandId command)
{
    FBoundButtons.emplace_back(button, command);
    connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
}

void TMainForm::RunCommand(TCommandId command)
{
    // A command with no entry in the table does nothing when triggered.
    const auto handler = FCommandHandlers.find(command);
    if (handler != FCommandHandlers.end())
        handler->second();
}

TCommandSet TMainForm::AvailableCommands() const
{
    // Every command with a handler is marked available; this set goes to CommandState as
    // Available.
    TCommandSet available;
    for (const auto& [command, handler] : FCommandHandlers)
        available.Put(command, true);
    return available;
}

TCommandState TMainForm::CurrentCommandState() const
{
    // The state is computed afresh from the container and the form's busy and show-all flags, so a
    // change to any of these shows only once ApplyCommandState runs again.
    return CommandState(Container, {.Busy = FBusy, .ShowAll = FShowAll, .Available = AvailableCommands()});
}

void TMainForm::ApplyCommandState()
{
    const TCommandState state = CurrentCommandState();
    for (const auto& [button, command] : FBoundButtons)
        button->setEnabled(state.Enabled(command));
    // Visibility first: Qt reports a hidden action as disabled.
    for (const auto& [action, command] : FBoundActions) {
        action->setVisible(state.Visible(command));
        action->setEnabled(state.Enabled(command));
    }
    OptionsMenuBt->setVisible(state.OptionsMenuVisible());
    // The lock actions' check marks follow the container's locked state directly, apart from
    // whether they are enabled.
    for (QAction* lock : {LockPyxaBt, LockPyxa2Bt})
        lock->setChecked(Container.Locked());
    // The show-all actions are hidden once everything is already shown.
    for (QAction* showAll : {Showallitems1Bt, Showallitems2Bt, Showallitems3Bt})
        showAll->setVisible(!FShowAll);
}

}  // namespace pyxa
