/*
 * Runs the command-line tool through RunCli and checks the exit status, standard output and error
 * text of the create, add, list and extract commands. Each test gets its own TempDir, which SetUp
 * fills with the same small source tree: two files under docs (one of them nested and 200003 bytes
 * long), a top-level file and an empty folder. The tests expect status 0 for success and 1 when
 * some items failed while the rest went on. Status 2 is expected for usage errors and for refusals
 * such as an existing file, an unknown folder or an unknown item. Passwords reach the tool only
 * through environment variables or a password file.
 */
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunCli;
using test::WriteFile;

class CliTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir / "src/docs/x.txt", "ex");
        // The large file with a distinct tail makes a byte-for-byte comparison catch a copy that
        // is cut short or shifted.
        WriteFile(dir / "src/docs/deep/y.bin", std::string(200000, 'y') + "end");
        WriteFile(dir / "src/top.txt", "top");
        // The empty folder checks that add and extract carry folders that hold no files.
        fs::create_directories(dir / "src/empty");
        // The last argument 1 overwrites any value already set in the environment, so
        // --password-env always finds these exact values in the tests below.
        setenv("PYXA_TEST_PW", "correct horse", 1);
        setenv("PYXA_TEST_WRONG", "wrong horse", 1);
    }

    // The command line takes strings, so paths inside the temporary folder are handed over in
    // string form.
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    test::TempDir dir;
    // Members are initialised in declaration order, so dir is built before Path is called here;
    // declaring archive above dir would call Path on an unbuilt TempDir.
    std::string archive = Path("box.pyxa");
};

TEST_F(CliTransferTest, CreateMakesAnEmptyContainerAndNeverReplacesAFile)
{
    auto run = RunCli({"create", archive});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // A fresh container lists as completely empty output, with no header or blank line.
    EXPECT_EQ(RunCli({"list", archive}).Out, "");
    // A second create on the same path must refuse with status 2 and the system's "File exists"
    // text instead of replacing the container.
    run = RunCli({"create", archive});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("File exists"), std::string::npos);
}

TEST_F(CliTransferTest, AddedFilesAndFoldersComeBackByteIdentical)
{
    // Folders are added with their whole contents, and each source lands at the archive root under
    // its last name component.
    auto run = RunCli({"add", archive, Path("src/docs"), Path("src/top.txt"), Path("src/empty")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Folders end in a slash and come before their contents, while top-level entries keep the
    // order of the command-line arguments, so empty/ comes after top.txt.
    EXPECT_EQ(RunCli({"list", archive}).Out, "docs/\ndocs/deep/\ndocs/deep/y.bin\ndocs/x.txt\ntop.txt\nempty/\n");

    run = RunCli({"extract", archive, "--to", Path("all")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "all/docs/deep/y.bin"), ReadFile(dir / "src/docs/deep/y.bin"));
    EXPECT_EQ(ReadFile(dir / "all/top.txt"), "top");
    EXPECT_TRUE(fs::is_directory(dir / "all/empty"));

    // Each named item comes out under its own last name component, so docs/deep becomes some/deep
    // and no docs folder is made.
    run = RunCli({"extract", archive, "docs/deep", "top.txt", "--to", Path("some")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "some/deep/y.bin"), ReadFile(dir / "src/docs/deep/y.bin"));
    EXPECT_EQ(ReadFile(dir / "some/top.txt"), "top");
    EXPECT_FALSE(fs::exists(dir / "some/docs"));
}

TEST_F(CliTransferTest, AddIntoAFolderAndNameClashes)
{
    ASSERT_EQ(RunCli({"add", archive, Path("src/docs")}).Status, 0);
    // The clash of x.txt with docs/x.txt renames the newcomer to "Copy (1) of x.txt", whereas the
    // second top-level docs folder becomes "docs (1)".
    ASSERT_EQ(RunCli({"add", "--into", "docs", archive, Path("src/top.txt"), Path("src/docs/x.txt")}).Status, 0);
    ASSERT_EQ(RunCli({"add", archive, Path("src/docs")}).Status, 0);
    EXPECT_EQ(RunCli({"list", archive}).Out,
              "docs/\ndocs/deep/\ndocs/deep/y.bin\ndocs/x.txt\ndocs/top.txt\ndocs/Copy (1) of x.txt\n"
              "docs (1)/\ndocs (1)/deep/\ndocs (1)/deep/y.bin\ndocs (1)/x.txt\n");

    // Here --into comes after the archive, so the option is accepted in either position; it must
    // name a folder, and a file path is refused with status 2.
    auto run = RunCli({"add", archive, "--into", "docs/x.txt", Path("src/top.txt")});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("No such folder: docs/x.txt"), std::string::npos);
}

TEST_F(CliTransferTest, NamesThatDifferOnlyInCaseComeBackAsTheyWere)
{
    // These two names differ only in letter case, and both must stay separate entries through add
    // and extract with their own contents.
    WriteFile(dir / "include/xt_CONNMARK.h", "mark target");
    WriteFile(dir / "include/xt_connmark.h", "mark match");
    ASSERT_EQ(RunCli({"add", archive, Path("include")}).Status, 0);
    EXPECT_EQ(RunCli({"list", archive}).Out, "include/\ninclude/xt_CONNMARK.h\ninclude/xt_connmark.h\n");

    const auto run = RunCli({"extract", archive, "--to", Path("out")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "out/include/xt_CONNMARK.h"), "mark target");
    EXPECT_EQ(ReadFile(dir / "out/include/xt_connmark.h"), "mark match");
}

TEST_F(CliTransferTest, TotalsArePrintedOnlyOnceTheSaveKeptThem)
{
    auto run = RunCli({"add", archive, Path("src/top.txt")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // rfind with position 0 only matches at the start, so the output must begin with the total and
    // then the save line, which names the archive without its folder.
    EXPECT_EQ(run.Out.rfind("1 file added. File size: 3Bytes\nFile \"box.pyxa\" saved.", 0), 0u) << run.Out;

    // The parent folders of this path do not exist, so the save cannot succeed whatever is added.
    const std::string unreachable = Path("no/such/folder/box.pyxa");
    const std::vector<std::vector<std::string>> sourceSets = {
        {Path("src/top.txt")}, {Path("src/docs")}, {Path("src/top.txt"), Path("src/docs")}};
    // Whether the sources are one file, one folder or both, a failed save must print no "added"
    // total, return 1 and leave no archive behind.
    for (const auto& sources : sourceSets) {
        std::vector<std::string> args = {"add", unreachable};
        args.insert(args.end(), sources.begin(), sources.end());
        run = RunCli(args);
        EXPECT_EQ(run.Status, 1) << sources.size();
        EXPECT_EQ(run.Out.find("added"), std::string::npos) << run.Out;
        EXPECT_NE(run.Err.find("error: Files not added: "), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(unreachable));
    }
}

TEST_F(CliTransferTest, MissingSourceFailsThatItemOnly)
{
    // A missing source fails only that item: the status is 1, but the archive is still saved with
    // top.txt.
    auto run = RunCli({"add", archive, Path("src/top.txt"), Path("src/nothing")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Input file not found"), std::string::npos);
    EXPECT_EQ(RunCli({"list", archive}).Out, "top.txt\n");
}

TEST_F(CliTransferTest, EncryptedItemsNeedTheirPassword)
{
    // Only the docs items are encrypted; top.txt is added in plain form to the same archive, and
    // the JSON listing marks the encrypted entries.
    ASSERT_EQ(RunCli({"add", "--password-env", "PYXA_TEST_PW", archive, Path("src/docs")}).Status, 0);
    ASSERT_EQ(RunCli({"add", archive, Path("src/top.txt")}).Status, 0);
    EXPECT_NE(RunCli({"list", "--json", archive}).Out.find("\"encrypted\": true"), std::string::npos);

    // Extraction without a password goes on past the encrypted items: the plain file comes out,
    // the encrypted ones do not, and the status is 1.
    auto run = RunCli({"extract", archive, "--to", Path("none")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Cannot decrypt file: x.txt"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFile(dir / "none/top.txt"), "top") << "the other items still come out";
    EXPECT_FALSE(fs::exists(dir / "none/docs/x.txt"));

    // A wrong password gives its own message, distinct from having no password at all.
    run = RunCli({"extract", "--password-env", "PYXA_TEST_WRONG", archive, "docs/x.txt", "--to", Path("wrong")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Invalid password: x.txt"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(dir / "wrong/x.txt"));

    // The file ends in a line break yet decrypts items encrypted with the variable's value, so the
    // tool leaves that trailing line break out of the password.
    WriteFile(dir / "pw.txt", "correct horse\n");
    run = RunCli({"extract", "--password-file", Path("pw.txt"), archive, "docs", "--to", Path("right")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "right/docs/x.txt"), "ex");
    EXPECT_EQ(ReadFile(dir / "right/docs/deep/y.bin"), ReadFile(dir / "src/docs/deep/y.bin"));
}

TEST_F(CliTransferTest, PasswordSourcesThatCannotBeUsedAreUsageErrors)
{
    // An unset variable is a usage error, detected before the archive is touched.
    auto run = RunCli({"add", "--password-env", "PYXA_TEST_UNSET_VARIABLE", archive, Path("src/top.txt")});
    EXPECT_EQ(run.Status, 2);
    run = RunCli({"extract", "--password-file", Path("absent.txt"), archive, "--to", Path("o")});
    EXPECT_EQ(run.Status, 2);
    // The extract with a missing password file fails with status 2 before it opens the archive,
    // and none of these runs creates it.
    EXPECT_FALSE(fs::exists(archive)) << "nothing was created";
    run = RunCli({"extract", archive, "--password", "plain"});
    EXPECT_EQ(run.Status, 2) << "passwords never come from the command line";
}

TEST_F(CliTransferTest, ExtractNeedsADestinationAndExistingPaths)
{
    ASSERT_EQ(RunCli({"add", archive, Path("src/top.txt")}).Status, 0);
    // Extraction without --to is a usage error rather than a default to the current folder.
    EXPECT_EQ(RunCli({"extract", archive}).Status, 2);
    const auto run = RunCli({"extract", archive, "nope.txt", "--to", Path("o")});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("No such item: nope.txt"), std::string::npos);
}

}  // namespace
}  // namespace pyxa
