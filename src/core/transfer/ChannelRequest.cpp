/*
 * Carries out a request text that was left in FileNameTmp. ParseChannelRequest splits the text
 * into lines, reads header fields from the first line with SplitToken, and keeps each later line
 * as a path, empty lines included. RunChannelRequest then refuses, ignores, hands back one
 * container path to open, or picks a target and passes the paths to AddDroppedPaths.
 */
#include "transfer/ChannelRequest.h"

#include "editing/NameRules.h"
#include "transfer/DroppedPaths.h"

#include <charconv>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultFolderName = "Folder";

std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed: "  a b" becomes "a b", and an all-blank text becomes
    // empty.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A CR LF pair is one break. The loop stops once start reaches the end, so a closing break
        // adds no empty line, while two breaks in a row still give an empty line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// A number that is not one counts as 0.
int CountOf(const std::string& value)
{
    int count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    // The whole value must parse, and SplitToken leaves the part after '=' untrimmed: "12" gives
    // 12, but "12x", " 12" and values beyond int's range give 0.
    return error == std::errc() && end == value.data() + value.size() ? count : 0;
}

void ReadHeader(std::string header, TChannelRequest& request)
{
    // Each pass cuts one field off at '|' and splits it at '='. A field without '=' is a key with
    // an empty value, unknown keys are skipped, and a later duplicate wins. For example,
    // "FileCount=2|DefFolder=1" sets 2 and true.
    while (!header.empty()) {
        std::string field;
        std::string key;
        SplitToken('|', header, field);
        SplitToken('=', field, key);
        if (key == "FileCount")
            request.FileCount = CountOf(field);
        else if (key == "DefFolder")
            request.DefFolder = field == "1";
        else if (key == "Encrypt")
            request.Encrypt = field == "1";
    }
}

// The first folder named "Folder" from start on among its siblings, else a new one below parent.
TTreeNode* DefaultFolder(TCatalogue& tree, TTreeNode* parent, TTreeNode* start)
{
    const TTreeNode* owner = start ? start->Parent() : nullptr;
    const int first = start ? start->IndexInParent() : 0;
    for (int row = first; row < tree.ChildCount(owner); ++row) {
        TTreeNode* sibling = tree.Child(owner, row);
        if (sibling->IsFolder() && sibling->Text() == kDefaultFolderName)
            return sibling;
    }
    return AddFolderNode(tree, parent, kDefaultFolderName);
}

// The folder that holds path, whether it names a file or a folder.
fs::path HoldingFolder(const fs::path& path)
{
    fs::path held = path;
    // Trailing separators go first: "/a/b/" and "/a/b.txt" both yield "/a".
    while (!held.has_filename() && held.has_relative_path())
        held = held.parent_path();
    return held.parent_path();
}

void RefuseLocked(TContainer& container)
{
    container.Host.SetStatusText("Pyxa is locked, cannot continue.");
    container.Host.Display("Pyxa is locked, cannot continue.", "", liWarning, false, true);
}

}  // namespace

void SplitToken(char separator, std::string& text, std::string& token)
{
    const size_t at = text.find(separator);
    if (at == std::string::npos) {
        token = std::move(text);
        text.clear();
        return;
    }
    token = Trimmed(text.substr(0, at));
    text.erase(0, at + 1);
}

std::optional<TChannelRequest> ParseChannelRequest(const std::string& text)
{
    std::vector<std::string> lines = Lines(text);
    if (lines.size() < 2)
        return std::nullopt;
    TChannelRequest request;
    ReadHeader(lines.front(), request);
    for (size_t i = 1; i < lines.size(); ++i)
        request.Paths.emplace_back(lines[i]);
    return request;
}

TRequestResult RunChannelRequest(TContainer& container, bool encrypt, const std::function<void()>& setAutomaticPassword)
{
    TRequestResult result;
    const std::string text = container.FileNameTmp.string();
    // Cleared before any check, so a request text is acted on once, even when it is refused or
    // ignored.
    container.FileNameTmp.clear();
    if (text.empty())
        return result;
    // Checked before the size limit and the parse, so a locked container refuses even a malformed
    // request.
    if (container.Locked()) {
        RefuseLocked(container);
        result.Outcome = TRequestOutcome::Refused;
        return result;
    }
    const std::optional<TChannelRequest> request =
        text.size() <= kMaxRequestBytes ? ParseChannelRequest(text) : std::nullopt;
    if (!request)
        return result;
    // Both the sender's count and the actual number of paths must be 1.
    if (request->FileCount == 1 && request->Paths.size() == 1 && IsContainerFile(request->Paths.front())) {
        container.FileNameTmp = request->Paths.front();
        result.Outcome = TRequestOutcome::OpenContainer;
        return result;
    }
    THost& host = container.Host;
    container.SetModified(true, true);
    host.Display("Adding file/s", "", liInformation, false, false);
    host.SetBusy(true, true);
    TTreeNode* selected = container.SelectedItem();
    // A selected file gives way to its parent, in the selection too, so the paths are added beside
    // it.
    if (selected && !selected->IsFolder()) {
        selected = selected->Parent();
        container.SetSelectedItem(selected);
    }
    TTreeNode* target = request->DefFolder ? DefaultFolder(container.Tree, selected, selected) : selected;
    // Runs only when no global password is set, whether encryption comes from the request or from
    // encrypt.
    if ((request->Encrypt || encrypt) && container.GlobalPassword().empty())
        setAutomaticPassword();
    TTreeNode* last = AddDroppedPaths(container, target, request->Paths, result.Counters);
    container.CanSelect = true;
    if (last) {
        container.SetSelectedItem(last);
        result.SaveFolder = HoldingFolder(request->Paths.front());
    }
    ReportAddTotals(host, result.Counters);
    host.SetBusy(false, false);
    result.Outcome = TRequestOutcome::Added;
    return result;
}

}  // namespace pyxa
