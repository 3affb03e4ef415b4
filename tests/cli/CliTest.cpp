/*
 * Checks the read-only commands list and info, the help texts, the failures that exit with status
 * 2, and item names that carry terminal controls. Each fixture writes a container that
 * ContainerBytes builds around an index document made from a literal XML item list, so the
 * expected output can be read straight from that XML. Every test runs pyxa-cli through RunCli and
 * compares its exit status and stream texts.
 */
#include "support/CliRun.h"
#include "support/ContainerBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace pyxa {
namespace {

using test::CliRun;
using test::RunCli;

// Docs holds a.txt and the empty folder Empty, and top.bin sits at the top; Crc -1 on a.txt is
// what list --json shows as 4294967295 and info as FFFFFFFF.
const std::string kItems =
    "  <Folder Name=\"Docs\" Added=\"2010-05-04T13:07:09+02:00\" Original=\"\" Color=\"0\" Icon=\"0\" "
    "Encrypted=\"false\">\n"
    "    <File Name=\"a.txt\" Size=\"1500\" Added=\"2010-05-04T13:07:09Z\" Original=\"2009-01-02T03:04:05-05:30\" "
    "Comments=\"note&#10;two\" Color=\"255\" Icon=\"3\" Encrypted=\"true\" Index=\"13\" Crc=\"-1\"/>\n"
    "    <Folder Name=\"Empty\" Added=\"\" Original=\"\" Color=\"0\" Icon=\"0\" Encrypted=\"false\"/>\n"
    "  </Folder>\n"
    "  <File Name=\"top.bin\" Size=\"7\" Added=\"\" Original=\"\" Color=\"0\" Icon=\"0\" Encrypted=\"false\" "
    "Index=\"40\" Crc=\"43981\"/>\n";

class CliReadTest : public ::testing::Test {
protected:
    void SetUp() override { test::WriteFile(archive, test::ContainerBytes("", test::IndexDocumentText(kItems))); }

    test::TempDir dir;
    std::string archive = (dir / "box.pyxa").string();
};

TEST_F(CliReadTest, ListPrintsPathsInTreeOrderWithFoldersEndingInSlash)
{
    const CliRun run = RunCli({"list", archive});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Each folder is listed before its contents, with a trailing slash, in the order of the index.
    EXPECT_EQ(run.Out, "Docs/\nDocs/a.txt\nDocs/Empty/\ntop.bin\n");
}

TEST_F(CliReadTest, ListJsonCarriesEveryAttribute)
{
    const CliRun run = RunCli({"list", "--json", archive});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto items = nlohmann::json::parse(run.Out);
    // Four items: both folders and both files, in the same order as the plain listing.
    ASSERT_EQ(items.size(), 4u);
    const auto& a = items[1];
    EXPECT_EQ(a["path"], "Docs/a.txt");
    EXPECT_EQ(a["name"], "a.txt");
    EXPECT_EQ(a["folder"], false);
    EXPECT_EQ(a["size"], 1500);
    EXPECT_EQ(a["added"], "2010-05-04T13:07:09Z");
    EXPECT_EQ(a["original"], "2009-01-02T03:04:05-05:30");
    // The &#10; character reference in the XML comes back as a real line feed.
    EXPECT_EQ(a["comments"], "note\ntwo");
    EXPECT_EQ(a["color"], 255);
    EXPECT_EQ(a["icon"], 3);
    EXPECT_EQ(a["encrypted"], true);
    EXPECT_EQ(a["index"], 13);
    EXPECT_EQ(a["crc"], 4294967295u);
    EXPECT_EQ(items[0]["path"], "Docs/");
    EXPECT_EQ(items[0]["folder"], true);
    // Folders carry no Index attribute in the XML and are listed with -1.
    EXPECT_EQ(items[0]["index"], -1);
    EXPECT_EQ(items[2]["added"], "");
    // Options may stand after the archive too.
    EXPECT_EQ(RunCli({"list", archive, "--json"}).Out, run.Out);
}

TEST_F(CliReadTest, InfoShowsTheInstructionThenTheLines)
{
    CliRun run = RunCli({"info", archive, "Docs/a.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "File information:");
    EXPECT_NE(run.Out.find("\nCRC32: FFFFFFFF\n"), std::string::npos);
    // 1500 / 1024 = 1.4648, shown with two decimals, followed by the exact byte count.
    EXPECT_NE(run.Out.find("\nFile size: 1.46KB (1500Bytes)\n"), std::string::npos);

    run = RunCli({"info", archive, "Docs/"});
    // Docs holds a.txt and Empty, giving one file and one subfolder.
    EXPECT_NE(run.Out.find("Folder information:\nName: \"Docs\"\nTotal files: 1\nTotal subfolders: 1\n"),
              std::string::npos);

    run = RunCli({"info", archive});
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "Pyxa file information:");
    // The container's totals cover both levels of the tree: a.txt and top.bin, Docs and Empty.
    EXPECT_NE(run.Out.find("\nStored files: 2\nStored folders: 2\n"), std::string::npos);
}

struct FailureCase {
    std::string Name;
    std::vector<std::string> Args;
    std::string ErrContains;
};

TEST_F(CliReadTest, FailuresExitWithTwoAndSayWhy)
{
    test::WriteFile(dir / "text.pyxa", "just some text");
    // Every failure, whether from the container, the item path or the command line, exits with 2;
    // the message is matched as a substring.
    const FailureCase cases[] = {
        {"NotAContainer", {"list", (dir / "text.pyxa").string()}, "Main signature error\n"},
        {"MissingFile", {"info", (dir / "absent.pyxa").string()}, "File not found\n"},
        {"NoSuchItem", {"info", archive, "Docs/zzz"}, "No such item: Docs/zzz"},
        {"FileIsNotAFolder", {"info", archive, "top.bin/x"}, "No such item"},
        {"UnknownOption", {"list", "--bogus", archive}, "unknown option --bogus"},
        {"MissingArchive", {"list"}, "usage: pyxa-cli list"},
        {"UnknownCommand", {"frobnicate"}, "unknown command"},
        {"NoCommand", {}, "usage: pyxa-cli COMMAND"},
    };
    for (const FailureCase& c : cases) {
        const CliRun run = RunCli(c.Args);
        EXPECT_EQ(run.Status, 2) << c.Name;
        EXPECT_NE(run.Err.find(c.ErrContains), std::string::npos) << c.Name << ": " << run.Err;
    }
}

// Names that try to retitle and recolour the terminal, forge a line, or hide behind a C1 control,
// a direction override and bytes that are not UTF-8. The file's data is missing, so extracting
// and testing it fail with its name.
const std::string kHostileItems =
    "  <Folder Name=\"&#27;]0;owned&#7;\" Added=\"\" Original=\"\" Color=\"0\" Icon=\"0\" Encrypted=\"false\">\n"
    "    <File Name=\"fake&#13;&#10;line &#27;[31mred\" Size=\"4\" Added=\"\" Original=\"\" Comments=\"c&#27;[2J\" "
    "Color=\"0\" Icon=\"0\" Encrypted=\"false\" Index=\"13\" Crc=\"0\"/>\n"
    "  </Folder>\n"
    "  <Folder Name=\"\xC2\x9B"
    "1m\xE2\x80\xAEtxt.exe\xFF\" Added=\"\" Original=\"\" Color=\"0\" Icon=\"0\" Encrypted=\"false\"/>\n";
// The raw bytes the three hostile names stand for, used to check that the JSON listing keeps them
// exactly.
const std::string kHostileFolder = "\x1B]0;owned\x07";
const std::string kHostileFile = "fake\r\nline \x1B[31mred";
const std::string kHostileOther = "\xC2\x9B"
                                  "1m\xE2\x80\xAEtxt.exe\xFF";

class CliHostileNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFile(archive, test::ContainerBytes("", test::IndexDocumentText(kHostileItems)));
    }

    // Only printable text and line feeds: no control, no C1 control, no byte outside ASCII but
    // those of the letters shown as themselves (none here).
    static bool Printable(const std::string& text)
    {
        // Any byte below space except line feed, and any byte from 0x7F up, fails, so escape
        // sequences and multibyte UTF-8 alike count as unprintable.
        for (const char c : text) {
            const auto code = static_cast<unsigned char>(c);
            if ((code < 0x20 && c != '\n') || code >= 0x7F)
                return false;
        }
        return true;
    }

    test::TempDir dir;
    std::string archive = (dir / "hostile.pyxa").string();
};

struct HostileCase {
    std::string Name;
    std::vector<std::string> Args;  // after the command: "ARCHIVE" stands for the container
    std::string Shown;              // in standard output or error
};

TEST_F(CliHostileNameTest, NoCommandPrintsANameRaw)
{
    const std::string file = kHostileFolder + "/" + kHostileFile;
    const HostileCase cases[] = {
        {"list",
         {"list", "ARCHIVE"},
         "\\x1B]0;owned\\x07/\n\\x1B]0;owned\\x07/fake\\x0D\\x0Aline \\x1B[31mred\n\\u009B1m\\u202Etxt.exe\\xFF/\n"},
        {"info on the file", {"info", "ARCHIVE", file}, "Name: \"fake\\x0D\\x0Aline \\x1B[31mred\"\n"},
        {"info comments", {"info", "ARCHIVE", file}, "\nComments: c\\x1B[2J\n"},
        {"info on the folder", {"info", "ARCHIVE", kHostileOther}, "Name: \"\\u009B1m\\u202Etxt.exe\\xFF\"\n"},
        {"extract", {"extract", "ARCHIVE", "--to", (dir / "out").string()}, ": fake\\x0D\\x0Aline \\x1B[31mred\n"},
        {"test", {"test", "ARCHIVE"}, ": fake\\x0D\\x0Aline \\x1B[31mred\n"},
        {"missing item", {"info", "ARCHIVE", kHostileFolder + "/x"}, "No such item: \\x1B]0;owned\\x07/x\n"},
    };
    for (const HostileCase& c : cases) {
        std::vector<std::string> args = c.Args;
        // The placeholder is replaced here because the archive path exists only once the fixture's
        // temporary folder is made.
        for (std::string& arg : args) {
            if (arg == "ARCHIVE")
                arg = archive;
        }
        const CliRun run = RunCli(args);
        EXPECT_TRUE(Printable(run.Out)) << c.Name << ":\n" << run.Out;
        EXPECT_TRUE(Printable(run.Err)) << c.Name << ":\n" << run.Err;
        // Both streams are searched together since names appear in listings on one and in error
        // messages on the other.
        EXPECT_NE((run.Out + run.Err).find(c.Shown), std::string::npos) << c.Name << ":\n" << run.Out << run.Err;
    }
}

TEST_F(CliHostileNameTest, ListJsonKeepsTheExactNamesEscaped)
{
    const CliRun run = RunCli({"list", "--json", archive});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The JSON text must stay printable too: its string escapes carry the control bytes, and
    // parsing restores them exactly.
    EXPECT_TRUE(Printable(run.Out)) << run.Out;
    const auto items = nlohmann::json::parse(run.Out);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["name"], kHostileFolder);
    EXPECT_EQ(items[1]["name"], kHostileFile);
    EXPECT_EQ(items[1]["path"], kHostileFolder + "/" + kHostileFile);
    EXPECT_EQ(items[1]["comments"], "c\x1B[2J");
    // JSON holds only Unicode text: the byte that is not UTF-8 becomes U+FFFD.
    EXPECT_EQ(items[2]["name"], "\xC2\x9B"
                                "1m\xE2\x80\xAEtxt.exe\xEF\xBF\xBD");
}

TEST(CliHelp, OverviewAndEveryCommandExplainThemselves)
{
    const CliRun overview = RunCli({"--help"});
    EXPECT_EQ(overview.Status, 0);
    // Each command must appear two spaces indented in the overview and answer --help with status 0
    // and a text that starts with its usage line; rfind at position 0 tests that prefix.
    for (const char* command :
         {"create", "add",  "extract", "test", "encrypt", "decrypt", "wipe",     "list",       "info", "find",  "mkdir",
          "rename", "move", "delete",  "sort", "comment", "color",   "restrict", "unrestrict", "lock", "unlock"}) {
        EXPECT_NE(overview.Out.find(std::string("  ") + command), std::string::npos) << command;
        const CliRun help = RunCli({command, "--help"});
        EXPECT_EQ(help.Status, 0);
        EXPECT_EQ(help.Out.rfind(std::string("usage: pyxa-cli ") + command, 0), 0u) << help.Out;
    }
    EXPECT_NE(RunCli({"list", "--help"}).Out.find("--json"), std::string::npos);
    // The summaries stand in one column, however long a command's name.
    EXPECT_NE(overview.Out.find("\n  list        list the catalogue"), std::string::npos) << overview.Out;
    // unrestrict, ten letters, is the longest name listed; its two blanks put the summary in the
    // same column as list's four letters plus eight blanks.
    EXPECT_NE(overview.Out.find("\n  unrestrict  lift"), std::string::npos) << overview.Out;
}

}  // namespace
}  // namespace pyxa
