#include "support/CliRun.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace pyxa::test {
namespace {

using test::PrintTo;
namespace fs = std::filesystem;

struct TSignalCase {
    const char* Name;
    int Signal;
    int Status;
};

const TSignalCase kSignalCases[] = {
    {"Interrupt", SIGINT, 130},
    {"Terminate", SIGTERM, 143},
};

size_t EntryCount(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Reads the terminal's output until the text shows; false when the other side closed first.
bool ReadUntil(int terminal, const std::string& text)
{
    std::string seen;
    char buffer[256];
    while (seen.find(text) == std::string::npos) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        seen.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

// A pseudo terminal, so that the child prompts for passwords as it does for a person.
class TPseudoTerminal {
public:
    TPseudoTerminal()
    {
        FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (FMaster >= 0 && ::grantpt(FMaster) == 0 && ::unlockpt(FMaster) == 0)
            FSlave = ::open(::ptsname(FMaster), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~TPseudoTerminal()
    {
        CloseSlave();
        if (FMaster >= 0)
            ::close(FMaster);
    }
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    int Master() const { return FMaster; }
    int Slave() const { return FSlave; }
    // Only the child keeps the terminal open, so that reading ends when the child is gone.
    void CloseSlave()
    {
        if (FSlave >= 0)
            ::close(FSlave);
        FSlave = -1;
    }

private:
    int FMaster = -1;
    int FSlave = -1;
};

// pyxa-cli as its own process, stopped by a signal at a point where it waits for input.
class CliSignal : public ::testing::TestWithParam<TSignalCase> {
protected:
    CliSignal() { fs::create_directory(TempBase()); }

    fs::path TempBase() const { return Dir / "tmp"; }
    std::string Archive() const { return (Dir / "box.pyxa").string(); }

    // Starts pyxa-cli with all three standard streams on terminal and TMPDIR on TempBase().
    pid_t Start(const std::vector<std::string>& args, int terminal) const
    {
        std::vector<std::string> words {PYXA_CLI_PATH};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> settings {"TMPDIR=" + TempBase().string()};
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "TMPDIR=", 7) != 0)
                settings.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& setting : settings)
            envp.push_back(setting.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_adddup2(&actions, terminal, stream);
        pid_t child = -1;
        const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? child : -1;
    }

    // Sends the case's signal and checks that the child ended with the case's exit status.
    void StopAndCheck(pid_t child) const
    {
        ASSERT_EQ(::kill(child, GetParam().Signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), GetParam().Status);
    }

    TempDir Dir;
};

TEST_P(CliSignal, WhileWaitingForThePasswordFileLeavesNoWorkingFolder)
{
    const fs::path passwordFile = Dir / "password";
    ASSERT_EQ(::mkfifo(passwordFile.c_str(), 0600), 0);
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = Start({"test", Archive(), "--password-file", passwordFile.string()}, nothing);
    ::close(nothing);
    ASSERT_GT(child, 0);
    // The child reads the password file after making its working folder: this open returns once
    // the child opened the other end, and the child then waits for a line.
    const int writer = ::open(passwordFile.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(EntryCount(TempBase()), 1u) << "the child's working folder";

    StopAndCheck(child);

    ::close(writer);
    EXPECT_EQ(EntryCount(TempBase()), 0u);
}

// The test command checks "plain.txt", then asks for the password of "secret.txt": stopped there,
// nothing of the test may stay behind.
TEST_P(CliSignal, DuringAnIntegrityTestLeavesNoUnpackedCopy)
{
    WriteFile(Dir / "plain.txt", "words in the clear");
    WriteFile(Dir / "secret.txt", "hidden words");
    ::setenv("PYXA_TEST_SIGNAL_KEY", "signal key", 1);
    ASSERT_EQ(RunCli({"add", Archive(), (Dir / "plain.txt").string()}).Status, 0);
    ASSERT_EQ(
        RunCli({"add", "--password-env", "PYXA_TEST_SIGNAL_KEY", Archive(), (Dir / "secret.txt").string()}).Status, 0);
    TPseudoTerminal terminal;
    ASSERT_GE(terminal.Slave(), 0);
    const pid_t child = Start({"test", Archive()}, terminal.Slave());
    terminal.CloseSlave();
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ReadUntil(terminal.Master(), "Enter password: "));
    ASSERT_EQ(EntryCount(TempBase()), 1u);
    const fs::path testFolder = fs::directory_iterator(TempBase())->path() / "~Test";
    EXPECT_EQ(EntryCount(testFolder), 0u) << "a small item is checked in memory";

    StopAndCheck(child);

    EXPECT_EQ(EntryCount(TempBase()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignal, ::testing::ValuesIn(kSignalCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace pyxa::test
