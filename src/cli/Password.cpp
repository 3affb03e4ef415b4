/*
 * Collects the run's password and exposes it to the engine. An environment variable or the first
 * line of a file supplies a fixed password; the environment wins when both options are present.
 * Without either, an interactive run prompts on the terminal with echo turned off.
 * InstallPasswordSource wraps that choice in a callback on the host, which is asked once per
 * password request. An empty password is an error when it comes from an option and counts as no
 * answer when typed at the prompt.
 */
#include "Password.h"

#include "VisibleText.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace pyxa::cli {

std::vector<TOptionDef> PasswordOptions()
{
    return {{"password-env", true, "VAR", "take the password from the environment variable VAR"},
            {"password-file", true, "FILE", "take the password from the first line of FILE"}};
}

std::vector<TOptionDef> WithVerboseAndPasswordOptions(std::vector<TOptionDef> options)
{
    options.push_back({"verbose", false, "", "show every step"});
    // The password options follow "verbose", in the order PasswordOptions lists them.
    for (TOptionDef& option : PasswordOptions())
        options.push_back(std::move(option));
    return options;
}

TPasswordSetup ReadGivenPassword(const TParsedArgs& args)
{
    TPasswordSetup setup;
    // The environment is checked first, so --password-file is ignored when both are given.
    if (args.Has("password-env")) {
        const char* value = std::getenv(args.Value("password-env").c_str());
        if (!value)
            setup.Error = "the environment variable " + args.Value("password-env") + " is not set";
        else
            setup.Given = value;
    } else if (args.Has("password-file")) {
        std::ifstream file(args.Value("password-file"));
        std::string line;
        if (!file || !std::getline(file, line)) {
            setup.Error = "cannot read a password from " + args.Value("password-file");
        } else {
            // Drops one trailing carriage return, so a file with CRLF line ends gives the same
            // password as one with LF.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            setup.Given = line;
        }
    }
    // Applies to both sources: a variable set to "" or a file whose first line is blank is
    // refused.
    if (setup.Given && setup.Given->empty()) {
        setup.Given.reset();
        setup.Error = "the password is empty";
    }
    return setup;
}

namespace {

// Reads one line from the terminal without echo; nothing when there is no terminal.
std::optional<std::string> PromptWithoutEcho(const std::string& prompt)
{
    // Without a terminal there is nothing to prompt on, and a piped stdin is not read as a
    // password.
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    termios saved {};
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << prompt << std::flush;
    // TCSAFLUSH also discards anything typed ahead before echo goes off.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    // Echo is restored before the read result is checked, so end of input does not leave the
    // terminal silent.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
    if (!read || line.empty())
        return std::nullopt;
    return line;
}

std::optional<std::string> PromptFor(const TPasswordRequest& request)
{
    std::cerr << VisibleText(request.Label) << '\n';
    std::optional<std::string> first = PromptWithoutEcho("Enter password: ");
    // Only a request with Mode 1 asks a second time; a failed first entry returns at once.
    if (!first || request.Mode != 1)
        return first;
    std::optional<std::string> second = PromptWithoutEcho("Confirm password: ");
    if (!second || *second != *first) {
        std::cerr << "Password mismatch\n";
        return std::nullopt;
    }
    return first;
}

}  // namespace

void InstallPasswordSource(CliHost& host, const TPasswordSetup& setup, bool interactive)
{
    // Copied into the callback by value, since setup does not outlive this call.
    const std::optional<std::string> given = setup.Given;
    host.PasswordSource = [given, interactive](const TPasswordRequest& request) -> std::optional<std::string> {
        if (given)
            return given;
        if (!interactive)
            return std::nullopt;
        return PromptFor(request);
    };
    // The user can be asked only when some source exists: a fixed password or a terminal.
    host.CanAskUser = given.has_value() || interactive;
}

}  // namespace pyxa::cli
