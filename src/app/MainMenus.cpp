// The three popup menus of the main window: their items, their enabling and visibility, and
// show-all mode, in which disabled items are shown greyed instead of hidden.
#include "MainForm.h"

#include "CatalogueView.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace pyxa {

namespace {

// Disabled items are drawn grey; they are seen only in show-all mode, where disabled items are
// shown instead of hidden.
constexpr const char* kMenuStyle = "QMenu { background: #D6D6D6; border: 1px solid #A0A0A0; color: black; }"
                                   "QMenu::item { padding: 3px 18px 3px 26px; }"
                                   "QMenu::item:selected { background: #C8C8C8; border: 1px solid #3060C0; }"
                                   "QMenu::item:disabled { color: grey; }"
                                   "QMenu::separator { height: 1px; background: #EAEAEA; margin: 3px 4px; }";

// One caption shared by the three show-all items, which all run the same handler.
constexpr const char* kShowAllCaption = "Show all menu items...";

QMenu* NewMenu(QWidget* owner, const char* name)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    menu->setStyleSheet(kMenuStyle);
    // Collapsible separators keep hidden items from leaving doubled, leading or trailing
    // separators.
    menu->setSeparatorsCollapsible(true);
    return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    // The object name is the name of the member the action is stored in.
    action->setObjectName(name);
    return action;
}

QAction* AddSubMenu(QMenu* menu, QMenu* subMenu, const char* name, const QString& caption)
{
    // The submenu's title becomes the caption of its entry in the parent, and the returned action
    // is that entry.
    subMenu->setTitle(caption);
    QAction* action = menu->addMenu(subMenu);
    action->setObjectName(name);
    return action;
}

}  // namespace

void TMainForm::CreatePopups()
{
    // Order matters: the encryption popup comes first because the file popup copies its captions,
    // and BindCommands comes last because it needs every action pointer.
    CreateEncryptPopup();
    CreateFilePopup();
    CreateOptionsPopup();
    BindCommands();
    // All three show-all items turn on the same mode, whichever menu they are in.
    for (QAction* showAll : {Showallitems1Bt, Showallitems2Bt, Showallitems3Bt})
        connect(showAll, &QAction::triggered, this, &TMainForm::Showallitems1BtClick);
}

void TMainForm::CreateFilePopup()
{
    FilePopup = NewMenu(this, "FilePopup");
    AddFiles2Bt = AddItem(FilePopup, "AddFiles2Bt", "Add file/s (key Shift+Ins)");
    AddFolders2Bt = AddItem(FilePopup, "AddFolders2Bt", "Add folders (key Ctrl+Ins)");
    Get2Bt = AddItem(FilePopup, "Get2Bt", "Extract");
    FilePopup->addSeparator();
    RenameBt = AddItem(FilePopup, "RenameBt", "Rename (key F2)");
    Color2Bt = AddItem(FilePopup, "Color2Bt", "Change color (key F6)");
    Comments2Bt = AddItem(FilePopup, "Comments2Bt", "Comments (key F7)");
    FilePopup->addSeparator();
    Delete2Bt = AddItem(FilePopup, "Delete2Bt", "Delete (key Del)");
    FilePopup->addSeparator();

    QMenu* encryption = NewMenu(FilePopup, "EncryptionProtectionMenu");
    EncryptionProtectionBt =
        AddSubMenu(FilePopup, encryption, "EncryptionProtectionBt", "Encryption and protection...");
    // Captions are copied from the encryption popup's items, so the two sets always read the same;
    // this needs CreateEncryptPopup to have run.
    Setglobalpass2Bt = AddItem(encryption, "Setglobalpass2Bt", SetglobalpassBt->text());
    Clearglobalpass2Bt = AddItem(encryption, "Clearglobalpass2Bt", ClearglobalpassBt->text());
    EncryptFolder2Bt = AddItem(encryption, "EncryptFolder2Bt", EncryptFolderBt->text());
    DecryptFolder2Bt = AddItem(encryption, "DecryptFolder2Bt", DecryptFolderBt->text());
    EncryptItem2Bt = AddItem(encryption, "EncryptItem2Bt", EncryptItemBt->text());
    DecryptItem2Bt = AddItem(encryption, "DecryptItem2Bt", DecryptItemBt->text());
    RestrictFolder2Bt = AddItem(encryption, "RestrictFolder2Bt", RestrictFolderBt->text());
    RemoveRestriction2Bt = AddItem(encryption, "RemoveRestriction2Bt", RemoveRestrictionBt->text());
    LockPyxa2Bt = AddItem(encryption, "LockPyxa2Bt", LockPyxaBt->text());
    // Checkable like LockPyxaBt, whose caption it copies.
    LockPyxa2Bt->setCheckable(true);

    // Second submenu, for the sorting, collapsing, finding and information commands.
    QMenu* options = NewMenu(FilePopup, "OptionsMenu");
    OptionsMenuBt = AddSubMenu(FilePopup, options, "OptionsMenuBt", "Additional options...");
    SortABt = AddItem(options, "SortABt", "Sort the contents of this folder");
    SortBBt = AddItem(options, "SortBBt", "Sort this folder and subfolders");
    CollapseFoldBt = AddItem(options, "CollapseFoldBt", "Collapse folder and subfolders");
    FindItems2Bt = AddItem(options, "FindItems2Bt", "Find files and folders (key F3)");
    ShowInfoBt = AddItem(options, "ShowInfoBt", "Display information");
    FilePopup->addSeparator();
    Showallitems2Bt = AddItem(FilePopup, "Showallitems2Bt", kShowAllCaption);
}

void TMainForm::CreateOptionsPopup()
{
    OptionsPopup = NewMenu(this, "OptionsPopup");
    FindItemsBt = AddItem(OptionsPopup, "FindItemsBt", "Find files and folders (key F3)");
    OpenLogBt = AddItem(OptionsPopup, "OpenLogBt", "Open event log");
    OptionsPopup->addSeparator();
    TestPyxaBt = AddItem(OptionsPopup, "TestPyxaBt", "Test Pyxa file integrity");
    SaveAsBt = AddItem(OptionsPopup, "SaveAsBt", "Save As...");
    RenamePyxaBt = AddItem(OptionsPopup, "RenamePyxaBt", "Rename current Pyxa file");
    DeletePyxaBt = AddItem(OptionsPopup, "DeletePyxaBt", "Delete current Pyxa file");
    WipePyxaBt = AddItem(OptionsPopup, "WipePyxaBt", "Wipe securely current Pyxa file");
    WipeFileBt = AddItem(OptionsPopup, "WipeFileBt", "Wipe securely another file...");
    OpenNewPyxaBt1 = AddItem(OptionsPopup, "OpenNewPyxaBt1", "Open new Pyxa");
    OptionsPopup->addSeparator();
    InstallContextMenuBt = AddItem(OptionsPopup, "InstallContextMenuBt", "Associate Icon and Context menu");
    InstallDesktopBt = AddItem(OptionsPopup, "InstallDesktopBt", "Install \"Desktop\" shortcut");
    InstallStartMenuBt = AddItem(OptionsPopup, "InstallStartMenuBt", "Install \"Start Menu\" shortcut");
    InstallSendToBt = AddItem(OptionsPopup, "InstallSendToBt", "Install \"Send To\" shortcut");
    // Qt toggles a checkable action before triggered is emitted, which the integration handlers
    // rely on when they read the mark.
    for (QAction* check : {InstallContextMenuBt, InstallDesktopBt, InstallStartMenuBt, InstallSendToBt})
        check->setCheckable(true);
    OptionsPopup->addSeparator();
    Showallitems1Bt = AddItem(OptionsPopup, "Showallitems1Bt", kShowAllCaption);

    // Both handlers are tied to aboutToShow in this order and run in this order, so the check
    // marks read from disk are set after the engine's command state.
    connect(OptionsPopup, &QMenu::aboutToShow, this, &TMainForm::ApplyCommandState);
    connect(OptionsPopup, &QMenu::aboutToShow, this, &TMainForm::UpdateIntegrationChecks);
}

void TMainForm::CreateEncryptPopup()
{
    EncryptPopup = NewMenu(this, "EncryptPopup");
    SetglobalpassBt = AddItem(EncryptPopup, "SetglobalpassBt", "Set automatic password");
    ClearglobalpassBt = AddItem(EncryptPopup, "ClearglobalpassBt", "Clear automatic password");
    EncryptFolderBt = AddItem(EncryptPopup, "EncryptFolderBt", "Encrypt folder and subfolders");
    DecryptFolderBt = AddItem(EncryptPopup, "DecryptFolderBt", "Decrypt folder and subfolders");
    EncryptItemBt = AddItem(EncryptPopup, "EncryptItemBt", "Encrypt this item");
    DecryptItemBt = AddItem(EncryptPopup, "DecryptItemBt", "Decrypt this item");
    RestrictFolderBt = AddItem(EncryptPopup, "RestrictFolderBt", "Restrict folder access");
    RemoveRestrictionBt = AddItem(EncryptPopup, "RemoveRestrictionBt", "Remove folder access restriction");
    LockPyxaBt = AddItem(EncryptPopup, "LockPyxaBt", "Lock Pyxa file read-only");
    LockPyxaBt->setCheckable(true);
    EncryptPopup->addSeparator();
    Showallitems3Bt = AddItem(EncryptPopup, "Showallitems3Bt", kShowAllCaption);

    // The encryption popup refreshes its state on showing; the file popup is refreshed in
    // FilePopupPopup instead.
    connect(EncryptPopup, &QMenu::aboutToShow, this, &TMainForm::ApplyCommandState);
}

void TMainForm::ShowPopup(QMenu* popup, QToolButton* button)
{
    // While busy no popup opens; otherwise it opens at the button's centre, mapped to global
    // coordinates.
    if (!FBusy)
        popup->popup(button->mapToGlobal(button->rect().center()));
}

void TMainForm::Showallitems1BtClick()
{
    // Show-all mode is only switched on here; this handler never turns it off.
    FShowAll = true;
    // Re-applied at once, so that items hidden until now appear greyed.
    ApplyCommandState();
}

void TMainForm::FilePopupPopup(const QPoint& at)
{
    // A context menu over a running operation could start a second one.
    if (FBusy)
        return;
    // Refreshed just before showing, so the items match the current selection; at is then mapped
    // from viewport to global coordinates.
    ApplyCommandState();
    FilePopup->popup(TreeView->viewport()->mapToGlobal(at));
}

}  // namespace pyxa
