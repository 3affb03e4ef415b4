/*
 * Runs the pyxa-cli maintenance commands test, encrypt, decrypt and wipe against a container that
 * SetUp builds anew for each test from three files under src. Each test drives the CLI through
 * RunCli and checks exit status, the texts on both streams and what is left on disk.
 * EncryptedCount reads encryption state back through list --json, so the encrypt and decrypt
 * checks depend on that command's output. The wipe tests also cover the confirmation question,
 * with and without a terminal.
 */
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunCli;
using test::WriteFile;

// Wipe writes this confirmation text to standard error when --yes answers it, and the wipe tests
// expect each run's error output to begin with it, before any per-file error.
const std::string kAsked = "Selected file/s will be securely deleted... Are you sure you want to continue?\n";

class CliMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir / "src/docs/a.txt", "alpha");
        WriteFile(dir / "src/docs/b.txt", std::string(5000, 'b'));
        WriteFile(dir / "src/c.txt", "gamma");
        // Passwords reach the CLI through named environment variables read by --password-env, so
        // no run waits for typed input; the two values differ so a decrypt with the wrong one can
        // be checked.
        setenv("PYXA_TEST_KEY", "folder key", 1);
        setenv("PYXA_TEST_OTHER", "other key", 1);
        ASSERT_EQ(RunCli({"add", archive, Path("src/docs"), Path("src/c.txt")}).Status, 0);
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    int EncryptedCount()
    {
        // Counts each occurrence of the exact text "encrypted": true, restarting the search one
        // character past every hit; this relies on list --json writing that key with one space
        // after the colon.
        const std::string json = RunCli({"list", "--json", archive}).Out;
        int count = 0;
        for (size_t at = json.find("\"encrypted\": true"); at != std::string::npos;
             at = json.find("\"encrypted\": true", at + 1))
            ++count;
        return count;
    }

    test::TempDir dir;
    std::string archive = Path("box.pyxa");
};

TEST_F(CliMaintenanceTest, TestPassesAGoodContainerAndFailsADamagedOne)
{
    auto run = RunCli({"test", archive});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("No errors detected."), std::string::npos);

    std::string bytes = ReadFile(archive);
    bytes[13 + 17 + 4] ^= 0x40;  // inside the first item's packed data
    WriteFile(archive, bytes);
    // With one bit of packed data flipped the run ends with status 1 and sums up on standard
    // output, while the trailing bytes appended below fail the structure check and are named on
    // standard error.
    run = RunCli({"test", archive});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("Errors were found."), std::string::npos) << run.Out;

    WriteFile(archive, ReadFile(archive) + "trailing");
    run = RunCli({"test", archive});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("File structure error"), std::string::npos) << run.Err;
}

TEST_F(CliMaintenanceTest, EncryptAndDecryptFolderFileAndEverything)
{
    auto run = RunCli({"encrypt", "--password-env", "PYXA_TEST_KEY", archive, "docs"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(EncryptedCount(), 2);
    EXPECT_EQ(RunCli({"test", archive}).Status, 1) << "encrypted items need the password";
    EXPECT_EQ(RunCli({"test", "--password-env", "PYXA_TEST_KEY", archive}).Status, 0);

    run = RunCli({"decrypt", "--password-env", "PYXA_TEST_OTHER", archive, "docs/a.txt"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Invalid password"), std::string::npos) << run.Err;
    EXPECT_EQ(EncryptedCount(), 2);

    run = RunCli({"decrypt", "--password-env", "PYXA_TEST_KEY", archive, "docs/a.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(EncryptedCount(), 1);

    // Without an item name decrypt acts on every encrypted item, after which extracting needs no
    // password and b.txt comes back byte for byte.
    ASSERT_EQ(RunCli({"decrypt", "--password-env", "PYXA_TEST_KEY", archive}).Status, 0);
    EXPECT_EQ(EncryptedCount(), 0);
    ASSERT_EQ(RunCli({"extract", archive, "--to", Path("out")}).Status, 0);
    EXPECT_EQ(ReadFile(dir / "out/docs/b.txt"), std::string(5000, 'b'));
}

TEST_F(CliMaintenanceTest, WipeDeletesWhatItCanAndNamesTheRest)
{
    WriteFile(dir / "secret.txt", "top secret");
    fs::create_symlink(dir / "src/c.txt", dir / "link.txt");
    // Four paths, one per outcome: a regular file, a link, a path that does not exist and a
    // folder. Only the first is wiped, giving 1 of 4 and status 1, and the errors follow the order
    // the paths were given.
    auto run = RunCli({"wipe", "--yes", Path("secret.txt"), Path("link.txt"), Path("absent.txt"), Path("src")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("1 of 4 file/s securely deleted."), std::string::npos) << run.Out;
    EXPECT_FALSE(fs::exists(dir / "secret.txt"));
    EXPECT_EQ(ReadFile(dir / "src/c.txt"), "gamma") << "a link's target is never wiped";
    EXPECT_EQ(run.Err,
              kAsked + "error: Not a regular file (links, folders and devices are left alone): " + Path("link.txt") +
                  "\nerror: File not found: " + Path("absent.txt") +
                  "\nerror: Not a regular file (links, folders and devices are left alone): " + Path("src") + "\n");

    WriteFile(dir / "one.txt", "1");
    run = RunCli({"wipe", Path("one.txt"), "--yes"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, kAsked);
    EXPECT_FALSE(fs::exists(dir / "one.txt"));
}

TEST_F(CliMaintenanceTest, WipeNamesAFileInUse)
{
    WriteFile(dir / "held.txt", "keep me");
    // An exclusive non-blocking flock holds the file while wipe runs; the descriptor is closed
    // only after RunCli returns, so the lock covers the whole run.
    const int held = ::open((dir / "held.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const auto run = RunCli({"wipe", "--yes", Path("held.txt")});
    ::close(held);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, kAsked + "error: The file is in use by another program: " + Path("held.txt") + "\n");
    EXPECT_EQ(ReadFile(dir / "held.txt"), "keep me");
}

struct WipeAnswerCase {
    std::string Name;
    bool Terminal;
    std::string Typed;  // at the terminal
    bool Yes;           // --yes given
    int Status;
    bool Wiped;
    std::string ErrContains;
};

TEST_F(CliMaintenanceTest, WipeAsksOnATerminalAndNeedsYesElsewhere)
{
    const std::string prompt = "Selected file/s will be securely deleted... Are you sure you want to continue? [y/N] ";
    // At a terminal only y or yes, case and surrounding blanks ignored, confirm; an empty line, n,
    // any other word or end of input cancel with status 1. --yes skips the question even when n is
    // typed, and without a terminal a run lacking --yes stops with status 2.
    const WipeAnswerCase cases[] = {
        {"y", true, "y\n", false, 0, true, prompt},
        {"yes in capitals with blanks", true, "  YES \n", false, 0, true, prompt},
        {"empty line", true, "\n", false, 1, false, prompt},
        {"n", true, "n\n", false, 1, false, prompt},
        {"another word", true, "yess\n", false, 1, false, prompt},
        {"end of input", true, "", false, 1, false, prompt},
        {"--yes at a terminal", true, "n\n", true, 0, true, "Are you sure you want to continue?\n"},
        {"no terminal", false, "", false, 2, false, "nothing wiped: there is no terminal to confirm on; give --yes"},
        {"--yes without a terminal", false, "", true, 0, true, "Are you sure you want to continue?\n"},
    };
    for (const WipeAnswerCase& c : cases) {
        const fs::path file = dir / "doomed.txt";
        WriteFile(file, "doomed");
        std::vector<std::string> args = {"wipe", file.string()};
        if (c.Yes)
            args.push_back("--yes");
        const test::CliRun run = c.Terminal ? test::RunCliAtTerminal(args, c.Typed) : RunCli(args);
        EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Err;
        EXPECT_EQ(fs::exists(file), !c.Wiped) << c.Name;
        EXPECT_NE(run.Err.find(c.ErrContains), std::string::npos) << c.Name << ": " << run.Err;
        if (c.Status == 1) {
            EXPECT_NE(run.Out.find("Operation cancelled."), std::string::npos) << c.Name << ": " << run.Out;
        }
    }
}

}  // namespace
}  // namespace pyxa
