#pragma once
// The state of the open container: its file, the catalogue, the modified flags, the selected
// node, the automatic password, the read-only lock and the working folder.

#include "model/Catalogue.h"
#include "model/PendingMemory.h"
#include "support/HeldFile.h"
#include "support/Host.h"
#include "support/WorkingFolder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pyxa {

class TContainer {
public:
    explicit TContainer(THost& host);
    TContainer(const TContainer&) = delete;
    TContainer& operator=(const TContainer&) = delete;

    THost& Host;
    TCatalogue Tree;
    TWorkingFolder WorkingFolder;

    std::filesystem::path FileNameTmp;  // hand-over for a deferred open or save
    bool CanSelect = true;
    bool ModifiedInd = false;  // the index differs from the file's
    bool ModifiedDat = false;  // stored data must be rewritten
    bool RestoreOriginalDate = true;
    bool Extracting = false;  // preselects the password dialog's automatic box
    TDateTimeZ LastSaved;     // the index's own date, as read when the file was opened
    // The file the catalogue was read from or last saved to, held open: stored items are read
    // from it, and its stamp tells whether another program changed the file since. Opening and
    // saving set it, closing the catalogue lets go of it; renaming keeps it.
    THeldFile Source;
    // What the packed data its pending items keep in memory may take.
    std::shared_ptr<TPendingMemory> PendingMemory = std::make_shared<TPendingMemory>(kPendingMemoryLimit);

    // Records a change; (false, false) clears both flags. A set flag is never cleared alone.
    void SetModified(bool statusInd, bool statusDat);
    bool Modified() const { return ModifiedInd || ModifiedDat; }

    // Empty for a container never saved.
    const std::filesystem::path& FileName() const { return FFileName; }
    void SetFileName(const std::filesystem::path& fileName);

    // The automatic password; empty when none is set.
    const std::string& GlobalPassword() const { return FGlobalPassword; }
    void SetGlobalPassword(const std::string& password);

    TTreeNode* SelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(TTreeNode* node);

    bool Locked() const { return FLocked; }
    void SetLocked(bool locked);

    // Empties the catalogue with its temporary files; with full reset also returns to the state
    // of a new, unnamed container.
    void CloseCatalogue(bool fullReset);

    // A scratch file name in the working folder (not created).
    std::filesystem::path NewTempFileName() const;

private:
    std::filesystem::path FFileName;
    std::string FGlobalPassword;
    TTreeNode* FSelectedItem = nullptr;
    bool FLocked = false;
};

}  // namespace pyxa
