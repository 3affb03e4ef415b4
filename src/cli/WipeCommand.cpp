/*
 * Defines the wipe command. It checks the command line against its usage words and requires either
 * --yes or an interactive terminal. It then hands the named files to WipeChosenFiles through a
 * session's host. Synopsis, Options and the check all come from the one Usage list, so help and
 * validation read the same words. Failures are printed escaped, and the exit code reports any
 * failure or cancellation.
 */
#include "Command.h"
#include "Session.h"
#include "Usage.h"
#include "VisibleText.h"
#include "container/WipeCommands.h"

namespace pyxa::cli {

namespace {

class WipeCommand : public TCommand {
public:
    std::string Name() const override { return "wipe"; }
    std::string Summary() const override { return "overwrite files three times, then delete them"; }
    std::string Synopsis() const override { return SynopsisOf(Usage()); }
    std::string Description() const override
    {
        return "Overwrites each FILE three times with random patterns, flushing each pass to the disk,\n"
               "then deletes it. On a terminal it asks first (y/N: only y or yes wipes); otherwise --yes\n"
               "must be given, and without it nothing is wiped (exit status 2). Files held locked by\n"
               "another program, links and folders are left alone; each file not wiped is named with the\n"
               "reason, and the exit status is then 1.";
    }
    std::vector<TOptionDef> Options() const override { return OptionsOf(Usage()); }

    int Execute(const TParsedArgs& args, TCliContext& context) override
    {
        // --yes is optional and takes no value, so only a missing FILE can fail here.
        if (!FitsUsage(args, Usage())) {
            context.Err << "usage: pyxa-cli wipe " << Synopsis() << '\n';
            return ecUsage;
        }
        const bool confirmed = args.Has("yes");
        // With neither --yes nor a terminal there is nobody to confirm. The run stops before any
        // file is touched, with the usage error code.
        if (!confirmed && !context.Interactive) {
            context.Err << "pyxa-cli wipe: nothing wiped: there is no terminal to confirm on; give --yes to wipe "
                           "without asking\n";
            return ecUsage;
        }
        TSession session(context);
        // --yes makes the host treat its questions as confirmed. The answers pointer gives it the
        // context's input to read otherwise.
        session.Host.ConfirmQuestions = confirmed;
        session.Host.Answers = &context.In;
        const std::vector<std::filesystem::path> files(args.Positionals.begin(), args.Positionals.end());
        const TWipeRun run = WipeChosenFiles(session.Host, files, {});
        for (const TWipeFailure& failure : run.Failed)
            context.Err << "error: " << VisibleText(failure.Reason + ": " + failure.Path.string()) << '\n';
        session.PrintStatus();
        // A cancelled run exits with the same code as one with failed files.
        return run.Cancelled || !run.Failed.empty() ? ecItemsFailed : ecSuccess;
    }

private:
    // The one list behind Synopsis, Options and FitsUsage. Its synopsis reads [--yes] FILE....
    static std::vector<TUsageWord> Usage()
    {
        return {OptionWord({"yes", false, "", "wipe without asking (required when not on a terminal)"}),
                Positional("FILE", wfRepeats)};
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeWipeCommand()
{
    return std::make_unique<WipeCommand>();
}

}  // namespace pyxa::cli
