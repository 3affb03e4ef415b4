/*
 * Implements the "add" command: it resolves an optional --into folder, applies a given password,
 * adds the sources, saves the archive, and only then prints the add totals and status. AddSources
 * keeps the order of the sources by gathering consecutive files into one AddFiles call and
 * flushing that run before each folder's AddFolder call. The status text is collected after each
 * call. The exit status is ecUsage for an unknown --into folder, and ecItemsFailed when the save
 * fails, a source is missing, or a found file was not added.
 */
#include "CataloguePath.h"
#include "ContainerCommand.h"
#include "VisibleText.h"
#include "transfer/AddItems.h"

namespace pyxa::cli {

namespace {

namespace fs = std::filesystem;

// What AddSources hands back to Run; AllAdded starts true and is only ever cleared.
struct TAddOutcome {
    bool AllAdded = true;
    // The totals of each add, printed only once the save has kept what they count.
    std::vector<std::string> Totals;
};

// Adds the sources in the order given: runs of files together, each folder on its own. AllAdded
// is false when a source is missing or a file found could not be added.
TAddOutcome AddSources(TSession& session, TTreeNode* target, const std::vector<std::string>& sources)
{
    TAddOutcome outcome;
    std::error_code error;
    std::vector<fs::path> files;
    // Reads the host's status text right after each add, before the next add can replace it; for
    // example FilesFound 5 with FilesAdded 4 clears AllAdded.
    const auto took = [&](const TAddCounters& counters) {
        outcome.Totals.push_back(session.Host.LastStatus());
        outcome.AllAdded = outcome.AllAdded && counters.FilesAdded == counters.FilesFound;
    };
    const auto addFiles = [&] {
        if (files.empty())
            return;
        TAddCounters counters;
        AddFiles(session.Container, target, files, counters);
        took(counters);
        files.clear();
    };
    for (const fs::path source : sources) {
        // The error_code overloads do not throw: a path whose status cannot be read counts as
        // neither folder nor existing, so it is reported as not found.
        if (fs::is_directory(source, error)) {
            // Pending files go first, so sources a.txt, dir, b.txt become three adds in that
            // order: [a.txt], dir, [b.txt].
            addFiles();
            TAddCounters counters;
            AddFolder(session.Container, target, source, counters);
            took(counters);
        } else if (fs::exists(source, error)) {
            files.push_back(source);
        } else {
            session.Context.Err << "error: Input file not found: " << VisibleText(source.string()) << '\n';
            outcome.AllAdded = false;
        }
    }
    // Adds the files that trail the last folder.
    addFiles();
    return outcome;
}

class AddCommand : public TContainerCommand {
public:
    std::string Name() const override { return "add"; }
    std::string Summary() const override { return "add files and folders, then save"; }
    std::string Description() const override
    {
        return "Adds each SOURCE file, and each SOURCE folder with everything in it, to the container,\n"
               "then saves it. A missing ARCHIVE is created. Names that clash get \"Copy (n) of \" in front\n"
               "(files) or \" (n)\" appended (folders). Links to files are stored as the file; links to\n"
               "folders are skipped. With a password source every added file is encrypted with it.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"),
                OptionWord({"into", true, "PATH", "add below this catalogue folder (names joined by \"/\")"}),
                Positional("SOURCE", wfRepeats)};
    }
    TArchiveUse ArchiveUse() const override { return TArchiveUse::ExistingOrNew; }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        // Stays null without --into.
        TTreeNode* target = nullptr;
        if (args.Has("into")) {
            target = FindByPath(session.Container.Tree, args.Value("into"));
            // FindByPath can return a file when the path has no trailing "/", so the folder check
            // is still needed.
            if (!target || !target->IsFolder()) {
                session.Context.Err << "No such folder: " << args.Value("into") << '\n';
                return ecUsage;
            }
        }
        // Set before any add, so that the files added in this run are encrypted with it.
        if (session.GivenPassword)
            session.Container.SetGlobalPassword(*session.GivenPassword);
        // Positional 0 is ARCHIVE; every later positional is a SOURCE.
        const std::vector<std::string> sources(args.Positionals.begin() + 1, args.Positionals.end());
        const TAddOutcome outcome = AddSources(session, target, sources);
        const SaveResult saved = session.Save(args.Positionals[0]);
        // Nothing added is kept unless the save succeeds, so the totals are dropped and the run
        // fails.
        if (saved != SaveResult::Ok) {
            const std::string why = ResultMessage(saved);
            // An empty ResultMessage is replaced by a generic text so the error line is never
            // blank.
            session.Context.Err << "error: Files not added: " << (why.empty() ? "File not saved." : why) << '\n';
            return ecItemsFailed;
        }
        for (const std::string& totals : outcome.Totals)
            session.Context.Out << VisibleText(totals) << '\n';
        session.PrintStatus();
        // A saved archive can still end with ecItemsFailed when some source was missing or not
        // fully added.
        return outcome.AllAdded ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeAddCommand()
{
    return std::make_unique<AddCommand>();
}

}  // namespace pyxa::cli
