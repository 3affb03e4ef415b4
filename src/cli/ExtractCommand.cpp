/*
 * Extracts the chosen catalogue items, or the whole catalogue, into a destination folder. Every
 * PATH is resolved before anything is written, so an unknown path ends with exit 2 and no output.
 * When no PATH is given, one null root is passed to ExtractItems for the whole catalogue. The
 * destination is created, then each root is extracted in turn, stopping at a cancel; exit 0 needs
 * every root fully extracted and no error or warning counted by the host.
 */
#include "ContainerCommand.h"
#include "transfer/Extraction.h"

namespace pyxa::cli {

namespace {

namespace fs = std::filesystem;

class ExtractCommand : public TContainerCommand {
public:
    std::string Name() const override { return "extract"; }
    std::string Summary() const override { return "extract files and folders to a folder"; }
    std::string Description() const override
    {
        return "Extracts each PATH (a catalogue path, names joined by \"/\"; a folder with everything in it)\n"
               "into DIR, or the whole catalogue when no PATH is given. A file lands in DIR under its own\n"
               "name; a folder is recreated in DIR. DIR is created when missing. Encrypted files need a\n"
               "password: from --password-env, --password-file, or a prompt on the terminal.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("PATH", wfOptional | wfRepeats),
                OptionWord({"to", true, "DIR", "the destination folder (required)"}, wfRequired)};
    }
    bool TakesPasswords() const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        std::vector<TTreeNode*> roots;
        for (size_t i = 1; i < args.Positionals.size(); ++i) {
            TTreeNode* node = session.FindItem(args.Positionals[i]);
            if (!node)
                return ecUsage;
            roots.push_back(node);
        }
        // A single null root stands for the whole catalogue.
        if (roots.empty())
            roots.push_back(nullptr);

        const fs::path destination = args.Value("to");
        std::error_code error;
        // The error code is not checked here; is_directory decides, so an existing folder passes
        // and a path that is a regular file fails.
        fs::create_directories(destination, error);
        if (!fs::is_directory(destination, error)) {
            session.Context.Err << "Cannot create folder " << destination.string() << '\n';
            return ecItemsFailed;
        }
        bool allExtracted = true;
        for (TTreeNode* root : roots) {
            const TExtractionResult result = ExtractItems(session.Container, root, destination);
            session.PrintStatus();
            if (!result.Error.empty())
                session.Context.Err << result.Error << '\n';
            // A root fails on an error text, a cancel, fewer extracted than in total (for example
            // 9 of 10), or any failed item; once false, the flag stays false for the remaining
            // roots.
            allExtracted = allExtracted && result.Error.empty() && !result.Cancelled &&
                           result.Extracted == result.Total && result.Failed.empty();
            // After a cancel, the later roots are not tried.
            if (result.Cancelled)
                break;
        }
        // A file delivered despite a CRC error or a skipped folder still means the run failed.
        const bool clean = session.Host.ErrorCount() == 0 && session.Host.WarningCount() == 0;
        return allExtracted && clean ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeExtractCommand()
{
    return std::make_unique<ExtractCommand>();
}

}  // namespace pyxa::cli
