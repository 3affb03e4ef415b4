/*
 * Turns a command's ordered usage words into its synopsis text, its option list and a check of
 * parsed arguments. Positional and OptionWord build the words. SynopsisOf and OptionsOf read them
 * in order. FitsUsage derives positional bounds from them and then asks RequiredOptionsGiven about
 * the options.
 */
#include "Usage.h"

namespace pyxa::cli {

TUsageWord Positional(std::string name, unsigned flags)
{
    return {std::move(name), std::nullopt, flags};
}

TUsageWord OptionWord(TOptionDef option, unsigned flags)
{
    return {"", std::move(option), flags};
}

namespace {

std::string WordText(const TUsageWord& word)
{
    std::string text;
    if (word.Option)
        text = "--" + word.Option->Name + (word.Option->TakesValue ? " " + word.Option->ValueName : "");
    else
        text = word.Name + (word.Flags & wfRepeats ? "..." : "");
    // Brackets go around the whole text, ellipsis included, so an optional repeating FILE reads
    // [FILE...].
    return word.Flags & wfOptional ? "[" + text + "]" : text;
}

bool RequiredOptionsGiven(const TParsedArgs& args, const std::vector<TUsageWord>& words)
{
    for (const TUsageWord& word : words) {
        // Positionals are counted in FitsUsage, and an optional option may be absent.
        if (!word.Option || (word.Flags & wfOptional))
            continue;
        // A value-taking option counts as missing when its value is empty.
        if (!args.Has(word.Option->Name) || (word.Option->TakesValue && args.Value(word.Option->Name).empty()))
            return false;
    }
    return true;
}

}  // namespace

std::string SynopsisOf(const std::vector<TUsageWord>& words)
{
    std::string synopsis;
    for (const TUsageWord& word : words)
        synopsis += (synopsis.empty() ? "" : " ") + WordText(word);
    return synopsis;
}

std::vector<TOptionDef> OptionsOf(const std::vector<TUsageWord>& words)
{
    std::vector<TOptionDef> options;
    for (const TUsageWord& word : words) {
        if (word.Option)
            options.push_back(*word.Option);
    }
    return options;
}

bool FitsUsage(const TParsedArgs& args, const std::vector<TUsageWord>& words)
{
    size_t least = 0;
    size_t most = 0;
    bool unbounded = false;
    for (const TUsageWord& word : words) {
        if (word.Option)
            continue;
        // For ARCHIVE [--into PATH] SOURCE..., least and most are both 2 and unbounded is true, so
        // two or more positionals fit. Options never count.
        least += word.Flags & wfOptional ? 0 : 1;
        ++most;
        unbounded = unbounded || (word.Flags & wfRepeats);
    }
    const size_t given = args.Positionals.size();
    return given >= least && (unbounded || given <= most) && RequiredOptionsGiven(args, words);
}

}  // namespace pyxa::cli
