/*
 * Drives the editing commands of the command-line tool against a container of real files: mkdir,
 * rename, move, sort, delete, comment, color, restrict, lock, find and list --long. The fixture
 * builds a pristine container once per test and copies it over box.pyxa before each table case, so
 * no case sees another case's edits. DiskStateOf captures the file's inode and the item data lying
 * between the header and the index. Comparing it before and after an edit shows that the edit
 * rewrote only the index, in the same file. Refused edits must exit 1 and keep every byte, and
 * arguments that do not fit exit 2. The last test reads a container built byte by byte.
 */
#include "support/CliRun.h"
#include "support/ContainerBytes.h"
#include "support/NamedCase.h"
#include "support/ScopedLocale.h"
#include "support/TempDir.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using test::ReadFile;
using test::RunCli;
using test::WriteFile;

// Folders end in "/" and are followed by what they hold; X.TXT and docs/x.txt differ only in case,
// which several cases below rely on.
const std::string kStartList = "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\ntop.txt\nb.txt\nX.TXT\n";

// What an index-only save must leave alone: the file itself and the item data in it.
struct DiskState {
    // An equal inode after an edit means the same file was written to rather than replaced by a
    // new one.
    ino_t Inode = 0;
    std::string Data;  // from the end of the header to the index block
};

DiskState DiskStateOf(const fs::path& archive)
{
    const std::string bytes = ReadFile(archive);
    struct stat info {};
    stat(archive.c_str(), &info);
    // The 64-bit value read at byte 5 is taken as the index offset, and the item data starts at
    // byte 13, just past it. With an index at 40, Data is the 27 bytes from 13 to 39.
    const int64_t indexOffset = test::GetLe64(bytes, 5);
    return {info.st_ino, bytes.substr(13, static_cast<size_t>(indexOffset - 13))};
}

// A container of real files, copied afresh for every case of a table.
class CliEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir / "src/docs/x.txt", "ex");
        WriteFile(dir / "src/docs/Sub/y.txt", "why");
        WriteFile(dir / "src/top.txt", "top");
        WriteFile(dir / "src/b.txt", "bee");
        WriteFile(dir / "src/X.TXT", "big ex");
        setenv("PYXA_TEST_FOLDER_PW", "open sesame", 1);
        // The wrong password differs from the right one only in letter case, so a refusal shows
        // that passwords compare case by case.
        setenv("PYXA_TEST_WRONG_PW", "Open Sesame", 1);
        const auto run =
            RunCli({"add", pristine, Path("src/docs"), Path("src/top.txt"), Path("src/b.txt"), Path("src/X.TXT")});
        ASSERT_EQ(run.Status, 0) << run.Err;
        Reset();
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Reset() const { fs::copy_file(pristine, archive, fs::copy_options::overwrite_existing); }
    std::string List(const std::vector<std::string>& options = {}) const
    {
        std::vector<std::string> args = {"list", archive};
        args.insert(args.end(), options.begin(), options.end());
        return RunCli(args).Out;
    }
    // args with "ARCHIVE" standing for the container.
    std::vector<std::string> WithArchive(std::vector<std::string> args) const
    {
        for (std::string& arg : args) {
            if (arg == "ARCHIVE")
                arg = archive;
        }
        return args;
    }
    nlohmann::json ItemJson(const std::string& path) const
    {
        // Returns the first item with a matching path, or a null json when none matches; a hidden
        // item is detected through that null.
        for (const auto& item : nlohmann::json::parse(List({"--json"}))) {
            if (item["path"] == path)
                return item;
        }
        return {};
    }

    test::TempDir dir;
    std::string pristine = Path("pristine.pyxa");
    std::string archive = Path("box.pyxa");
};

struct EditCase {
    std::string Name;
    std::vector<std::string> Args;
    std::string List;
};

TEST_F(CliEditingTest, EditsChangeTheCatalogueAndSaveTheIndexAlone)
{
    // Rename trims surrounding spaces and turns ':' and '/' into '_', so "  a:b/c  " becomes
    // a_b_c. mkdir accepts DOCS beside docs, whereas a move collides across case (see the
    // refusals). --before places the moved items ahead of the target, in the order named and
    // inside the target's folder. A top-level sort puts folders first and folds case, giving
    // b.txt, top.txt, X.TXT. Sorting through docs/x.txt sorts docs, which is already in order, and
    // a blank new name exits 0 and changes nothing.
    const EditCase cases[] = {
        {"MkdirInFolder",
         {"mkdir", "ARCHIVE", "docs/New"},
         "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\ndocs/New/\ntop.txt\nb.txt\nX.TXT\n"},
        {"MkdirParents",
         {"mkdir", "ARCHIVE", "--parents", "docs/Sub/a/b"},
         "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/Sub/a/\ndocs/Sub/a/b/\ndocs/x.txt\ntop.txt\nb.txt\nX.TXT\n"},
        {"MkdirParentsOfAFolderThatIsThere", {"mkdir", "ARCHIVE", "--parents", "docs/Sub"}, kStartList},
        {"MkdirBesideANameInOtherCase", {"mkdir", "ARCHIVE", "DOCS"}, kStartList + "DOCS/\n"},
        {"RenameFile",
         {"rename", "ARCHIVE", "top.txt", "Top.md"},
         "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\nTop.md\nb.txt\nX.TXT\n"},
        {"RenameCleansTheName",
         {"rename", "ARCHIVE", "docs/Sub", "  a:b/c  "},
         "docs/\ndocs/a_b_c/\ndocs/a_b_c/y.txt\ndocs/x.txt\ntop.txt\nb.txt\nX.TXT\n"},
        {"RenameFileToAFolderName",
         {"rename", "ARCHIVE", "docs/x.txt", "Sub"},
         "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/Sub\ntop.txt\nb.txt\nX.TXT\n"},
        {"MoveIntoFolder",
         {"move", "ARCHIVE", "top.txt", "b.txt", "--into", "docs/Sub"},
         "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/Sub/top.txt\ndocs/Sub/b.txt\ndocs/x.txt\nX.TXT\n"},
        {"MoveToTheTopLevel",
         {"move", "ARCHIVE", "docs/Sub", "--into", "/"},
         "docs/\ndocs/x.txt\ntop.txt\nb.txt\nX.TXT\nSub/\nSub/y.txt\n"},
        {"MoveBefore",
         {"move", "ARCHIVE", "X.TXT", "b.txt", "--before", "docs"},
         "X.TXT\nb.txt\ndocs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\ntop.txt\n"},
        {"MoveBeforeAnItemOfAnotherFolder",
         {"move", "ARCHIVE", "top.txt", "--before", "docs/x.txt"},
         "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/top.txt\ndocs/x.txt\nb.txt\nX.TXT\n"},
        {"SortTopLevel", {"sort", "ARCHIVE"}, "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\nb.txt\ntop.txt\nX.TXT\n"},
        {"SortTheFolderOfAFile", {"sort", "ARCHIVE", "docs/x.txt"}, kStartList},
        {"EmptyNewNameChangesNothing", {"rename", "ARCHIVE", "top.txt", "  "}, kStartList},
    };
    // Every case restarts from the pristine copy. DiskState taken before and after must match, so
    // the edit kept the same file and the item data, and only the index changed.
    for (const EditCase& c : cases) {
        Reset();
        const DiskState before = DiskStateOf(archive);
        const auto run = RunCli(WithArchive(c.Args));
        EXPECT_EQ(run.Status, 0) << c.Name << ": " << run.Err;
        EXPECT_EQ(List(), c.List) << c.Name;
        const DiskState after = DiskStateOf(archive);
        EXPECT_EQ(after.Inode, before.Inode) << c.Name;
        EXPECT_TRUE(after.Data == before.Data) << c.Name << ": the item data changed";
    }
    // A moved or renamed item still comes out whole.
    Reset();
    // After two index-only saves, the moved and renamed item must still extract with its original
    // content.
    ASSERT_EQ(RunCli({"move", archive, "docs/Sub/y.txt", "--into", "/"}).Status, 0);
    ASSERT_EQ(RunCli({"rename", archive, "y.txt", "why.txt"}).Status, 0);
    const auto run = RunCli({"extract", archive, "why.txt", "--to", Path("out")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "out/why.txt"), "why");
}

// A file and a folder may share a name; a path ending with "/", or going on below the name, means
// the folder even where the file comes first.
TEST_F(CliEditingTest, PathsReachAFolderBehindAFileOfTheSameName)
{
    // Turns top.txt into a file named docs placed ahead of the folder docs, so a bare "docs" finds
    // the file first.
    const std::vector<std::string> fileFirst[] = {{"rename", archive, "top.txt", "a"},
                                                  {"move", archive, "a", "--before", "docs"},
                                                  {"rename", archive, "a", "docs"}};
    // A trailing slash deletes the folder and keeps the file, and the bare name deletes the file.
    // A path going on below docs passes through the folder even though the file comes first.
    const EditCase cases[] = {
        {"TrailingSlashTakesTheFolder", {"delete", "ARCHIVE", "docs/"}, "docs\nb.txt\nX.TXT\n"},
        {"PlainNameTakesTheFirst",
         {"delete", "ARCHIVE", "docs"},
         "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\nb.txt\nX.TXT\n"},
        {"NamesBelowGoThroughTheFolder",
         {"rename", "ARCHIVE", "docs/x.txt", "z.txt"},
         "docs\ndocs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/z.txt\nb.txt\nX.TXT\n"},
    };
    for (const EditCase& c : cases) {
        Reset();
        for (const auto& step : fileFirst)
            ASSERT_EQ(RunCli(step).Status, 0);
        const auto run = RunCli(WithArchive(c.Args));
        EXPECT_EQ(run.Status, 0) << c.Name << ": " << run.Err;
        EXPECT_EQ(List(), c.List) << c.Name;
    }
}

TEST_F(CliEditingTest, SortRecursiveOrdersEveryLevelFoldersFirst)
{
    // docs/a is created after Sub and top.txt is placed ahead of Sub, so the recursive sort has to
    // reorder docs to a, Sub, top.txt, x.txt, with folders first and case folded.
    ASSERT_EQ(RunCli({"mkdir", archive, "docs/a"}).Status, 0);
    ASSERT_EQ(RunCli({"move", archive, "top.txt", "--before", "docs/Sub"}).Status, 0);
    const auto run = RunCli({"sort", archive, "--recursive"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(List(), "docs/\ndocs/a/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/top.txt\ndocs/x.txt\nb.txt\nX.TXT\n");
}

TEST_F(CliEditingTest, SortFollowsTheLanguageOfTheUser)
{
    WriteFile(dir / "src/Äpfel.txt", "apples");
    WriteFile(dir / "src/zebra.txt", "stripes");
    // The two new files go into box.pyxa, not the pristine copy.
    ASSERT_EQ(RunCli({"add", archive, Path("src/Äpfel.txt"), Path("src/zebra.txt")}).Status, 0);
    const struct {
        const char* Locale;
        std::string List;
    } cases[] = {
        // A language places a letter with its marks beside the plain one.
        {"de_DE.UTF-8", "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\nÄpfel.txt\nb.txt\ntop.txt\nX.TXT\nzebra.txt\n"},
        // Without one, letters fold their case and other characters follow.
        {"C", "docs/\ndocs/Sub/\ndocs/Sub/y.txt\ndocs/x.txt\nb.txt\ntop.txt\nX.TXT\nzebra.txt\nÄpfel.txt\n"},
    };
    for (const auto& c : cases) {
        // Only LC_COLLATE changes. A locale that cannot be set fails its case instead of passing
        // silently, and the loop moves on to the next one.
        test::ScopedLocale collation(LC_COLLATE, c.Locale);
        if (!collation.Active()) {
            ADD_FAILURE() << "locale " << c.Locale << " is not installed (scripts/deps installs it)";
            continue;
        }
        const std::string sorted = Path("sorted.pyxa");
        // Each locale sorts a fresh copy, so the second case does not start from the order the
        // first one produced.
        fs::copy_file(archive, sorted, fs::copy_options::overwrite_existing);
        const auto run = RunCli({"sort", sorted});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(RunCli({"list", sorted}).Out, c.List) << c.Locale;
    }
}

struct RefusalCase {
    std::string Name;
    std::vector<std::string> Args;
    std::string Err;
};

TEST_F(CliEditingTest, RefusalsSayWhyExitWithOneAndSaveNothing)
{
    // The messages join the reason and the consequence on one line exactly as the tool prints
    // them. Moving an item where it already is, into its own branch, or before an item in its own
    // branch is reported as an existing item. In a move of several items, a later collision
    // (X.TXT) refuses the whole move. mkdir names the first missing folder with a trailing slash,
    // and a file in the path counts as missing.
    const RefusalCase cases[] = {
        {"RenameToASiblingName",
         {"rename", "ARCHIVE", "top.txt", "b.txt"},
         "Name \"b.txt\" already exists The new name cannot be assigned.\n"},
        {"MkdirExisting",
         {"mkdir", "ARCHIVE", "docs/Sub"},
         "Name \"Sub\" already exists The new name cannot be assigned.\n"},
        {"MkdirWithoutItsParent", {"mkdir", "ARCHIVE", "nope/new"}, "No such item: nope/\n"},
        {"MkdirBelowAFile", {"mkdir", "ARCHIVE", "top.txt/new"}, "No such item: top.txt/\n"},
        {"MoveOntoANameInOtherCase",
         {"move", "ARCHIVE", "X.TXT", "--into", "docs"},
         "Item \"X.TXT\" already exists The selected item cannot be moved.\n"},
        {"MoveWhereItIs",
         {"move", "ARCHIVE", "docs/x.txt", "--into", "docs"},
         "Item \"x.txt\" already exists The selected item cannot be moved.\n"},
        {"MoveIntoItsOwnBranch",
         {"move", "ARCHIVE", "docs", "--into", "docs/Sub"},
         "Item \"docs\" already exists The selected item cannot be moved.\n"},
        {"MoveBeforeAnItemInItsOwnBranch",
         {"move", "ARCHIVE", "docs", "--before", "docs/x.txt"},
         "Item \"docs\" already exists The selected item cannot be moved.\n"},
        {"MoveLaterItemCollides",
         {"move", "ARCHIVE", "top.txt", "X.TXT", "--into", "docs"},
         "Item \"X.TXT\" already exists The selected item cannot be moved.\n"},
        {"MoveIntoAFile", {"move", "ARCHIVE", "b.txt", "--into", "top.txt"}, "Not a folder: top.txt\n"},
        {"MoveBeforeItself",
         {"move", "ARCHIVE", "b.txt", "--before", "b.txt"},
         "Item \"b.txt\" cannot be placed before itself.\n"},
        {"RenameMissing", {"rename", "ARCHIVE", "nope", "x"}, "No such item: nope\n"},
        {"MoveMissing", {"move", "ARCHIVE", "top.txt", "nope", "--into", "/"}, "No such item: nope\n"},
        {"MoveIntoMissing", {"move", "ARCHIVE", "top.txt", "--into", "nope"}, "No such item: nope\n"},
        {"DeleteMissing", {"delete", "ARCHIVE", "top.txt", "docs/nope"}, "No such item: docs/nope\n"},
        {"SortMissing", {"sort", "ARCHIVE", "nope"}, "No such item: nope\n"},
        {"CommentMissing", {"comment", "ARCHIVE", "nope", "text"}, "No such item: nope\n"},
        {"ColorMissing", {"color", "ARCHIVE", "nope", "#112233"}, "No such item: nope\n"},
        {"CommentFileMissing",
         {"comment", "ARCHIVE", "top.txt", "--file", "/nonexistent/comment.txt"},
         "Input file not found: /nonexistent/comment.txt\n"},
        {"RestrictAFile", {"restrict", "ARCHIVE", "top.txt"}, "Not a folder: top.txt\n"},
        {"UnrestrictAnOpenFolder", {"unrestrict", "ARCHIVE", "docs"}, "The folder \"docs\" is not restricted.\n"},
        {"RestrictWithoutAPassword", {"restrict", "ARCHIVE", "docs"}, "No password given: nothing changed.\n"},
    };
    // All bytes are compared, which is stricter than DiskState: a refused edit must not even save
    // the index.
    for (const RefusalCase& c : cases) {
        Reset();
        const std::string before = ReadFile(archive);
        const auto run = RunCli(WithArchive(c.Args));
        EXPECT_EQ(run.Status, 1) << c.Name;
        EXPECT_EQ(run.Err, c.Err) << c.Name;
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_TRUE(ReadFile(archive) == before) << c.Name << ": the container changed";
    }
}

TEST_F(CliEditingTest, ArgumentsThatDoNotFitAreUsageErrors)
{
    // move needs exactly one of --into and --before. color needs either six hex digits or --clear,
    // so "red" and seven digits are refused. comment takes only one of text, --file and --clear.
    // rename needs a new name, and mkdir of the root is refused.
    const std::vector<std::vector<std::string>> cases = {
        {"move", "ARCHIVE", "top.txt"},
        {"move", "ARCHIVE", "top.txt", "--into", "docs", "--before", "b.txt"},
        {"color", "ARCHIVE", "top.txt"},
        {"color", "ARCHIVE", "top.txt", "#FF0000", "--clear"},
        {"color", "ARCHIVE", "top.txt", "red"},
        {"color", "ARCHIVE", "top.txt", "#FF00001"},
        {"comment", "ARCHIVE", "top.txt", "text", "--clear"},
        {"comment", "ARCHIVE", "top.txt", "--file", "f", "--clear"},
        {"rename", "ARCHIVE", "top.txt"},
        {"mkdir", "ARCHIVE", "/"},
    };
    const std::string before = ReadFile(archive);
    for (const auto& args : cases) {
        const auto run = RunCli(WithArchive(args));
        // Only the status and the presence of some message are pinned here, not its wording.
        EXPECT_EQ(run.Status, 2) << args[0] << ' ' << args.back();
        EXPECT_FALSE(run.Err.empty()) << args[0];
    }
    EXPECT_TRUE(ReadFile(archive) == before);
}

TEST_F(CliEditingTest, DeleteCountsWhatWentAndKeepsTheRest)
{
    // docs is named twice and its file y.txt once more. The count of three (x.txt, y.txt, top.txt)
    // shows that each file is counted once, however often it is reached.
    auto run = RunCli({"delete", archive, "docs", "docs/Sub/y.txt", "top.txt", "docs"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "3 files deleted.");
    EXPECT_EQ(List(), "b.txt\nX.TXT\n");
    run = RunCli({"extract", archive, "--to", Path("out")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "out/b.txt"), "bee");
    EXPECT_EQ(ReadFile(dir / "out/X.TXT"), "big ex");

    // Only folders went: the item data stays as it was.
    ASSERT_EQ(RunCli({"mkdir", archive, "--parents", "empty/inner"}).Status, 0);
    const DiskState before = DiskStateOf(archive);
    // empty/inner holds two folders and no files, so the delete reports 2 folders and the item
    // data stays as it was.
    run = RunCli({"delete", archive, "empty"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "2 folders deleted.");
    EXPECT_EQ(DiskStateOf(archive).Inode, before.Inode);
    EXPECT_TRUE(DiskStateOf(archive).Data == before.Data);
}

TEST_F(CliEditingTest, WhatAnEditDidIsToldOnlyOnceTheSaveKeptIt)
{
    ASSERT_EQ(RunCli({"mkdir", archive, "empty"}).Status, 0);
    // Without write permission the file is read-only for everybody, root included.
    fs::permissions(archive, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string before = ReadFile(archive);
    // Each of these edits would change the archive. When the save fails, nothing may appear on
    // standard output and no byte may change.
    const std::vector<std::vector<std::string>> edits = {
        {"delete", "ARCHIVE", "empty"},
        {"lock", "ARCHIVE"},
        {"restrict", "--password-env", "PYXA_TEST_FOLDER_PW", "ARCHIVE", "docs"},
    };
    for (const auto& args : edits) {
        const auto run = RunCli(WithArchive(args));
        EXPECT_EQ(run.Status, 1) << args[0];
        EXPECT_EQ(run.Out, "") << args[0];
        // The permission error only has to appear somewhere in the message; other text may come
        // with it.
        EXPECT_NE(run.Err.find("error: Cannot open Pyxa file: Permission denied"), std::string::npos) << run.Err;
    }
    EXPECT_TRUE(ReadFile(archive) == before);
}

TEST_F(CliEditingTest, CommentsAndColoursAreSetShownAndCleared)
{
    const DiskState before = DiskStateOf(archive);
    ASSERT_EQ(RunCli({"comment", archive, "docs/x.txt", "line one\nline two"}).Status, 0);
    EXPECT_EQ(RunCli({"comment", archive, "docs/x.txt"}).Out, "line one\nline two\n");
    // The file holds a CRLF line end, an escape character and trailing blank lines. The stored
    // comment keeps the CRLF and the escape but drops the trailing newlines. The plain output
    // prints each CRLF as a newline and shows the escape as the text \x1B.
    WriteFile(dir / "note.txt", "from a file\r\nsecond \x1B[31mred\n\n");
    ASSERT_EQ(RunCli({"comment", archive, "docs", "--file", Path("note.txt")}).Status, 0);
    // docs and docs/ name the same folder here because no file shares the name.
    EXPECT_EQ(RunCli({"comment", archive, "docs/"}).Out, "from a file\nsecond \\x1B[31mred\n");
    EXPECT_EQ(ItemJson("docs/")["comments"], "from a file\r\nsecond \x1B[31mred");
    ASSERT_EQ(RunCli({"comment", archive, "docs", "--clear"}).Status, 0);
    EXPECT_EQ(RunCli({"comment", archive, "docs"}).Out, "");

    // Colours are given as RRGGBB and stored with the red byte lowest, so #FF8000 becomes
    // 0x0080FF. The # is optional, and hex digits of either case are accepted.
    const std::pair<std::string, int> colors[] = {{"#FF8000", 0x0080FF}, {"00ff00", 0x00FF00}, {"#0000Fe", 0xFE0000}};
    for (const auto& [text, value] : colors) {
        const auto run = RunCli({"color", archive, "top.txt", text});
        ASSERT_EQ(run.Status, 0) << text << ": " << run.Err;
        EXPECT_EQ(ItemJson("top.txt")["color"], value) << text;
    }
    ASSERT_EQ(RunCli({"color", archive, "top.txt", "--clear"}).Status, 0);
    // Clearing stores 0. None of the comment or colour edits touched the item data or replaced the
    // file.
    EXPECT_EQ(ItemJson("top.txt")["color"], 0);
    EXPECT_EQ(DiskStateOf(archive).Inode, before.Inode);
    EXPECT_TRUE(DiskStateOf(archive).Data == before.Data);
}

struct FindCase {
    std::string Name;
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
    int Status = 0;
};

TEST_F(CliEditingTest, FindPrintsPathsAndTellsTheCountOnStandardError)
{
    // Masks match names regardless of case: *.TXT finds every .txt, ? stands for one character and
    // [..] for a set. --exact compares the whole name regardless of case and takes * literally.
    // --in searches below the folder and counts the folder itself; given a file, it searches that
    // file's folder. Paths go to standard output and the count to standard error. Nothing found
    // exits 1, and an invalid mask exits 2.
    const FindCase cases[] = {
        {"Mask", {"*.TXT"}, "docs/Sub/y.txt\ndocs/x.txt\ntop.txt\nb.txt\nX.TXT\n", "5 files found.\n", 0},
        {"FolderOnly", {"s?b"}, "docs/Sub/\n", "1 folder found.\n", 0},
        {"Set", {"[tx]*"}, "docs/x.txt\ntop.txt\nX.TXT\n", "3 files found.\n", 0},
        {"Exact", {"--exact", "x.txt"}, "docs/x.txt\nX.TXT\n", "2 files found.\n", 0},
        {"ExactTakesNoWildcards", {"--exact", "*.txt"}, "", "No matches found.\n", 1},
        {"InAFolder", {"*", "--in", "docs/Sub"}, "docs/Sub/\ndocs/Sub/y.txt\n", "1 file found, 1 folder found.\n", 0},
        {"InTheFolderOfAFile", {"?.txt", "--in", "docs/x.txt"}, "docs/Sub/y.txt\ndocs/x.txt\n", "2 files found.\n", 0},
        {"Nothing", {"zzz"}, "", "No matches found.\n", 1},
        {"InvalidMask", {"[a-c"}, "", "\"[a-c\" is not a valid search key: a \"[\" is not closed by \"]\".\n", 2},
        {"MissingFolder", {"*", "--in", "nope"}, "", "No such item: nope\n", 1},
    };
    for (const FindCase& c : cases) {
        std::vector<std::string> args = {"find", archive};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const auto run = RunCli(args);
        EXPECT_EQ(run.Status, c.Status) << c.Name;
        EXPECT_EQ(run.Out, c.Out) << c.Name;
        EXPECT_EQ(run.Err, c.Err) << c.Name;
    }
}

TEST_F(CliEditingTest, ALockedContainerRefusesEveryEditButIsRead)
{
    // Once locked, even a comment edit made straight after is refused.
    auto run = RunCli({"lock", archive});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "Pyxa file is LOCKED.");
    EXPECT_NE(RunCli({"info", archive}).Out.find("\nLocked read-only: yes\n"), std::string::npos);
    ASSERT_EQ(RunCli({"comment", archive, "top.txt", "kept"}).Status, 1);

    const std::string locked = ReadFile(archive);
    const std::vector<std::vector<std::string>> edits = {
        {"mkdir", "ARCHIVE", "new"},
        {"rename", "ARCHIVE", "top.txt", "t.txt"},
        {"move", "ARCHIVE", "top.txt", "--into", "docs"},
        {"delete", "ARCHIVE", "top.txt"},
        {"sort", "ARCHIVE"},
        {"comment", "ARCHIVE", "top.txt", "text"},
        {"comment", "ARCHIVE", "top.txt", "--clear"},
        {"color", "ARCHIVE", "top.txt", "#FF0000"},
        {"restrict", "--password-env", "PYXA_TEST_FOLDER_PW", "ARCHIVE", "docs"},
        {"unrestrict", "--password-env", "PYXA_TEST_FOLDER_PW", "ARCHIVE", "docs"},
    };
    // Every edit is refused with exit 1 and the same message, while find and reading a comment
    // still work.
    for (const auto& args : edits) {
        run = RunCli(WithArchive(args));
        EXPECT_EQ(run.Status, 1) << args[0];
        EXPECT_EQ(run.Err, "Pyxa is locked, cannot continue.\n") << args[0];
    }
    EXPECT_TRUE(ReadFile(archive) == locked);
    EXPECT_EQ(RunCli({"find", archive, "top.txt"}).Out, "top.txt\n");
    EXPECT_EQ(RunCli({"comment", archive, "top.txt"}).Status, 0);
    // Locking again is not an error: it exits 0, says so and writes nothing.
    run = RunCli({"lock", archive});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "The container is locked already.\n");
    EXPECT_TRUE(ReadFile(archive) == locked);

    run = RunCli({"unlock", archive});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(RunCli({"info", archive}).Out.find("\nLocked read-only: no\n"), std::string::npos);
    EXPECT_EQ(RunCli({"rename", archive, "top.txt", "t.txt"}).Status, 0);
}

TEST_F(CliEditingTest, ARestrictedFolderStaysClosedWithoutItsPassword)
{
    const DiskState before = DiskStateOf(archive);
    // Setting a restriction is an index-only save as well, with the same inode and the same item
    // data.
    auto run = RunCli({"restrict", "--password-env", "PYXA_TEST_FOLDER_PW", archive, "docs/Sub"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "The restriction was set.");
    EXPECT_EQ(DiskStateOf(archive).Inode, before.Inode);
    EXPECT_TRUE(DiskStateOf(archive).Data == before.Data);
    // Restricting again is refused with status 1 and names only the folder.
    run = RunCli({"restrict", "--password-env", "PYXA_TEST_WRONG_PW", archive, "docs/Sub"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "The folder \"Sub\" is restricted already.\n");

    // Without the password the folder is listed but not what it holds, with a note on standard
    // error and exit 0. A wrong password gives the same list but exits 1.
    const std::string closedList = "docs/\ndocs/Sub/\ndocs/x.txt\ntop.txt\nb.txt\nX.TXT\n";
    run = RunCli({"list", archive});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, closedList);
    EXPECT_EQ(run.Err, "docs/Sub/: access restricted, contents not listed\n");
    EXPECT_EQ(ItemJson("docs/Sub/")["restricted"], true);
    EXPECT_TRUE(ItemJson("docs/Sub/y.txt").is_null());
    run = RunCli({"list", "--password-env", "PYXA_TEST_WRONG_PW", archive});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, closedList);
    EXPECT_NE(run.Err.find("error: Invalid password opening folder: Sub\n"), std::string::npos) << run.Err;
    run = RunCli({"list", "--password-env", "PYXA_TEST_FOLDER_PW", archive});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, kStartList);

    // find leaves out the restricted contents unless the password is given.
    EXPECT_EQ(RunCli({"find", archive, "*.txt"}).Out, "docs/x.txt\ntop.txt\nb.txt\nX.TXT\n");
    EXPECT_EQ(RunCli({"find", archive, "y.txt"}).Status, 1);
    EXPECT_EQ(RunCli({"find", "--password-env", "PYXA_TEST_FOLDER_PW", archive, "y.txt"}).Out, "docs/Sub/y.txt\n");

    // Extracting docs without the password writes the open files, skips Sub's, and exits 1. Naming
    // a file inside Sub fails outright.
    run = RunCli({"extract", archive, "docs", "--to", Path("closed")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(ReadFile(dir / "closed/docs/x.txt"), "ex");
    EXPECT_FALSE(fs::exists(dir / "closed/docs/Sub/y.txt"));
    run = RunCli({"extract", archive, "docs/Sub/y.txt", "--to", Path("inside")});
    EXPECT_NE(run.Status, 0);
    EXPECT_EQ(run.Err, "The folder \"Sub\" is restricted: its password is needed to reach what it holds.\n");
    EXPECT_FALSE(fs::exists(dir / "inside/y.txt"));
    run = RunCli({"extract", "--password-env", "PYXA_TEST_FOLDER_PW", archive, "docs/Sub/y.txt", "--to", Path("open")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "open/y.txt"), "why");
    // A rename inside the restricted folder is refused without its password.
    EXPECT_EQ(RunCli({"rename", archive, "docs/Sub/y.txt", "z.txt"}).Status, 1);

    const std::string restricted = ReadFile(archive);
    // An empty source runs unrestrict with no password option at all. Both runs fail and keep the
    // bytes; the message checked after the loop comes from the last run, the one with the wrong
    // password.
    for (const std::string source : {"", "PYXA_TEST_WRONG_PW"}) {
        std::vector<std::string> args = {"unrestrict", archive, "docs/Sub"};
        if (!source.empty())
            args.insert(args.end(), {"--password-env", source});
        run = RunCli(args);
        EXPECT_EQ(run.Status, 1) << source;
        EXPECT_TRUE(ReadFile(archive) == restricted) << source;
    }
    EXPECT_EQ(run.Err, "error: Invalid password opening folder: Sub\nInvalid password\n");
    run = RunCli({"unrestrict", "--password-env", "PYXA_TEST_FOLDER_PW", archive, "docs/Sub"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "The restriction was removed.");
    EXPECT_EQ(List(), kStartList);
}

// A container built byte by byte: a file of 1,500 bytes packed into 10, encrypted, red and
// commented; a restricted folder without a password, which opens freely.
const std::string kLongItems =
    "  <Folder Name=\"Docs\" Added=\"2010-05-04T13:07:09+02:00\" Original=\"\" Color=\"0\" Icon=\"0\" "
    "Encrypted=\"false\">\n"
    "    <File Name=\"a.txt\" Size=\"1500\" Added=\"2010-05-04T13:07:09Z\" Original=\"2009-01-02T03:04:05-05:30\" "
    "Comments=\"note\" Color=\"255\" Icon=\"3\" Encrypted=\"true\" Index=\"13\" Crc=\"0\"/>\n"
    "  </Folder>\n"
    "  <Folder Name=\"Safe\" Added=\"2011-06-07T08:09:10Z\" Original=\"\" Color=\"32768\" Icon=\"0\" "
    "Encrypted=\"true\">\n"
    "    <File Name=\"big.bin\" Size=\"123456789\" Added=\"2011-06-07T08:09:10Z\" Original=\"\" Color=\"0\" "
    "Icon=\"0\" Encrypted=\"false\" Index=\"40\" Crc=\"0\"/>\n"
    "  </Folder>\n";

TEST(CliLongList, ShowsSizesDatesColoursAndFlagsInColumns)
{
    test::TempDir dir;
    const fs::path archive = dir / "long.pyxa";
    test::WriteFile(archive,
                    test::ContainerBytes(test::ItemBlockBytes("0123456789"), test::IndexDocumentText(kLongItems)));
    const auto run = RunCli({"list", "--long", archive.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Flags come from the index: a.txt is encrypted and commented (E-C), and the encrypted folder
    // Safe shows R. The date uses Original when it is set, otherwise Added, and prints the clock
    // time as written whatever its offset. Color 255 prints as #FF0000, 32768 as #008000 and 0 as
    // "-". big.bin shows "?" as its packed size. The totals are 1500 + 123456789 = 123458289 and
    // 10 packed bytes.
    EXPECT_EQ(run.Out, "Flags       Size  Packed  Date              Color    Path\n"
                       "---                       2010-05-04 13:07  -        Docs/\n"
                       "E-C         1500      10  2009-01-02 03:04  #FF0000  Docs/a.txt\n"
                       "-R-                       2011-06-07 08:09  #008000  Safe/\n"
                       "---    123456789       ?  2011-06-07 08:09  -        Safe/big.bin\n"
                       "-------------------------------------------------------------------------\n"
                       "       123458289      10                             2 files, 2 folders\n");
}

}  // namespace
}  // namespace pyxa
