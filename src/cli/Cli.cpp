/*
 * Dispatches pyxa-cli's arguments: with no arguments or a help word it prints the command
 * overview, and otherwise it finds the command named by the first argument. It parses the
 * remaining arguments against that command's options plus an added --help, prints help or a parse
 * error if needed, and otherwise runs the command with a context holding the streams, the input
 * and the interactive flag. An exception thrown by a command becomes an error line and exit status
 * 1.
 */
#include "Cli.h"

#include "Command.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace pyxa::cli {

namespace {

void PrintOverview(std::ostream& out, const std::vector<std::unique_ptr<TCommand>>& commands)
{
    out << "pyxa-cli - the Pyxa file packer for scripts and the terminal\n\n"
           "usage: pyxa-cli COMMAND [ARGUMENTS]\n"
           "       pyxa-cli COMMAND --help\n\n"
           "commands:\n";
    // The summaries line up two spaces after the longest command name.
    size_t width = 0;
    for (const auto& command : commands)
        width = std::max(width, command->Name().size());
    for (const auto& command : commands) {
        const std::string name = command->Name();
        out << "  " << name << std::string(width + 2 - name.size(), ' ') << command->Summary() << '\n';
    }
    out << "\nOptions may stand anywhere after the command name; \"--\" ends them.\n"
           "Exit status: 0 success, 1 when items failed or errors were found, 2 for usage errors\n"
           "and containers that cannot be read.\n";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool interactive)
{
    return RunCli(args, std::cin, out, err, interactive);
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           bool interactive)
{
    const std::vector<std::unique_ptr<TCommand>> commands = AllCommands();
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // With no arguments the overview is a usage error and goes to err; when help is asked for,
        // it goes to out and succeeds.
        PrintOverview(args.empty() ? err : out, commands);
        return args.empty() ? ecUsage : ecSuccess;
    }
    for (const auto& command : commands) {
        if (command->Name() != args[0])
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        std::vector<TOptionDef> definitions = command->Options();
        // Every command accepts --help without declaring it.
        definitions.push_back({"help", false, "", "show this help"});
        const TParsedArgs parsed = ParseArgs(rest, definitions);
        // --help is checked before the parse error, so help is shown even when other arguments are
        // wrong.
        if (parsed.Has("help")) {
            out << command->Help();
            return ecSuccess;
        }
        if (!parsed.Error.empty()) {
            err << "pyxa-cli " << command->Name() << ": " << parsed.Error << '\n';
            return ecUsage;
        }
        // The context refers to the caller's streams, which must outlive Execute.
        TCliContext context {out, err, interactive, in};
        try {
            return command->Execute(parsed, context);
        } catch (const std::exception& error) {
            err << "pyxa-cli " << command->Name() << ": " << error.what() << '\n';
            return ecItemsFailed;
        }
    }
    // Reached only when no command's name equals args[0].
    err << "pyxa-cli: unknown command \"" << args[0] << "\"; see pyxa-cli --help\n";
    return ecUsage;
}

}  // namespace pyxa::cli
