/*
 * Runs the command-line tool against a container holding one file and checks how it refuses input.
 * Malformed arguments print that command's usage line and exit 2, and a missing container gives
 * "File not found" with exit 2. A password source is accepted only by the commands that reach
 * items. The fixture adds a.txt in SetUp and can also save the container with the read-only lock
 * through the library, the way the window does. The last test uses this to show that a locked
 * container still lists, tests and extracts, while every changing command exits 1 and leaves the
 * bytes as they were.
 */
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "model/ReadOnlyLock.h"
#include "support/CliRun.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace pyxa {
namespace {

using test::ReadFile;
using test::RunCli;
using test::WriteFile;

// A container holding "a.txt", encrypted with the password in PYXA_TEST_LOCK_KEY when asked to.
class CliContainerCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lock test takes this variable as its encryption password; passing 1 overwrites any
        // value already present in the environment.
        setenv("PYXA_TEST_LOCK_KEY", "lock key", 1);
        WriteFile(dir / "a.txt", "alpha");
        // Adding to a path that holds no container creates one, so archive exists before every
        // test body runs.
        ASSERT_EQ(RunCli({"add", archive, Path("a.txt")}).Status, 0);
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Saves the container locked, the way the window does.
    void Lock()
    {
        // Opens the container through the library with a fake host and a working folder inside
        // dir. It applies the lock and saves, then closes the catalogue and removes the working
        // folder.
        test::FakeHost host;
        TContainer container(host);
        container.WorkingFolder.Create(dir.Path());
        ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
        ApplyReadOnlyLock(container, true);
        ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok);
        container.CloseCatalogue(true);
        container.WorkingFolder.Remove();
    }

    test::TempDir dir;
    // Declared after dir because members are built in declaration order, and Path reads dir.
    std::string archive = Path("box.pyxa");
};

struct UsageCase {
    std::vector<std::string> Args;
    std::string Usage;
};

TEST_F(CliContainerCommandTest, WrongPositionalsOrAMissingRequiredOptionPrintTheUsageLine)
{
    const std::string create = "usage: pyxa-cli create ARCHIVE\n";
    const std::string add = "usage: pyxa-cli add ARCHIVE [--into PATH] SOURCE...\n";
    const std::string extract = "usage: pyxa-cli extract ARCHIVE [PATH...] --to DIR\n";
    const std::string test = "usage: pyxa-cli test ARCHIVE\n";
    const std::string encrypt = "usage: pyxa-cli encrypt ARCHIVE [PATH]\n";
    const std::string decrypt = "usage: pyxa-cli decrypt ARCHIVE [PATH]\n";
    const std::string list = "usage: pyxa-cli list [--json] [--long] ARCHIVE\n";
    const std::string info = "usage: pyxa-cli info ARCHIVE [PATH]\n";
    // The cases cover too few positionals, one too many, and a required --to that is absent or
    // given an empty value as "--to=".
    const UsageCase cases[] = {
        {{"create"}, create},
        {{"create", Path("new.pyxa"), "x"}, create},
        {{"add"}, add},
        {{"add", archive, "--into", "x"}, add},
        {{"extract", "--to", Path("out")}, extract},
        {{"extract", archive}, extract},
        {{"extract", archive, "--to="}, extract},
        {{"test"}, test},
        {{"test", archive, "x"}, test},
        {{"encrypt"}, encrypt},
        {{"encrypt", archive, "x", "y"}, encrypt},
        {{"decrypt"}, decrypt},
        {{"decrypt", archive, "x", "y"}, decrypt},
        {{"list", "--json"}, list},
        {{"list", archive, "x"}, list},
        {{"info"}, info},
        {{"info", archive, "x", "y"}, info},
    };
    // The bytes are kept so the check after the loop proves that no refused command wrote to the
    // archive; neither new.pyxa nor out may appear.
    const std::string before = ReadFile(archive);
    for (const UsageCase& c : cases) {
        const auto run = RunCli(c.Args);
        // Status 2 marks a usage error. The usage line goes to standard error only, and standard
        // output stays empty.
        EXPECT_EQ(run.Status, 2) << c.Usage;
        EXPECT_EQ(run.Err, c.Usage);
        EXPECT_EQ(run.Out, "") << c.Usage;
    }
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_FALSE(std::filesystem::exists(Path("new.pyxa")));
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

TEST_F(CliContainerCommandTest, CommandsThatNeedAContainerRefuseAMissingOne)
{
    const std::string missing = Path("missing.pyxa");
    // Every command that opens an existing container, the editing ones included, must refuse with
    // the same message, and none of them may create the missing file.
    const std::vector<std::vector<std::string>> cases = {
        {"extract", missing, "--to", Path("out")},
        {"test", missing},
        {"encrypt", missing},
        {"decrypt", missing},
        {"list", missing},
        {"info", missing},
        {"find", missing, "*"},
        {"mkdir", missing, "new"},
        {"rename", missing, "a.txt", "b.txt"},
        {"move", missing, "a.txt", "--into", "/"},
        {"delete", missing, "a.txt"},
        {"sort", missing},
        {"comment", missing, "a.txt"},
        {"color", missing, "a.txt", "--clear"},
        {"restrict", missing, "docs"},
        {"unrestrict", missing, "docs"},
        {"lock", missing},
        {"unlock", missing},
    };
    for (const auto& args : cases) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.Status, 2) << args[0];
        EXPECT_EQ(run.Err, "File not found\n") << args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

struct PasswordOptionCase {
    std::string Command;
    std::vector<std::string> Rest;
    std::string Err;
};

TEST_F(CliContainerCommandTest, OnlyTheCommandsThatReachItemsTakeAPasswordSource)
{
    // Commands that take a password source get as far as reading the named variable and fail
    // because it is unset. create, info and lock reject --password-env as an unknown option, so
    // both paths end in status 2 but with different messages.
    const std::string unset = "the environment variable PYXA_TEST_UNSET_VARIABLE is not set\n";
    const std::string unknown = ": unknown option --password-env\n";
    const PasswordOptionCase cases[] = {
        {"add", {archive, Path("a.txt")}, unset},
        {"extract", {archive, "--to", Path("out")}, unset},
        {"test", {archive}, unset},
        {"encrypt", {archive}, unset},
        {"decrypt", {archive}, unset},
        {"create", {Path("new.pyxa")}, "pyxa-cli create" + unknown},
        {"list", {archive}, unset},
        {"find", {archive, "*"}, unset},
        {"rename", {archive, "a.txt", "b.txt"}, unset},
        {"restrict", {archive, "a.txt"}, unset},
        {"info", {archive}, "pyxa-cli info" + unknown},
        {"lock", {archive}, "pyxa-cli lock" + unknown},
    };
    for (const PasswordOptionCase& c : cases) {
        // The option comes before the positionals, which also shows that options may precede the
        // archive.
        std::vector<std::string> args = {c.Command, "--password-env", "PYXA_TEST_UNSET_VARIABLE"};
        args.insert(args.end(), c.Rest.begin(), c.Rest.end());
        const auto run = RunCli(args);
        EXPECT_EQ(run.Status, 2) << c.Command;
        EXPECT_EQ(run.Err, c.Err) << c.Command;
    }
}

TEST_F(CliContainerCommandTest, ALockedContainerIsReadButNeverChanged)
{
    // Encrypting first means the test and extract runs below need the lock key, so the lock is
    // checked against encrypted item data.
    ASSERT_EQ(RunCli({"encrypt", "--password-env", "PYXA_TEST_LOCK_KEY", archive}).Status, 0);
    Lock();
    const std::string locked = ReadFile(archive);
    WriteFile(dir / "b.txt", "beta");
    const std::vector<std::vector<std::string>> changing = {
        {"add", archive, Path("b.txt")},
        {"encrypt", "--password-env", "PYXA_TEST_LOCK_KEY", archive, "a.txt"},
        {"decrypt", "--password-env", "PYXA_TEST_LOCK_KEY", archive},
    };
    for (const auto& args : changing) {
        const auto run = RunCli(args);
        // The arguments are valid here, so the refusal comes from the lock and exits 1, not 2.
        EXPECT_EQ(run.Status, 1) << args[0];
        EXPECT_EQ(run.Err, "Pyxa is locked, cannot continue.\n") << args[0];
    }
    EXPECT_EQ(ReadFile(archive), locked);

    // Reading commands still succeed, and the archive stays byte for byte as it was when locked.
    EXPECT_EQ(RunCli({"list", archive}).Out, "a.txt\n");
    EXPECT_EQ(RunCli({"info", archive, "a.txt"}).Status, 0);
    const auto test = RunCli({"test", "--password-env", "PYXA_TEST_LOCK_KEY", archive});
    EXPECT_EQ(test.Status, 0) << test.Err;
    const auto extract = RunCli({"extract", "--password-env", "PYXA_TEST_LOCK_KEY", archive, "--to", Path("out")});
    EXPECT_EQ(extract.Status, 0) << extract.Err;
    EXPECT_EQ(ReadFile(dir / "out/a.txt"), "alpha");
    EXPECT_EQ(ReadFile(archive), locked);
}

}  // namespace
}  // namespace pyxa
