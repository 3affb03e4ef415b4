/*
 * Searches the catalogue for names that equal a key or match a wildcard mask. The key and every
 * name pass through Folded, which decodes UTF-8 into code points and lowers case for a few
 * scripts, so mask tokens compare as plain char32_t values. FindItems compiles the mask once. Walk
 * then visits nodes depth-first in tree order, offering to open closed restricted folders and
 * stopping when the host reports a cancel.
 */
#include "editing/Find.h"

#include "editing/NameRules.h"
#include "protection/FolderRestriction.h"

namespace pyxa {

namespace {

// Bytes that are not UTF-8 stand for themselves, outside the range of characters, so that every
// name can be matched.
constexpr char32_t kStrayByteBase = 0x110000;

size_t SequenceLength(unsigned char lead)
{
    // A lead byte 0xxxxxxx starts a one-byte sequence, 110xxxxx two bytes, 1110xxxx three and
    // 11110xxx four. A continuation byte, or any byte from 0xF8 up, returns 0, meaning no valid
    // start.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

std::u32string CodePoints(const std::string& text)
{
    std::u32string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(lead);
        // A sequence is whole only if it fits in the text and each following byte has the 10xxxxxx
        // form. Otherwise only the lead byte becomes a stray and decoding resumes at the next
        // byte.
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            result += kStrayByteBase + lead;
            ++i;
            continue;
        }
        // The lead byte keeps its low 7 - length bits, and each continuation byte adds six more:
        // C3 A9 gives (0xC3 & 0x1F) << 6 | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        result += c;
        i += length;
    }
    return result;
}

// Lower case for the scripts whose capitals lie at a fixed distance: Latin, Latin-1, Greek and
// Cyrillic. Other characters compare as they are.
char32_t Fold(char32_t c)
{
    if (c == 0x178)
        return 0xFF;
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    // Cyrillic capitals 0x400 to 0x40F lie 0x50 below their small letters, so 0x401 folds to
    // 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs capitals and small letters; the block changes parity at 0x139.
        const bool shifted = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // Below 0x139 the capitals are even, so 0x100 gives 0x101. From 0x139 to 0x148 and from
        // 0x179 up they are odd, so 0x139 gives 0x13A. Small letters come back unchanged.
        const bool capital = shifted ? (c % 2 == 1) : (c % 2 == 0);
        return capital ? c + 1 : c;
    }
    return c;
}

std::u32string Folded(const std::string& text)
{
    std::u32string result = CodePoints(text);
    for (char32_t& c : result)
        c = Fold(c);
    return result;
}

struct TWalk {
    TContainer& Container;
    const std::function<bool(const TTreeNode&)>& Matches;
    TFindResult Result;
};

void Record(TFindResult& result, TTreeNode* node)
{
    result.Found.push_back(node);
    ++(node->IsFolder() ? result.Folders : result.Files);
}

// Tree order from root (every top-level node when null), leaving out closed restricted folders
// whose password is not given.
void Walk(TWalk& walk, TTreeNode* root)
{
    TCatalogue& tree = walk.Container.Tree;
    std::vector<TTreeNode*> stack;
    // Nodes are pushed last to first so that the first one is popped next. This gives tree order:
    // a folder, then its branch, then its next sibling.
    if (root)
        stack.push_back(root);
    else
        for (int i = tree.TopLevelCount() - 1; i >= 0; --i)
            stack.push_back(tree.TopLevel(i));
    while (!stack.empty() && !walk.Container.Host.CancelRequested()) {
        TTreeNode* node = stack.back();
        stack.pop_back();
        // A closed restricted folder is first offered to open. If it stays closed, continue skips
        // both its own match test and its children.
        if (IsRestrictedFolder(*node) && !node->Expanded) {
            const bool opened = OpenRestrictedFolder(walk.Container, *node);
            walk.Container.Host.ProcessMessages();
            if (!opened)
                continue;
        }
        if (walk.Matches(*node))
            Record(walk.Result, node);
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            stack.push_back(node->Child(i));
    }
    walk.Result.Cancelled = walk.Container.Host.CancelRequested();
}

}  // namespace

bool TNameMask::TToken::Accepts(char32_t folded) const
{
    switch (Kind) {
    case Literal: return folded == Character;
    case AnyOne: return true;
    case AnyRun: return true;
    case Set: break;
    }
    // A set accepts a character when any of its ranges holds it, and Negated inverts that:
    // "[!a-c]" accepts "d" and refuses "b".
    bool inSet = false;
    for (const TRange& range : Ranges)
        inSet = inSet || (folded >= range.First && folded <= range.Last);
    return inSet != Negated;
}

std::optional<TNameMask> TNameMask::Compile(const std::string& key)
{
    // The key is folded first, so literals and range ends are lower case and "[A-C]" compiles to
    // the range a to c.
    const std::u32string pattern = Folded(key);
    TNameMask mask;
    for (size_t i = 0; i < pattern.size(); ++i) {
        TToken token;
        if (pattern[i] == U'*') {
            // A run of stars matches what one does.
            if (!mask.FTokens.empty() && mask.FTokens.back().Kind == TToken::AnyRun)
                continue;
            token.Kind = TToken::AnyRun;
        } else if (pattern[i] == U'?') {
            token.Kind = TToken::AnyOne;
        } else if (pattern[i] == U'[') {
            // The first "]" after "[" closes the set, so "]" can never be a member. Without a
            // closing "]" the whole key is refused.
            const size_t end = pattern.find(U']', i + 1);
            if (end == std::u32string::npos)
                return std::nullopt;
            token.Kind = TToken::Set;
            size_t k = i + 1;
            // A "!" directly after "[" negates the set. "[]" gives an empty set that accepts
            // nothing, and "[!]" one that accepts everything.
            token.Negated = k < end && pattern[k] == U'!';
            if (token.Negated)
                ++k;
            for (; k < end; ++k) {
                // A range needs a character, "-" and another character, all before "]". In "[a-c]"
                // the "a" takes the range a to c, while in "[a-]" the "-" is an ordinary member.
                if (k + 2 < end && pattern[k + 1] == U'-') {
                    token.Ranges.push_back({pattern[k], pattern[k + 2]});
                    k += 2;
                } else {
                    token.Ranges.push_back({pattern[k], pattern[k]});
                }
            }
            i = end;
        } else {
            token.Character = pattern[i];
        }
        mask.FTokens.push_back(std::move(token));
    }
    return mask;
}

bool TNameMask::Matches(const std::string& name) const
{
    return MatchesFrom(Folded(name));
}

// Greedy with one point of return: the last star takes one more character whenever what follows
// it fails. Time grows with the product of the lengths at worst, never exponentially.
bool TNameMask::MatchesFrom(const std::u32string& name) const
{
    size_t token = 0;
    size_t at = 0;
    size_t starToken = std::u32string::npos;
    size_t starAt = 0;
    // Tracing "a*c" against "abc": "a" matches and the star is noted at position 1. "c" then fails
    // on "b", so the star takes "b", the retry at position 2 matches "c", and every token is used.
    while (at < name.size()) {
        if (token < FTokens.size() && FTokens[token].Kind == TToken::AnyRun) {
            starToken = token++;
            starAt = at;
        } else if (token < FTokens.size() && FTokens[token].Accepts(name[at])) {
            ++token;
            ++at;
        } else if (starToken != std::u32string::npos) {
            token = starToken + 1;
            at = ++starAt;
        } else {
            return false;
        }
    }
    // Once the name is used up, only trailing stars may remain. So an empty mask matches only an
    // empty name, and "a*" matches "a".
    while (token < FTokens.size() && FTokens[token].Kind == TToken::AnyRun)
        ++token;
    return token == FTokens.size();
}

std::string InvalidMaskText(const std::string& key)
{
    return "\"" + key + "\" is not a valid search key: a \"[\" is not closed by \"]\".";
}

std::optional<TFindResult> FindItems(TContainer& container, TTreeNode* root, const std::string& key, bool exact)
{
    std::optional<TNameMask> mask;
    if (!exact) {
        // The mask is compiled before the walk, so an invalid key is refused before any folder is
        // asked to open.
        mask = TNameMask::Compile(key);
        if (!mask)
            return std::nullopt;
    }
    const std::function<bool(const TTreeNode&)> matches = [&](const TTreeNode& node) {
        // Exact mode folds only ASCII letters, unlike the mask, which also folds the other scripts
        // handled by Fold.
        return exact ? SameTextIgnoringCase(node.Text(), key) : mask->Matches(node.Text());
    };
    TWalk walk {container, matches, {}};
    // A password asked for on the way offers itself for every folder.
    container.Extracting = true;
    container.Host.SetBusy(true, false);
    Walk(walk, root);
    container.Host.SetBusy(false, false);
    container.Extracting = false;
    return walk.Result;
}

std::string FindResultText(const TFindResult& result)
{
    // A cancel takes precedence over any matches found before it.
    if (result.Cancelled)
        return "Operation cancelled.";
    if (result.Found.empty())
        return "No matches found.";
    std::string text;
    if (result.Files > 0)
        text = result.Files == 1 ? "1 file found" : std::to_string(result.Files) + " files found";
    if (result.Folders > 0) {
        if (!text.empty())
            text += ", ";
        text += result.Folders == 1 ? "1 folder found" : std::to_string(result.Folders) + " folders found";
    }
    return text + ".";
}

}  // namespace pyxa
