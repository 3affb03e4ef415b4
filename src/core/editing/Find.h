#pragma once
// Finding items by name below a folder or in the whole catalogue.

#include "model/Container.h"

#include <optional>
#include <string>
#include <vector>

namespace pyxa {

// A wildcard mask matched against whole names without regard to case: "*" any run of
// characters, "?" one character, "[abc]" and "[a-z]" one of a set, "[!abc]" one not in it.
class TNameMask {
public:
    // nullopt when the key is not a valid mask (a "[" that is not closed).
    static std::optional<TNameMask> Compile(const std::string& key);
    bool Matches(const std::string& name) const;

private:
    struct TRange {
        char32_t First;
        char32_t Last;
    };
    struct TToken {
        enum TKind { Literal, AnyOne, AnyRun, Set } Kind = Literal;
        char32_t Character = 0;      // Literal, folded
        bool Negated = false;        // Set
        std::vector<TRange> Ranges;  // Set, folded
        bool Accepts(char32_t folded) const;
    };
    bool MatchesFrom(const std::u32string& name) const;

    std::vector<TToken> FTokens;
};

struct TFindResult {
    std::vector<TTreeNode*> Found;  // in tree order
    int Files = 0;
    int Folders = 0;
    bool Cancelled = false;  // a password prompt was cancelled; what was found so far stays
};

// The message for a key that is not a valid mask.
std::string InvalidMaskText(const std::string& key);

// Tests root and its branch (every node when root is null) against key: with exact, names equal
// to it with ASCII letter case folded; otherwise names matching it as a mask. A closed restricted
// folder is asked to open; one that stays closed is skipped with its branch. nullopt when key is
// not a valid mask.
std::optional<TFindResult> FindItems(TContainer& container, TTreeNode* root, const std::string& key, bool exact);

// "3 files found, 1 folder found.", "No matches found." or "Operation cancelled.".
std::string FindResultText(const TFindResult& result);

}  // namespace pyxa
