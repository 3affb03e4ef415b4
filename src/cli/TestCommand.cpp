/*
 * Implements the "test" command. It runs TestPyxaFile on the opened container and prints the
 * host's last status. The exit status comes from whether the outcome passed. The command has no
 * save step, so the container is not written.
 */
#include "ContainerCommand.h"
#include "container/IntegrityTest.h"

namespace pyxa::cli {

namespace {

class TestCommand : public TContainerCommand {
public:
    std::string Name() const override { return "test"; }
    std::string Summary() const override { return "test the container's integrity"; }
    std::string Description() const override
    {
        return "Checks the chain of blocks, then unpacks every file into a scratch folder, which verifies\n"
               "decryption, decompression and the CRC-32 of each file, and deletes the copies again.\n"
               "Encrypted files need a password. Exit status 1 when errors were found.";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE")}; }
    bool TakesPasswords() const override { return true; }

    int Run(TSession& session, const TParsedArgs&) override
    {
        const TIntegrityOutcome outcome = TestPyxaFile(session.Container);
        session.PrintStatus();
        // Errors found during the test give ecItemsFailed, even though the status line is still
        // printed.
        return outcome.Passed() ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeTestCommand()
{
    return std::make_unique<TestCommand>();
}

}  // namespace pyxa::cli
