/*
 * Sets and lifts the access restriction on the selected folder. Setting stores a password in the
 * folder item's TmpPass, sets its Encrypted flag and collapses the node. Lifting first checks the
 * password through FolderPasswordGiven, then clears both and expands the node. Only folder nodes
 * are acted on, and nothing happens while the container is locked. Both commands end by marking
 * the container modified, updating the status text and logging the folder's name. On a folder,
 * Encrypted is only the flag that IsRestrictedFolder reads, and no file data is touched.
 */
#include "protection/RestrictionCommands.h"

#include "protection/FolderRestriction.h"

namespace pyxa {

namespace {

TTreeNode* SelectedFolder(const TContainer& container)
{
    TTreeNode* node = container.SelectedItem();
    // A selected file, or no selection at all, gives null, and both commands then return false.
    return node && node->IsFolder() ? node : nullptr;
}

// The automatic password when one is set, else a new one the user gives; nullopt when cancelled.
std::optional<std::string> NewPassword(TContainer& container, const std::string& label)
{
    // The automatic password is taken without asking. A folder restricted this way later opens
    // silently for as long as the automatic password stays the same.
    if (!container.GlobalPassword().empty())
        return container.GlobalPassword();
    TPasswordRequest request;
    request.Mode = 1;
    request.Label = label;
    request.ShowAutomatic = false;
    const TPasswordAnswer answer = container.Host.AskPassword(request);
    if (!answer.Accepted)
        return std::nullopt;
    return answer.Password;
}

void Report(TContainer& container, const std::string& status, const std::string& log, const TTreeNode& folder)
{
    container.SetModified(true, false);
    container.Host.SetStatusText(status);
    container.Host.Display(log, folder.Text(), liInformation, false, false);
}

}  // namespace

bool RestrictFolderCommand(TContainer& container)
{
    TTreeNode* folder = SelectedFolder(container);
    if (!folder || container.Locked())
        return false;
    const std::optional<std::string> password =
        NewPassword(container, "The access to the folder \"" + folder->Text() +
                                   "\" will be restricted using password (NOTE: The files will not be encrypted)...");
    if (!password)
        return false;
    folder->Item().TmpPass = *password;
    folder->Item().Encrypted = true;
    // Collapsed so that the next expand or walk into it goes through OpenRestrictedFolder's
    // password check.
    folder->Expanded = false;
    Report(container, "The restriction was set.", "Opening restriction was set", *folder);
    return true;
}

bool RemoveRestrictionCommand(TContainer& container)
{
    TTreeNode* folder = SelectedFolder(container);
    if (!folder || container.Locked() || !IsRestrictedFolder(*folder))
        return false;
    // Only who knows the password may lift the protection; one without a password opens freely.
    if (!folder->Item().TmpPass.empty() &&
        !FolderPasswordGiven(container, *folder,
                             "The access restriction for the folder \"" + folder->Text() + "\" will be removed..."))
        return false;
    // TmpPass is cleared along with Encrypted, so the lifted folder keeps no password.
    folder->Item().TmpPass.clear();
    folder->Item().Encrypted = false;
    folder->Expanded = true;
    Report(container, "The restriction was removed.", "Opening restriction was removed", *folder);
    return true;
}

}  // namespace pyxa
