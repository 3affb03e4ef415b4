/*
 * Tests CommandState, which derives from a container and a TSurfaceState which commands are
 * enabled and which menu items are visible. A fixture builds a small tree in the container, and
 * each table case arranges a selection, encryption flags, the lock, a password or a file name on
 * it. The computed set is then compared with the expected one, and failures print the extra and
 * missing commands by name. A second table checks the encryption menu, which shows one item of
 * each pair, and a last test checks that locking and then unlocking through ApplyReadOnlyLock
 * restores every command.
 */
#include "commands/CommandState.h"

#include "model/ReadOnlyLock.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace pyxa {
namespace {

using C = TCommandId;
using test::PrintTo;

// Listed in TCommandId order, because Difference uses one index both as a command id and as a
// position here; the static_assert below checks only the count, not the order.
constexpr const char* kCommandNames[] = {"CreateFolder",
                                         "AddFiles",
                                         "AddFolders",
                                         "Extract",
                                         "Delete",
                                         "Colour",
                                         "Comments",
                                         "AllowRearrange",
                                         "Save",
                                         "Rename",
                                         "SortFolder",
                                         "SortBranch",
                                         "CollapseBranch",
                                         "Find",
                                         "ShowInfo",
                                         "TestPyxa",
                                         "SaveAs",
                                         "RenamePyxa",
                                         "DeletePyxa",
                                         "WipePyxa",
                                         "WipeFile",
                                         "OpenNewPyxa",
                                         "OpenLog",
                                         "InstallContextMenu",
                                         "InstallDesktop",
                                         "InstallStartMenu",
                                         "InstallSendTo",
                                         "SetGlobalPassword",
                                         "ClearGlobalPassword",
                                         "EncryptFolder",
                                         "DecryptFolder",
                                         "EncryptItem",
                                         "DecryptItem",
                                         "RestrictFolder",
                                         "RemoveRestriction",
                                         "LockPyxa"};
// A command added to TCommandId without a name here stops the build.
static_assert(std::size(kCommandNames) == kCommandCount);

TCommandSet Commands(std::initializer_list<C> commands)
{
    TCommandSet set;
    for (const C command : commands)
        set.Put(command, true);
    return set;
}

// The commands of one set that the other lacks, by name, for readable failures.
std::string Difference(const TCommandSet& a, const TCommandSet& b)
{
    std::string names;
    for (size_t i = 0; i < kCommandCount; ++i) {
        // Names in a but not in b, joined by commas; for example, a = {Save, Find} and b = {Find}
        // give "Save", and no difference gives "none".
        if (a[i] && !b[i])
            names += std::string(names.empty() ? "" : ", ") + kCommandNames[i];
    }
    return names.empty() ? "none" : names;
}

TCommandSet EnabledSet(const TCommandState& state)
{
    TCommandSet set;
    for (size_t i = 0; i < kCommandCount; ++i)
        set.Put(static_cast<C>(i), state.Enabled(static_cast<C>(i)));
    return set;
}

TCommandSet VisibleSet(const TCommandState& state, std::initializer_list<C> among)
{
    TCommandSet set;
    // Only the listed commands are asked and all others stay unset, so the result must be compared
    // with a set drawn from the same list.
    for (const C command : among)
        set.Put(command, state.Visible(command));
    return set;
}

// A small catalogue: folder "docs" (with file "a.txt") and top-level file "b.txt".
class CommandStateTest : public ::testing::Test {
public:
    TTreeNode* Add(TTreeNode* parent, const std::string& name, bool folder)
    {
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->IsFolder = folder;
        // The tree takes the item and returns the node that holds it; a nullptr parent puts the
        // node at the top level.
        return Container.Tree.Add(parent, std::move(item));
    }
    void Fill()
    {
        // Folder and File stay nullptr until Fill runs, so any case that touches them calls it
        // first, as kSelectFile and kSelectFolder do.
        Folder = Add(nullptr, "docs", true);
        Add(Folder, "a.txt", false);
        File = Add(nullptr, "b.txt", false);
    }

    test::FakeHost Host;
    // Host is declared first, so it is built before the container that takes it.
    TContainer Container {Host};
    test::TempDir Dir;
    TTreeNode* Folder = nullptr;
    TTreeNode* File = nullptr;
};

// Commands whose state depends on nothing but being available.
const std::initializer_list<C> kAlways = {C::WipeFile,           C::OpenNewPyxa,    C::OpenLog,
                                          C::InstallContextMenu, C::InstallDesktop, C::InstallStartMenu,
                                          C::InstallSendTo};

struct EnablingCase {
    std::string Name;
    std::function<void(CommandStateTest&)> Arrange;
    // Left default-built in most cases; Busy and Available are set only where a case tests them.
    TSurfaceState Surface;
    TCommandSet Expected;  // besides the commands that are always available
};

class CommandEnabling : public CommandStateTest, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(CommandEnabling, FollowsTheContainerState)
{
    const EnablingCase& c = GetParam();
    c.Arrange(*this);
    // The always-available commands are added here, so each case lists only the commands that
    // depend on the state.
    const TCommandSet expected = c.Expected | Commands(kAlways);
    const TCommandSet actual = EnabledSet(CommandState(Container, c.Surface));
    EXPECT_EQ(actual, expected) << "enabled but should not be: " << Difference(actual, expected)
                                << "\ndisabled but should be enabled: " << Difference(expected, actual);
}

const auto kNothing = [](CommandStateTest&) {};
const auto kFill = [](CommandStateTest& fixture) { fixture.Fill(); };
const auto kSelectFile = [](CommandStateTest& fixture) {
    fixture.Fill();
    fixture.Container.SetSelectedItem(fixture.File);
};
const auto kSelectFolder = [](CommandStateTest& fixture) {
    fixture.Fill();
    fixture.Container.SetSelectedItem(fixture.Folder);
};
const auto kLockWithFileSelected = [](CommandStateTest& fixture) {
    kSelectFile(fixture);
    fixture.Container.SetLocked(true);
};
// These are enabled whenever an unlocked catalogue has an item selected; a file adds EncryptItem,
// while a folder adds the add commands and the three folder encryption commands.
const std::initializer_list<C> kFileCommands = {C::Extract, C::Delete,     C::Comments,       C::Colour,
                                                C::Rename,  C::SortFolder, C::SortBranch,     C::CollapseBranch,
                                                C::Find,    C::ShowInfo,   C::AllowRearrange, C::SetGlobalPassword,
                                                C::LockPyxa};
const std::initializer_list<C> kAddCommands = {C::CreateFolder, C::AddFiles, C::AddFolders};

TCommandSet With(std::initializer_list<C> base, std::initializer_list<C> more)
{
    return Commands(base) | Commands(more);
}

TCommandSet Without(const TCommandSet& base, std::initializer_list<C> less)
{
    // Clears the listed commands from base and keeps the rest; for example,
    // Without(kFolderSelected, {RestrictFolder}) keeps every folder command but that one.
    return base & ~Commands(less);
}

const TCommandSet kFolderSelected =
    With(kFileCommands, kAddCommands) | Commands({C::EncryptFolder, C::DecryptFolder, C::RestrictFolder});

// An empty catalogue enables only the add commands, AllowRearrange and SetGlobalPassword. Once
// nodes exist, Extract, Delete, sorting, Find, LockPyxa and the folder encryption commands apply
// even with no selection, while Comments, Colour, Rename, ShowInfo and the item commands wait for
// a selected item.
INSTANTIATE_TEST_SUITE_P(
    States, CommandEnabling,
    ::testing::Values(
        EnablingCase {"EmptyNewCatalogue", kNothing, {},
                      Commands({C::CreateFolder, C::AddFiles, C::AddFolders, C::AllowRearrange,
                                C::SetGlobalPassword})},
        EnablingCase {"NodesButNoSelection", kFill, {},
                      With(kAddCommands, {C::Extract, C::Delete, C::AllowRearrange, C::SortFolder, C::SortBranch,
                                          C::CollapseBranch, C::Find, C::SetGlobalPassword, C::LockPyxa,
                                          C::EncryptFolder, C::DecryptFolder})},
        EnablingCase {"FileSelected", kSelectFile, {}, With(kFileCommands, {C::EncryptItem})},
        EnablingCase {"EncryptedFileSelected",
                      [](CommandStateTest& fixture) {
                          kSelectFile(fixture);
                          // Marking the item encrypted swaps EncryptItem for DecryptItem and
                          // changes nothing else.
                          fixture.File->Item().Encrypted = true;
                      },
                      {}, With(kFileCommands, {C::DecryptItem})},
        EnablingCase {"FolderSelected", kSelectFolder, {}, kFolderSelected},
        EnablingCase {"RestrictedFolderSelected",
                      [](CommandStateTest& fixture) {
                          kSelectFolder(fixture);
                          // On a folder the same flag swaps RestrictFolder for RemoveRestriction,
                          // while EncryptFolder and DecryptFolder stay enabled.
                          fixture.Folder->Item().Encrypted = true;
                      },
                      {},
                      Without(kFolderSelected, {C::RestrictFolder}) | Commands({C::RemoveRestriction})},
        EnablingCase {"LockedFileWithoutComments", kLockWithFileSelected, {},
                      Commands({C::Extract, C::CollapseBranch, C::Find, C::ShowInfo, C::SetGlobalPassword,
                                C::LockPyxa})},
        EnablingCase {"LockedFileWithCommentsKeepsThemReadable",
                      [](CommandStateTest& fixture) {
                          kLockWithFileSelected(fixture);
                          // Non-empty comments keep Comments enabled under the lock, so they can
                          // still be read.
                          fixture.File->Item().Comments = "read me";
                      },
                      {},
                      Commands({C::Extract, C::Comments, C::CollapseBranch, C::Find, C::ShowInfo,
                                C::SetGlobalPassword, C::LockPyxa})},
        EnablingCase {"LockedFolderAllowsNoAdding",
                      [](CommandStateTest& fixture) {
                          kSelectFolder(fixture);
                          // Locked with a folder selected, the same six commands stay enabled as
                          // with a file: no adding, editing or folder encryption.
                          fixture.Container.SetLocked(true);
                      },
                      {}, Commands({C::Extract, C::CollapseBranch, C::Find, C::ShowInfo, C::SetGlobalPassword,
                                    C::LockPyxa})},
        EnablingCase {"BusyDisablesTheItemButtons", kSelectFolder, {.Busy = true},
                      Without(kFolderSelected, {C::CreateFolder, C::AddFiles, C::AddFolders, C::Extract, C::Delete,
                                                C::Comments, C::Colour, C::Rename})},
        EnablingCase {"AutomaticPasswordSwapsItsPair",
                      [](CommandStateTest& fixture) { fixture.Container.SetGlobalPassword("secret"); },
                      {},
                      Commands({C::CreateFolder, C::AddFiles, C::AddFolders, C::AllowRearrange,
                                C::ClearGlobalPassword})},
        EnablingCase {"SavedContainer",
                      [](CommandStateTest& fixture) {
                          test::WriteFile(fixture.Dir / "box.pyxa", "x");
                          // The file exists on disk, so ShowInfo, TestPyxa, SaveAs, RenamePyxa,
                          // DeletePyxa and WipePyxa are enabled; Save is not, since nothing
                          // changed.
                          fixture.Container.SetFileName(fixture.Dir / "box.pyxa");
                      },
                      {},
                      Commands({C::CreateFolder, C::AddFiles, C::AddFolders, C::AllowRearrange,
                                C::SetGlobalPassword, C::ShowInfo, C::TestPyxa, C::SaveAs, C::RenamePyxa,
                                C::DeletePyxa, C::WipePyxa})},
        EnablingCase {"ChangedContainerWhoseFileIsGone",
                      [](CommandStateTest& fixture) {
                          fixture.Container.SetFileName(fixture.Dir / "gone.pyxa");
                          // The name points to no file and the container is marked changed, so
                          // Save is enabled while TestPyxa and ShowInfo are not; RenamePyxa,
                          // DeletePyxa and WipePyxa still are.
                          fixture.Container.SetModified(true, false);
                      },
                      {},
                      Commands({C::CreateFolder, C::AddFiles, C::AddFolders, C::AllowRearrange,
                                C::SetGlobalPassword, C::Save, C::SaveAs, C::RenamePyxa, C::DeletePyxa,
                                C::WipePyxa})},
        EnablingCase {"CommandsTheFrontEndCannotRunStayDisabled", kSelectFolder,
                      {.Available = ~Commands({C::Delete, C::RestrictFolder})},
                      Without(kFolderSelected, {C::Delete, C::RestrictFolder})}),
    [](const auto& testInfo) { return testInfo.param.Name; });

struct VisibilityCase {
    std::string Name;
    std::function<void(CommandStateTest&)> Arrange;
    bool ShowAll = false;
    // Compared only over kEncryptionMenu, since VisibleSet asks about nothing else.
    TCommandSet Visible;  // among the encryption menu's items
};

const std::initializer_list<C> kEncryptionMenu = {C::SetGlobalPassword, C::ClearGlobalPassword, C::EncryptFolder,
                                                  C::DecryptFolder,     C::EncryptItem,         C::DecryptItem,
                                                  C::RestrictFolder,    C::RemoveRestriction,   C::LockPyxa};

class EncryptionMenuVisibility : public CommandStateTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(EncryptionMenuVisibility, ShowsOneItemOfEachPair)
{
    const VisibilityCase& c = GetParam();
    c.Arrange(*this);
    // The surface is built from ShowAll alone, so its other fields keep their defaults.
    const TCommandSet actual = VisibleSet(CommandState(Container, {.ShowAll = c.ShowAll}), kEncryptionMenu);
    EXPECT_EQ(actual, c.Visible) << "shown but should not be: " << Difference(actual, c.Visible)
                                 << "\nhidden but should show: " << Difference(c.Visible, actual);
}

// Without ShowAll only enabled items show. With ShowAll, each pair shows one side: the password
// pair by whether a password is set, the item pair by the selected item's flag, and the
// restriction pair by the selected folder's flag. EncryptFolder, DecryptFolder and LockPyxa show
// as well, and EncryptItem shows even when nothing is selected.
INSTANTIATE_TEST_SUITE_P(
    States, EncryptionMenuVisibility,
    ::testing::Values(VisibilityCase {"EmptyCatalogueShowsOnlyTheEnabledPasswordItem", kNothing, false,
                                      Commands({C::SetGlobalPassword})},
                      VisibilityCase {"EmptyCatalogueInShowAllMode", kNothing, true,
                                      Commands({C::SetGlobalPassword, C::LockPyxa, C::EncryptFolder, C::DecryptFolder,
                                                C::RestrictFolder, C::EncryptItem})},
                      VisibilityCase {"RestrictedFolderInShowAllMode",
                                      [](CommandStateTest& fixture) {
                                          kSelectFolder(fixture);
                                          fixture.Folder->Item().Encrypted = true;
                                          // Both flags flip their pair: the folder's flag shows
                                          // RemoveRestriction, and the password shows
                                          // ClearGlobalPassword.
                                          fixture.Container.SetGlobalPassword("secret");
                                      },
                                      true,
                                      Commands({C::ClearGlobalPassword, C::LockPyxa, C::EncryptFolder, C::DecryptFolder,
                                                C::RemoveRestriction, C::EncryptItem})},
                      VisibilityCase {"EncryptedFileInShowAllMode",
                                      [](CommandStateTest& fixture) {
                                          kSelectFile(fixture);
                                          // Only the item pair changes: DecryptItem replaces
                                          // EncryptItem.
                                          fixture.File->Item().Encrypted = true;
                                      },
                                      true,
                                      Commands({C::SetGlobalPassword, C::LockPyxa, C::EncryptFolder, C::DecryptFolder,
                                                C::RestrictFolder, C::DecryptItem})},
                      VisibilityCase {"LockedKeepsThePasswordItems",
                                      [](CommandStateTest& fixture) {
                                          kLockWithFileSelected(fixture);
                                          // Under the lock, without ShowAll, only LockPyxa and the
                                          // password item show, and the password item is
                                          // ClearGlobalPassword because a password is set.
                                          fixture.Container.SetGlobalPassword("secret");
                                      },
                                      false, Commands({C::ClearGlobalPassword, C::LockPyxa})}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(CommandStateTest, OtherMenuItemsShowWhenEnabledOrInShowAllMode)
{
    for (const bool showAll : {false, true}) {
        const TCommandState state = CommandState(Container, {.ShowAll = showAll});
        // On an empty catalogue Extract and TestPyxa are disabled, so they show only in ShowAll
        // mode, while the enabled AddFiles shows in both modes.
        EXPECT_EQ(state.Visible(C::Extract), showAll);
        EXPECT_EQ(state.Visible(C::TestPyxa), showAll);
        EXPECT_TRUE(state.Visible(C::AddFiles));
        EXPECT_EQ(state.OptionsMenuVisible(), showAll) << "no option of the sub-menu applies to an empty catalogue";
        // Available is given as an empty set here, and these commands must still show in both
        // modes.
        for (const C always : {C::OpenLog, C::WipeFile, C::OpenNewPyxa})
            EXPECT_TRUE(CommandState(Container, {.ShowAll = showAll, .Available = {}}).Visible(always));
    }
    Fill();
    // Once the tree has nodes, some option of the sub-menu applies, so it shows without ShowAll.
    EXPECT_TRUE(CommandState(Container, {}).OptionsMenuVisible());
}

TEST_F(CommandStateTest, LockingAndUnlockingRestoresEveryCommand)
{
    kSelectFolder(*this);
    const TCommandSet before = EnabledSet(CommandState(Container, {}));
    // The lock disables the folder encryption commands that a selected folder otherwise enables.
    ApplyReadOnlyLock(Container, true);
    EXPECT_FALSE(CommandState(Container, {}).Enabled(C::EncryptFolder));
    ApplyReadOnlyLock(Container, false);
    const TCommandSet after = EnabledSet(CommandState(Container, {}));
    EXPECT_EQ(after, before | Commands({C::Save, C::SaveAs})) << "a toggle of the lock marks the index changed";
}

}  // namespace
}  // namespace pyxa
