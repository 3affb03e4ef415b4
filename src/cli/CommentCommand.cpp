/*
 * Shows, sets or clears the comment of one catalogue item. The command line names at most one
 * source of new text: a third positional, --file or --clear; if none is given, the comment is
 * shown. ChangesCatalogue reports an edit whenever any source is present, so the base class holds
 * the container exclusively and refuses a locked one before Run is reached. Showing splits the
 * comment at line feeds and prints each piece visibly; setting hands the text to SetItemComments
 * and then saves the edits.
 */
#include "ContainerCommand.h"
#include "VisibleText.h"
#include "editing/ItemMarks.h"

#include <fstream>
#include <sstream>

namespace pyxa::cli {

namespace {

// The text of a file, without the line breaks that end it.
std::optional<std::string> ReadCommentFile(const std::string& path)
{
    // Binary mode lets CR bytes reach the trimming loop unchanged; a file that cannot be opened
    // gives nullopt, which Run reports as not found.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    std::string comment = text.str();
    // Only trailing CR and LF are removed, so "a\r\n\r\n" becomes "a" while inner line breaks
    // stay; a file of nothing but line breaks gives an empty comment.
    while (!comment.empty() && (comment.back() == '\n' || comment.back() == '\r'))
        comment.pop_back();
    return comment;
}

void PrintComment(std::ostream& out, const TItemInfo& item)
{
    const std::string text = CommentText(item);
    // An empty comment prints nothing; "a\n\nb" prints "a", an empty line and "b"; a trailing line
    // feed adds no empty line, because start then equals the size.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        out << VisibleText(text.substr(start, end - start)) << '\n';
        start = end + 1;
    }
}

class CommentCommand : public TContainerCommand {
public:
    std::string Name() const override { return "comment"; }
    std::string Summary() const override { return "show or change an item's comment"; }
    std::string Description() const override
    {
        return "Without a new text, prints the comment of the item PATH (nothing when it has none). With\n"
               "TEXT, or the text of FILE with --file, the comment becomes that text; --clear removes it.\n"
               "Only the catalogue is saved.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("PATH"), Positional("TEXT", wfOptional),
                OptionWord({"file", true, "FILE", "take the comment from FILE"}),
                OptionWord({"clear", false, "", "remove the comment"})};
    }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs& args) const override
    {
        return args.Positionals.size() > 2 || args.Has("file") || args.Has("clear");
    }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        // For example, TEXT together with --clear counts 2 and is a usage error, found before the
        // item is looked up.
        const int sources =
            (args.Positionals.size() > 2 ? 1 : 0) + (args.Has("file") ? 1 : 0) + (args.Has("clear") ? 1 : 0);
        if (sources > 1) {
            session.Context.Err << "usage: pyxa-cli comment " << Synopsis()
                                << "\n(give one of TEXT, --file and --clear)\n";
            return ecUsage;
        }
        TTreeNode* node = session.FindItem(args.Positionals[1]);
        if (!node)
            return ecItemsFailed;
        if (sources == 0) {
            PrintComment(session.Context.Out, node->Item());
            return ecSuccess;
        }
        // Exactly one source is present here; with --clear there is no positional, so the empty
        // string is set, which clears the comment; --file replaces the value below.
        std::optional<std::string> text = args.Positionals.size() > 2 ? args.Positionals[2] : std::string();
        if (args.Has("file")) {
            text = ReadCommentFile(args.Value("file"));
            if (!text) {
                session.Context.Err << "Input file not found: " << VisibleText(args.Value("file")) << '\n';
                return ecItemsFailed;
            }
        }
        SetItemComments(session.Container, *node, *text);
        // Only the catalogue is written, to the container path given first.
        return session.SaveEdits(args.Positionals[0]) ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeCommentCommand()
{
    return std::make_unique<CommentCommand>();
}

}  // namespace pyxa::cli
