#pragma once
// Which command is available in which state of the container, and which menu items show. Every
// front end asks here: states are computed from the container, never read back from a control, so
// an item that was disabled or hidden once comes back as soon as the state allows it.

#include "model/Container.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace pyxa {

enum class TCommandId : int {
    CreateFolder,
    AddFiles,
    AddFolders,
    Extract,
    Delete,
    Colour,
    Comments,
    AllowRearrange,
    Save,
    Rename,
    SortFolder,
    SortBranch,
    CollapseBranch,
    Find,
    ShowInfo,
    TestPyxa,
    SaveAs,
    RenamePyxa,
    DeletePyxa,
    WipePyxa,
    WipeFile,
    OpenNewPyxa,
    OpenLog,
    InstallContextMenu,
    InstallDesktop,
    InstallStartMenu,
    InstallSendTo,
    SetGlobalPassword,
    ClearGlobalPassword,
    EncryptFolder,
    DecryptFolder,
    EncryptItem,
    DecryptItem,
    RestrictFolder,
    RemoveRestriction,
    LockPyxa,
    Count,
};
inline constexpr size_t kCommandCount = static_cast<size_t>(TCommandId::Count);

// One flag per command.
class TCommandSet : public std::bitset<kCommandCount> {
public:
    using std::bitset<kCommandCount>::bitset;
    TCommandSet(const std::bitset<kCommandCount>& bits) : std::bitset<kCommandCount>(bits) {}
    bool Has(TCommandId command) const { return test(static_cast<size_t>(command)); }
    void Put(TCommandId command, bool value) { set(static_cast<size_t>(command), value); }
};

// The commands of the "Additional options..." sub-menu of the context menu.
inline constexpr std::array kOptionsMenuCommands {TCommandId::SortFolder, TCommandId::SortBranch,
                                                  TCommandId::CollapseBranch, TCommandId::Find, TCommandId::ShowInfo};

// What the front end adds to the container's state.
struct TSurfaceState {
    bool Busy = false;     // a long operation runs
    bool ShowAll = false;  // "Show all menu items..." was chosen: disabled items show greyed
    // The commands the front end can run; any other stays disabled, whatever the rules say.
    TCommandSet Available = TCommandSet().set();
};

class TCommandState {
public:
    bool Enabled(TCommandId command) const { return FEnabled.Has(command); }
    // Whether the command's menu item shows (buttons always show).
    bool Visible(TCommandId command) const { return FVisible.Has(command); }
    // Whether the context menu's "Additional options..." sub-menu shows.
    bool OptionsMenuVisible() const { return FOptionsMenuVisible; }

private:
    friend TCommandState CommandState(const TContainer& container, const TSurfaceState& surface);
    TCommandState(const TCommandSet& enabled, const TCommandSet& visible, bool optionsMenuVisible)
        : FEnabled(enabled), FVisible(visible), FOptionsMenuVisible(optionsMenuVisible)
    {
    }

    TCommandSet FEnabled;
    TCommandSet FVisible;
    bool FOptionsMenuVisible = false;
};

TCommandState CommandState(const TContainer& container, const TSurfaceState& surface);

}  // namespace pyxa
