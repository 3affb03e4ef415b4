#pragma once
// The engine objects of one pyxa-cli run: the terminal host, the container state and its
// working folder, which is removed again when the run ends.

#include "CliHost.h"
#include "Command.h"
#include "Password.h"
#include "model/Container.h"
#include "support/FileLock.h"
#include "support/Results.h"

#include <filesystem>

namespace pyxa::cli {

class TSession {
public:
    explicit TSession(TCliContext& context);
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // Keeps other programs from saving the container (shared) or from using it at all
    // (exclusive) until the run ends, waiting for them when they hold it.
    void HoldArchive(const std::filesystem::path& archive, TLockKind kind);
    // Opens a container; on failure prints its message and returns false.
    bool Open(const std::filesystem::path& archive);
    // Saves the catalogue to the open container, or to archive for a new one; prints a failure.
    SaveResult Save(const std::filesystem::path& archive);
    // Saves the run's edits, if it made any; once the save kept them, prints outcome (what the edit
    // did, when not empty; a copy, since the save changes the status it may come from) and the
    // save's status. False when the save failed.
    bool SaveEdits(const std::filesystem::path& archive, std::string outcome = {});
    // The item a catalogue path names; nullptr, with a message, when there is none. A closed
    // restricted folder on the way is opened with its password, as expanding it would be.
    TTreeNode* FindItem(const std::string& path);
    // Whether the run may go into folder: a closed restricted folder is opened with its password,
    // as expanding it would be; when it stays closed, a message says so.
    bool EnterFolder(TTreeNode& folder);
    // Takes the run's password from the options; false (with a message) when a named source is unusable.
    bool SetUpPasswords(const TParsedArgs& args);
    // The status text of the last operation, on standard output.
    void PrintStatus();

    TCliContext& Context;
    CliHost Host;
    TContainer Container;
    std::optional<std::string> GivenPassword;

private:
    TFileLock FArchiveLock;
};

}  // namespace pyxa::cli
