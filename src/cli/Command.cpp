/*
 * Builds each command's help text from its name, synopsis, description and option list, and
 * assembles every command in one list. The order of that list is the order of the overview
 * listing, and RunCli checks commands in this order when it matches the first argument.
 */
#include "Command.h"

#include "Commands.h"

#include <sstream>

namespace pyxa::cli {

std::string TCommand::Help() const
{
    std::ostringstream help;
    help << "usage: pyxa-cli " << Name() << ' ' << Synopsis() << "\n\n" << Description() << '\n';
    const std::vector<TOptionDef> options = Options();
    if (!options.empty()) {
        help << "\noptions:\n";
        for (const TOptionDef& option : options) {
            std::string name = "--" + option.Name;
            if (option.TakesValue)
                name += " " + option.ValueName;
            // Option names are padded to a 24-column help column: "--into PATH" (11 characters)
            // gets 13 spaces, and a name of 24 or more characters gets a single space.
            help << "  " << name << std::string(name.size() < 24 ? 24 - name.size() : 1, ' ') << option.Help << '\n';
        }
    }
    return help.str();
}

std::vector<std::unique_ptr<TCommand>> AllCommands()
{
    // Each call makes a fresh set of command objects owned by the returned vector.
    std::vector<std::unique_ptr<TCommand>> commands;
    commands.push_back(MakeCreateCommand());
    commands.push_back(MakeAddCommand());
    commands.push_back(MakeExtractCommand());
    commands.push_back(MakeTestCommand());
    commands.push_back(MakeEncryptCommand());
    commands.push_back(MakeDecryptCommand());
    commands.push_back(MakeWipeCommand());
    commands.push_back(MakeListCommand());
    commands.push_back(MakeInfoCommand());
    commands.push_back(MakeFindCommand());
    commands.push_back(MakeMkdirCommand());
    commands.push_back(MakeRenameCommand());
    commands.push_back(MakeMoveCommand());
    commands.push_back(MakeDeleteCommand());
    commands.push_back(MakeSortCommand());
    commands.push_back(MakeCommentCommand());
    commands.push_back(MakeColorCommand());
    commands.push_back(MakeRestrictCommand());
    commands.push_back(MakeUnrestrictCommand());
    commands.push_back(MakeLockCommand());
    commands.push_back(MakeUnlockCommand());
    return commands;
}

}  // namespace pyxa::cli
