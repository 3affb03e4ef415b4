#pragma once
// The usage line of a command as data: its positionals and the options it shows, in order. From it
// come the synopsis, the command's own options and the check of a command line against it.

#include "Args.h"

#include <optional>
#include <string>
#include <vector>

namespace pyxa::cli {

enum TWordFlags : unsigned {
    wfRequired = 0,
    wfOptional = 1,  // shown in brackets; a positional may then be left out
    wfRepeats = 2,   // a positional that takes any number of arguments
};

struct TUsageWord {
    std::string Name;                  // a positional's name, e.g. "ARCHIVE"
    std::optional<TOptionDef> Option;  // set when the word is an option
    unsigned Flags = wfRequired;
};

TUsageWord Positional(std::string name, unsigned flags = wfRequired);
TUsageWord OptionWord(TOptionDef option, unsigned flags = wfOptional);

// E.g. "ARCHIVE [--into PATH] SOURCE...".
std::string SynopsisOf(const std::vector<TUsageWord>& words);
// The options among the words, in order.
std::vector<TOptionDef> OptionsOf(const std::vector<TUsageWord>& words);
// Whether the number of positionals fits and every required option has a value.
bool FitsUsage(const TParsedArgs& args, const std::vector<TUsageWord>& words);

}  // namespace pyxa::cli
