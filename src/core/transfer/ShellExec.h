#pragma once
// Opening items in place: an item is restored as a plain copy for the desktop's program, and
// changes to the copy are taken back into the catalogue when the user agrees. Every copy lives
// alone in its own folder under "~Shell", so two items of the same name never share one.
//
// The program's end is only a hint: many programs hand the file to an instance already running
// and exit at once, and many save by writing a new file and renaming it over the old one. So the
// front end launches, waits for the process and watches each copy's folder; it reports here when
// a program ended and when a copy changed and then stayed still. The decisions are made here.

#include "model/Catalogue.h"
#include "model/Container.h"
#include "support/FileStamp.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pyxa {

enum class TExecState {
    Running,    // the program runs as a process of its own; changes are looked at when it ends
    HandedOff,  // the file went to another instance: each settled change is looked at
};

struct TExeInfo {
    int Id = 0;
    std::filesystem::path FilePath;  // the copy
    std::string Name;                // the item's name, for messages once the item is gone
    // The copy as restored, or as last taken back or declined. Size, time to the nanosecond and
    // the file itself: a quick save that keeps the size is still a change.
    TFileStamp FileStamp;
    TTreeNode* UserPtr = nullptr;  // null once the item left the catalogue
    bool Encrypted = false;        // the copy is wiped, not only deleted
    TExecState State = TExecState::Running;
};

// A program that ends sooner than this with its copy unchanged passed the file on to an
// instance already running, rather than being closed by the user.
inline constexpr std::chrono::milliseconds kHandOffTime {3000};

class CExec : private TCatalogueObserver {
public:
    explicit CExec(TContainer& container);
    ~CExec() override;
    CExec(const CExec&) = delete;
    CExec& operator=(const CExec&) = delete;

    // Restores the file item of node into a new folder under "~Shell" and starts its record.
    // Nothing when the restore failed; the failure is logged.
    std::optional<int> OpenItem(TTreeNode& node);
    const TExeInfo* Find(int id) const;
    const std::vector<std::unique_ptr<TExeInfo>>& ExeList() const { return FExeList; }

    // No program could be started for the copy: the user is told, the copy removed.
    void LaunchFailed(int id);
    // The program started without a process of its own to wait for.
    void HandedOff(int id);
    // The program's process ended after running for ranFor.
    void ProgramEnded(int id, std::chrono::milliseconds ranFor);
    // The copy changed and has stayed still since. Looked at only once the program passed the
    // file on; a running program's changes are looked at when it ends.
    void CopySettled(int id);
    // Before the catalogue goes: the question for every changed copy whose item is still there.
    // False when the user cancelled.
    bool AskPendingChanges();

private:
    enum class TReview {
        Gone,       // the copy no longer exists
        Unchanged,  // as restored or as last answered
        Answered,   // changed, and the user was asked or told
        Kept,       // changed, but its item is gone: the copy stays and the log names it
    };

    TExeInfo* Record(int id);
    TReview ReviewCopy(TExeInfo& info);
    bool AskToTakeBack(TExeInfo& info);
    void TakeBack(TExeInfo& info);
    // Removes the copy (wiped when the item is encrypted) with its folder, and the record.
    void Ended(int id);
    void RemoveCopy(const TExeInfo& info);
    // Drops the record, leaving its copy where it is.
    void Forget(int id);

    void BeforeInsert(const TTreeNode* parent, int position) override;
    void AfterInsert() override;
    void BeforeRemove(const TTreeNode* node) override;
    void AfterRemove() override;
    void BeforeMove(const TTreeNode* node, const TTreeNode* parent, int position) override;
    void AfterMove() override;
    void BeforeReorder(const TTreeNode* parent) override;
    void AfterReorder() override;
    void BeforeClear() override;
    void AfterClear() override;

    TContainer& FContainer;
    std::vector<std::unique_ptr<TExeInfo>> FExeList;
    int FLastId = 0;
    bool FCancelled = false;  // the last question was cancelled
};

}  // namespace pyxa
