/*
 * Runs the CLI on the arguments after the program name. It counts as interactive only when stdin
 * and stderr are both terminals.
 */
#include "Cli.h"
#include "support/SignalCleanup.h"

#include <clocale>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    pyxa::StartSignalCleanup();
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pyxa::cli::RunCli(args, std::cout, std::cerr, isatty(STDIN_FILENO) && isatty(STDERR_FILENO));
}
