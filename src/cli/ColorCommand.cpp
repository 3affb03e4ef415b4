/*
 * Implements the "color" command: it sets or clears the text colour of one catalogue item, then
 * saves the edit. Exactly one of COLOR and --clear must be given. ParseColor turns "#RRGGBB" into
 * the catalogue's packing, with red in the low byte; --clear stands for 0. Bad arguments give
 * ecUsage, and a missing item or a failed save gives ecItemsFailed.
 */
#include "ContainerCommand.h"
#include "VisibleText.h"
#include "editing/ItemMarks.h"

#include <cctype>

namespace pyxa::cli {

namespace {

// "#RRGGBB" (the "#" may be left out, since shells take it for a comment) as the catalogue keeps
// a colour: red in the low byte, then green, then blue.
std::optional<int32_t> ParseColor(const std::string& text)
{
    // The "#" is optional: "FF0000" and "#FF0000" both give the six digits FF0000.
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != 6)
        return std::nullopt;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    // stoi runs only after all six characters passed isxdigit, so it cannot throw here.
    const auto channel = [&](size_t at) { return std::stoi(digits.substr(at, 2), nullptr, 16); };
    // Channels are packed in reverse order of the text: "#FF8000" gives 0xFF | 0x80 << 8 | 0x00 <<
    // 16 = 33023.
    return channel(0) | channel(2) << 8 | channel(4) << 16;
}

class ColorCommand : public TContainerCommand {
public:
    std::string Name() const override { return "color"; }
    std::string Summary() const override { return "set or clear an item's text colour, then save"; }
    std::string Description() const override
    {
        return "Gives the item PATH the text colour COLOR, written #RRGGBB in hexadecimal as on the web\n"
               "(#FF0000 is red; quote it in a shell, or leave the \"#\" out); --clear returns it to the\n"
               "default black. Only the catalogue is saved.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("PATH"), Positional("COLOR", wfOptional),
                OptionWord({"clear", false, "", "back to the default colour"})};
    }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        const bool given = args.Positionals.size() > 2;
        // Both COLOR and --clear, or neither, are refused, since given must differ from the flag.
        if (given == args.Has("clear")) {
            session.Context.Err << "usage: pyxa-cli color " << Synopsis() << "\n(give one of COLOR and --clear)\n";
            return ecUsage;
        }
        // --clear takes 0, the packed value of black.
        const std::optional<int32_t> color = given ? ParseColor(args.Positionals[2]) : 0;
        // Only a given COLOR can fail to parse, so Positionals[2] exists here.
        if (!color) {
            session.Context.Err << "Not a colour: " << VisibleText(args.Positionals[2]) << " (write it #RRGGBB)\n";
            return ecUsage;
        }
        TTreeNode* node = session.FindItem(args.Positionals[1]);
        // A path that names no item fails as items failed, not as a usage error.
        if (!node)
            return ecItemsFailed;
        SetItemColor(session.Container, *node, *color);
        // SaveEdits decides the exit status after the colour has been set.
        return session.SaveEdits(args.Positionals[0]) ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeColorCommand()
{
    return std::make_unique<ColorCommand>();
}

}  // namespace pyxa::cli
