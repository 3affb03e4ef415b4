#include "ThunarActions.h"

#include "AtomicFile.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Whitespace and comments are kept as nodes and the document written back raw, so that only
// the actions that change differ from what the user had.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;
constexpr const char* kNewFileText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
constexpr mode_t kNewFileMode = 0644;

struct TActionsDocument {
    pugi::xml_document Document;
    pugi::xml_node Actions;
};

bool ParseText(TActionsDocument& parsed, const std::string& text)
{
    if (!parsed.Document.load_buffer(text.data(), text.size(), kParseOptions))
        return false;
    parsed.Actions = parsed.Document.document_element();
    return std::string_view(parsed.Actions.name()) == "actions";
}

std::optional<std::string> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return bytes.str();
}

// The file a write goes to: a symbolic link's target, so that the link stays.
fs::path WriteTarget(const fs::path& ucaFile)
{
    std::error_code error;
    if (!fs::is_symlink(ucaFile, error))
        return ucaFile;
    const fs::path target = fs::weakly_canonical(ucaFile, error);
    return error ? ucaFile : target;
}

mode_t ModeOf(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : kNewFileMode;
}

// pugixml keeps no whitespace outside the root element: each top-level node (declaration,
// document type, comments, the actions) goes on a line of its own, as such files are written.
std::string Serialized(const pugi::xml_document& document)
{
    std::ostringstream text;
    for (pugi::xml_node node : document.children()) {
        node.print(text, "", pugi::format_raw, pugi::encoding_utf8);
        text << '\n';
    }
    return text.str();
}

bool Save(const TActionsDocument& parsed, const fs::path& ucaFile)
{
    const fs::path target = WriteTarget(ucaFile);
    return WriteFileAtomically(target, Serialized(parsed.Document), ModeOf(target));
}

std::string UniqueId(pugi::xml_node action)
{
    return action.child("unique-id").text().get();
}

std::vector<pugi::xml_node> ActionsOf(pugi::xml_node actions)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node action : actions.children("action"))
        found.push_back(action);
    return found;
}

std::set<std::string> UniqueIds(pugi::xml_node actions)
{
    std::set<std::string> ids;
    for (pugi::xml_node action : ActionsOf(actions))
        ids.insert(UniqueId(action));
    return ids;
}

bool IsWhitespace(pugi::xml_node node)
{
    if (node.type() != pugi::node_pcdata)
        return false;
    return std::string_view(node.value()).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Removes an action with the line break or indentation in front of it.
void RemoveAction(pugi::xml_node actions, pugi::xml_node action)
{
    if (IsWhitespace(action.previous_sibling()))
        actions.remove_child(action.previous_sibling());
    actions.remove_child(action);
}

// A new action goes at the end, before the line break that closes the list, separated from the
// one before it as that one is from its own predecessor.
void AppendAction(pugi::xml_node actions, pugi::xml_node action)
{
    const std::vector<pugi::xml_node> existing = ActionsOf(actions);
    const pugi::xml_node before = existing.empty() ? pugi::xml_node() : existing.back().previous_sibling();
    const std::string separator = IsWhitespace(before) ? before.value() : "\n";
    pugi::xml_node tail = actions.last_child();
    if (!IsWhitespace(tail)) {
        tail = actions.append_child(pugi::node_pcdata);
        tail.set_value("\n");
    }
    actions.insert_child_before(pugi::node_pcdata, tail).set_value(separator.c_str());
    actions.insert_copy_before(action, tail);
}

void MergeAction(pugi::xml_node actions, pugi::xml_node action)
{
    const std::string id = UniqueId(action);
    bool placed = false;
    for (pugi::xml_node existing : ActionsOf(actions)) {
        if (UniqueId(existing) != id)
            continue;
        if (placed) {
            RemoveAction(actions, existing);
            continue;
        }
        actions.insert_copy_before(action, existing);
        actions.remove_child(existing);
        placed = true;
    }
    if (!placed)
        AppendAction(actions, action);
}

std::vector<fs::path> SystemConfigFolders()
{
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/etc/xdg";
    std::vector<fs::path> folders;
    std::istringstream in(list);
    for (std::string folder; std::getline(in, folder, ':');) {
        if (!folder.empty())
            folders.emplace_back(folder);
    }
    return folders;
}

// What Thunar shows while the user has no uca.xml of their own.
std::string StartingText()
{
    for (const fs::path& folder : SystemConfigFolders()) {
        const std::optional<std::string> text = ReadFile(folder / "Thunar" / "uca.xml");
        TActionsDocument parsed;
        if (text && ParseText(parsed, *text))
            return *text;
    }
    return kNewFileText;
}

// The user's file parsed, or the starting text when it does not exist; false when it does not parse.
bool LoadUserFile(TActionsDocument& parsed, const fs::path& ucaFile, bool startFromSystem)
{
    std::error_code error;
    if (!fs::exists(ucaFile, error))
        return startFromSystem && ParseText(parsed, StartingText());
    const std::optional<std::string> text = ReadFile(ucaFile);
    return text && ParseText(parsed, *text);
}

}  // namespace

bool MergeThunarActions(const fs::path& ucaFile, const std::string& actionsText)
{
    TActionsDocument ours;
    TActionsDocument user;
    if (!ParseText(ours, actionsText) || !LoadUserFile(user, ucaFile, true))
        return false;
    for (pugi::xml_node action : ActionsOf(ours.Actions))
        MergeAction(user.Actions, action);
    return Save(user, ucaFile);
}

bool RemoveThunarActions(const fs::path& ucaFile, const std::string& actionsText)
{
    TActionsDocument ours;
    if (!ParseText(ours, actionsText))
        return false;
    std::error_code error;
    if (!fs::exists(ucaFile, error))
        return true;
    TActionsDocument user;
    if (!LoadUserFile(user, ucaFile, false))
        return false;
    const std::set<std::string> ids = UniqueIds(ours.Actions);
    bool removed = false;
    for (pugi::xml_node action : ActionsOf(user.Actions)) {
        if (ids.count(UniqueId(action)) != 0) {
            RemoveAction(user.Actions, action);
            removed = true;
        }
    }
    return !removed || Save(user, ucaFile);
}

bool HasThunarActions(const fs::path& ucaFile, const std::string& actionsText)
{
    TActionsDocument ours;
    TActionsDocument user;
    if (!ParseText(ours, actionsText) || !LoadUserFile(user, ucaFile, false))
        return false;
    const std::set<std::string> present = UniqueIds(user.Actions);
    for (const std::string& id : UniqueIds(ours.Actions)) {
        if (present.count(id) == 0)
            return false;
    }
    return true;
}

}  // namespace pyxa
