/*
 * Creates a new, empty container. ArchiveUse New makes the base class refuse an existing file
 * before Run is called, so Run only saves the empty session to the given path and prints the
 * container's resulting file name, which can differ from the argument.
 */
#include "ContainerCommand.h"

namespace pyxa::cli {

namespace {

class CreateCommand : public TContainerCommand {
public:
    std::string Name() const override { return "create"; }
    std::string Summary() const override { return "create an empty container"; }
    std::string Description() const override
    {
        return "Creates an empty container. A name whose extension is not \".pyxa\" gets \".pyxa\" appended.\n"
               "An existing file is never replaced.";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE")}; }
    TArchiveUse ArchiveUse() const override { return TArchiveUse::New; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        // Any save result other than Ok gives exit 1, and nothing is printed to standard output.
        if (session.Save(args.Positionals[0]) != SaveResult::Ok)
            return ecItemsFailed;
        session.Context.Out << "Created " << session.Container.FileName().string() << '\n';
        return ecSuccess;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeCreateCommand()
{
    return std::make_unique<CreateCommand>();
}

}  // namespace pyxa::cli
