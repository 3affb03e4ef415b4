#pragma once
// Requests that other processes (the file managers' menu entries) hand to the running window: a
// header line of "Key=Value" fields joined by "|", then one full path per line. The files and
// folders are added below the selected folder, or into a folder named "Folder" there; one
// container file requested alone is opened instead.

#include "transfer/AddItems.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pyxa {

// The most a request may hold; a longer one is refused whole.
inline constexpr size_t kMaxRequestBytes = 16 * 1024 * 1024;

// When text holds separator: token is the part before its first occurrence without surrounding
// blanks, and that part and the separator leave text. Otherwise token is the whole text as it
// is and text becomes empty.
void SplitToken(char separator, std::string& text, std::string& token);

struct TChannelRequest {
    int FileCount = 0;       // as the sender counted; acted on only when 1
    bool DefFolder = false;  // add into the folder "Folder" below the target
    bool Encrypt = false;    // encrypt: ask for the automatic password first when none is set
    std::vector<std::filesystem::path> Paths;
};

// The request in text (UTF-8). Lines end at CR LF, CR or LF; a line break at the very end starts
// no line of its own. Nothing for fewer than two lines.
std::optional<TChannelRequest> ParseChannelRequest(const std::string& text);

enum class TRequestOutcome {
    Ignored,        // empty, or no path line
    Refused,        // the container is locked
    OpenContainer,  // FileNameTmp names the container to open
    Added,          // the paths were added and the totals reported
};

struct TRequestResult {
    TRequestOutcome Outcome = TRequestOutcome::Ignored;
    TAddCounters Counters;
    // After an add that put something into the catalogue: where the save dialog starts, the folder
    // that holds the first requested path (a file's folder, a folder's parent).
    std::filesystem::path SaveFolder;
};

// Carries out the request text found in FileNameTmp, which is cleared. encrypt: whether files are
// to be encrypted beyond what the request says (the Scroll Lock light); setAutomaticPassword runs
// the command that sets the automatic password.
TRequestResult RunChannelRequest(TContainer& container, bool encrypt,
                                 const std::function<void()>& setAutomaticPassword);

}  // namespace pyxa
