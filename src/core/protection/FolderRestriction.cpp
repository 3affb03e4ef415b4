/*
 * Decides whether a folder node may be expanded. A folder with Encrypted set is restricted, and
 * while it is closed with a non-empty TmpPass it opens only once that password is given. The
 * automatic password is compared first, and only when it differs is the host's prompt shown. A
 * wrong answer is logged and shown in a message box, and a cancelled prompt asks the host to
 * cancel. OpenRestrictedFolder uses FolderPasswordGiven for its check, and the restriction
 * commands call FolderPasswordGiven directly.
 */
#include "protection/FolderRestriction.h"

namespace pyxa {

namespace {

constexpr int kInvalidPasswordBoxIcon = 105;

bool AsksPassword(const TTreeNode& folder)
{
    // A folder that is already expanded, or restricted with an empty TmpPass, opens without any
    // check.
    return IsRestrictedFolder(folder) && !folder.Expanded && !folder.Item().TmpPass.empty();
}

TPasswordRequest FolderPasswordRequest(const std::string& label)
{
    TPasswordRequest request;
    request.Mode = 2;
    request.Label = label;
    request.ShowAutomatic = false;
    return request;
}

void ReportWrongPassword(THost& host, const TTreeNode& folder)
{
    host.Display("Invalid password opening folder", folder.Text(), liPassword, false, false);
    host.TaskMessageBox("Invalid password", "", kInvalidPasswordBoxIcon, mbOK);
}

}  // namespace

bool IsRestrictedFolder(const TTreeNode& node)
{
    return node.IsFolder() && node.Item().Encrypted;
}

// Passwords compare exactly: a difference in letter case is a wrong password.
bool FolderPasswordGiven(TContainer& container, const TTreeNode& folder, const std::string& label)
{
    const std::string& password = folder.Item().TmpPass;
    // Compared before prompting, so a folder whose password equals the automatic one opens without
    // asking.
    if (container.GlobalPassword() == password)
        return true;
    const TPasswordAnswer answer = container.Host.AskPassword(FolderPasswordRequest(label));
    if (!answer.Accepted) {
        // A cancelled prompt stops a running walk, whatever the front end did itself.
        container.Host.RequestCancel();
        return false;
    }
    if (answer.Password == password)
        return true;
    ReportWrongPassword(container.Host, folder);
    return false;
}

bool OpenRestrictedFolder(TContainer& container, TTreeNode& folder)
{
    if (AsksPassword(folder) &&
        !FolderPasswordGiven(container, folder, "The folder \"" + folder.Text() + "\" is open protected..."))
        return false;
    // A non-folder node never asks (IsRestrictedFolder needs IsFolder), so it gets true and is
    // left unchanged.
    if (folder.IsFolder())
        folder.Expanded = true;
    return true;
}

}  // namespace pyxa
