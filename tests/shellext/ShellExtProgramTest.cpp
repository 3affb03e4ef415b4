// The real pyxa-shellext, run as the file managers run it, against a window's end of the channel.
#include "AppCommUnit.h"
#include "InstanceMutex.h"

#include "platform/ChannelEnds.h"
#include "support/TempDir.h"
#include "support/Utf16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace pyxa {
namespace {

namespace fs = std::filesystem;

// ExitCode stays -1 when the spawn fails or the child ends by a signal rather than by exiting;
// Errors holds what the child wrote to standard error.
struct ProgramRun {
    int ExitCode = -1;
    std::string Errors;
};

class ShellExtProgramTest : public testing::Test {
protected:
    // The runtime folder starts owner-only (0700); AnUnusableRuntimeFolderIsReported loosens it to
    // 0755 to make the program fail.
    void SetUp() override
    {
        fs::create_directory(Runtime);
        chmod(Runtime.c_str(), 0700);
    }

    // Runs the program with the private runtime folder and no display, so failures go to the
    // standard error instead of a message box.
    ProgramRun Run(const std::vector<std::string>& arguments) const
    {
        // posix_spawn does not search PATH, so the first word must be a path to the program; it
        // also becomes the child's argv[0].
        std::vector<std::string> words {PYXA_SHELLEXT_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // These pointers point into words, so words must stay alive until the spawn; const_cast is
        // needed because posix_spawn takes non-const char arrays.
        std::vector<char*> argv;
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        // The child gets only these two variables, not this process's environment, so no display
        // variable reaches it.
        std::vector<std::string> variables {"XDG_RUNTIME_DIR=" + Runtime.string(), "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (const std::string& variable : variables)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);

        const fs::path errors = Dir / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's descriptor 2 is opened on a file in the temporary folder, truncated at each
        // run, so Errors holds only that run's output.
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        ProgramRun run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            // waitpid blocks until the child ends, so the errors file is complete when it is read
            // below.
            waitpid(pid, &status, 0);
            run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream text(errors);
        run.Errors.assign(std::istreambuf_iterator<char>(text), {});
        return run;
    }

    // Dir must be declared before Runtime, because members are built in declaration order and
    // Runtime's initialiser uses Dir.
    test::TempDir Dir;
    fs::path Runtime = Dir / "runtime";
};

// The held mutex and the open server together make the program find a running window and send to
// it.
TEST_F(ShellExtProgramTest, TheSelectedPathsReachTheRunningWindow)
{
    test::ScopedRuntimeFolder runtime(Runtime);
    cAppComm window;
    ASSERT_EQ(window.OpenServer(), 1);
    TInstanceMutex mutex;
    ASSERT_TRUE(mutex.Create());
    std::string received;
    // size is in bytes and the data is UTF-16, so size / 2 code units are copied: 10 bytes give 5
    // units.
    window.OnDataReceived = [&](TChannelHandle, uint32_t size) {
        std::u16string units(size / 2, u'\0');
        std::memcpy(units.data(), window.Data.data(), units.size() * sizeof(char16_t));
        received = Utf16ToUtf8(units);
    };
    {
        // The window serves only inside this block; leaving it stops serving before the received
        // text is checked.
        test::TServing serving(window);
        // A path with non-ASCII letters and one with a space check that each arrives unchanged as
        // a line of its own.
        const ProgramRun run = Run({"add-within", "/data/één", "/data/two words"});
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    }
    // A header line with FileCount equal to the number of paths, then one CRLF-ended line per
    // path.
    EXPECT_EQ(received, "FileCount=2|DefFolder=1|Encrypt=0\r\n/data/één\r\n/data/two words\r\n");
    // Once the program has gone, the client list exists but holds no client.
    ASSERT_TRUE(window.Clients.has_value());
    EXPECT_TRUE(window.Clients->empty());
    window.CloseServer();
}

// The mutex is held but no server is opened, so the program finds an instance it cannot reach and
// exits with 1.
TEST_F(ShellExtProgramTest, AWindowWithoutItsChannelIsReported)
{
    test::ScopedRuntimeFolder runtime(Runtime);
    TInstanceMutex mutex;
    ASSERT_TRUE(mutex.Create());
    const ProgramRun run = Run({"open", "/data/a.pyxa"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("Cannot communicate with application."), std::string::npos) << run.Errors;
}

// No mutex or window is set up here; the group- and world-readable runtime folder alone makes the
// program fail before any channel is tried.
TEST_F(ShellExtProgramTest, AnUnusableRuntimeFolderIsReported)
{
    chmod(Runtime.c_str(), 0755);
    const ProgramRun run = Run({"add", "/data/a"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("Cannot create mutex."), std::string::npos) << run.Errors;
}

// Each argument list here is rejected: all exit with 2 and print the usage text.
TEST_F(ShellExtProgramTest, WrongArgumentsShowTheUsage)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string> {}, {"add"}, {"extract", "/a"}, {"open", "/a.pyxa", "/b.pyxa"}}) {
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Errors.find("Usage: pyxa-shellext"), std::string::npos);
    }
}

}  // namespace
}  // namespace pyxa
