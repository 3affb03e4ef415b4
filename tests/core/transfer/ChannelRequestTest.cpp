/*
 * Tests the channel request, a text whose first line is a '|'-separated header of Key=Value
 * settings and whose further lines are paths. SplitToken and ParseChannelRequest are checked with
 * tables of cases. RunChannelRequest reads the request from the container's FileNameTmp. Its tests
 * cover where items land, when a lone container file is opened instead, when the automatic
 * password callback runs, refusal when locked, ignored requests, and the folder a save dialog
 * should start in.
 */
#include "transfer/ChannelRequest.h"

#include "editing/NameRules.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

struct SplitCase {
    const char* Name;
    char Separator;
    std::string Text;
    std::string Token;
    std::string Rest;
};

class SplitTokenTest : public ::testing::TestWithParam<SplitCase> {};

// SplitToken cuts at the first separator. The token gets the trimmed part before it and the text
// keeps the untrimmed rest. With no separator the whole text becomes the token as it is, and the
// text empties.
TEST_P(SplitTokenTest, CutsAtTheFirstSeparator)
{
    const SplitCase& c = GetParam();
    std::string text = c.Text;
    std::string token;
    SplitToken(c.Separator, text, token);
    EXPECT_EQ(token, c.Token);
    EXPECT_EQ(text, c.Rest);
}

INSTANTIATE_TEST_SUITE_P(
    ChannelRequest, SplitTokenTest,
    ::testing::Values(SplitCase {"TrimsTheToken", '|', " FileCount=2 | DefFolder=1", "FileCount=2", " DefFolder=1"},
                      SplitCase {"WithoutSeparatorTakesAllAsItIs", '|', " Encrypt=1 ", " Encrypt=1 ", ""},
                      SplitCase {"EmptyToken", '=', "=1", "", "1"},
                      SplitCase {"OnlyTheFirstSeparator", '=', "a=b=c", "a", "b=c"},
                      SplitCase {"Empty", '|', "", "", ""}),
    [](const auto& testInfo) { return testInfo.param.Name; });

struct ParseCase {
    const char* Name;
    std::string Text;
    bool Parsed;
    int FileCount = 0;
    bool DefFolder = false;
    bool Encrypt = false;
    std::vector<std::string> Paths {};
};

class ParseRequestTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRequestTest, ReadsHeaderAndPaths)
{
    const ParseCase& c = GetParam();
    const std::optional<TChannelRequest> request = ParseChannelRequest(c.Text);
    ASSERT_EQ(request.has_value(), c.Parsed);
    if (!request)
        return;
    EXPECT_EQ(request->FileCount, c.FileCount);
    EXPECT_EQ(request->DefFolder, c.DefFolder);
    EXPECT_EQ(request->Encrypt, c.Encrypt);
    std::vector<std::string> paths;
    for (const fs::path& path : request->Paths)
        paths.push_back(path.string());
    EXPECT_EQ(paths, c.Paths);
}

// Lines may end in CRLF, LF or CR, and a final break adds no path while a blank middle line stays
// as an empty path. Keys are trimmed and matched case-sensitively. Values are not trimmed, so " 1"
// and "1x" count as zero or false, and so does a trailing "1 " in the last token, which SplitToken
// leaves untrimmed. Unknown keys and keys without '=' are ignored. Without any path line the
// request does not parse.
INSTANTIATE_TEST_SUITE_P(
    ChannelRequest, ParseRequestTest,
    ::testing::Values(
        ParseCase {"AsTheMenusSendIt",
                   "FileCount=2|DefFolder=1|Encrypt=0\r\n/a b\r\n/c",
                   true,
                   2,
                   true,
                   false,
                   {"/a b", "/c"}},
        ParseCase {"AnyLineBreakAndAFinalOne",
                   "FileCount=3|Encrypt=1\n/a\r/b\r\n/c\n",
                   true,
                   3,
                   false,
                   true,
                   {"/a", "/b", "/c"}},
        ParseCase {"BlankLinesStay", "FileCount=1\r\n\r\n/a", true, 1, false, false, {"", "/a"}},
        ParseCase {"KeysAreCaseSensitiveAndValuesExact",
                   "filecount=1|DefFolder= 1|Encrypt=1 \n/a",
                   true,
                   0,
                   false,
                   false,
                   {"/a"}},
        ParseCase {"BlanksAroundKeys", " FileCount = 1 | Unknown=x |Encrypt=1\n/a", true, 0, false, true, {"/a"}},
        ParseCase {"NotANumberCountsZero", "FileCount=1x|DefFolder\n/a", true, 0, false, false, {"/a"}},
        ParseCase {"HeaderAlone", "FileCount=1|DefFolder=0|Encrypt=0\r\n", false}, ParseCase {"Nothing", "", false}),
    [](const auto& testInfo) { return testInfo.param.Name; });

class ChannelRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "work");
        container.WorkingFolder.Create(dir / "work");
        test::WriteFile(dir / "src/a.txt", "alpha");
        test::WriteFile(dir / "src/Tree/x.txt", "xx");
        test::WriteFile(dir / "src/one.pyxa", "container");
    }

    // The request is built as the header followed by CRLF-separated absolute paths under src. The
    // callback counts how often the automatic password is asked for.
    TRequestResult Request(const std::string& header, const std::vector<std::string>& paths, bool encrypt = false)
    {
        std::string text = header;
        for (const std::string& path : paths)
            text += "\r\n" + (dir / "src" / path).string();
        container.FileNameTmp = text;
        return RunChannelRequest(container, encrypt, [this] { ++automaticPasswordAsked; });
    }

    TRequestOutcome Run(const std::string& header, const std::vector<std::string>& paths, bool encrypt = false)
    {
        return Request(header, paths, encrypt).Outcome;
    }

    std::vector<std::string> Catalogue()
    {
        std::vector<std::string> paths;
        for (TTreeNode* node : container.Tree.Nodes())
            paths.push_back(ItemPath(nullptr, node, false, '/'));
        return paths;
    }

    test::TempDir dir;
    test::FakeHost host;
    TContainer container {host};
    int automaticPasswordAsked = 0;
};

TEST_F(ChannelRequestTest, AddsBelowTheSelectedFolderAndReports)
{
    TTreeNode* box = AddFolderNode(container.Tree, nullptr, "Box");
    container.SetSelectedItem(box);
    // Box is selected, so the items go below it. The missing path is skipped, the folder is added
    // with its content, and the 7 bytes are "alpha" plus "xx".
    EXPECT_EQ(Run("FileCount=3|DefFolder=0|Encrypt=0", {"a.txt", "missing", "Tree"}), TRequestOutcome::Added);
    EXPECT_EQ(Catalogue(), (std::vector<std::string> {"Box/", "Box/a.txt", "Box/Tree/", "Box/Tree/x.txt"}));
    EXPECT_EQ(host.LastStatus(), "2 of 2 files added. Total size: 7Bytes");
    EXPECT_TRUE(container.Modified());
    // FileNameTmp is cleared once the request is handled.
    EXPECT_TRUE(container.FileNameTmp.empty());
    EXPECT_EQ(automaticPasswordAsked, 0);
}

TEST_F(ChannelRequestTest, TwoRequestsWithinFolderShareOneFolderNamedFolder)
{
    EXPECT_EQ(Run("FileCount=1|DefFolder=1|Encrypt=0", {"a.txt"}), TRequestOutcome::Added);
    // The selection moves to the added file, yet the second request still lands in the same
    // "Folder", so DefFolder does not follow the selection.
    EXPECT_EQ(container.SelectedItem()->Text(), "a.txt");
    EXPECT_EQ(Run("FileCount=1|DefFolder=1|Encrypt=0", {"Tree"}), TRequestOutcome::Added);
    EXPECT_EQ(Catalogue(), (std::vector<std::string> {"Folder/", "Folder/a.txt", "Folder/Tree/", "Folder/Tree/x.txt"}));
}

TEST_F(ChannelRequestTest, OneContainerAloneOpensEvenOverACatalogue)
{
    AddFolderNode(container.Tree, nullptr, "Box");
    // One path that is a container file, with a count of 1, yields OpenContainer. Its path stays
    // in FileNameTmp and the catalogue is untouched.
    EXPECT_EQ(Run("FileCount=1|DefFolder=0|Encrypt=0", {"one.pyxa"}), TRequestOutcome::OpenContainer);
    EXPECT_EQ(container.FileNameTmp, dir / "src/one.pyxa");
    EXPECT_EQ(Catalogue(), std::vector<std::string> {"Box/"});
}

TEST_F(ChannelRequestTest, ACountThatDisagreesAddsTheContainerAsAFile)
{
    EXPECT_EQ(Run("FileCount=2|DefFolder=0|Encrypt=0", {"one.pyxa"}), TRequestOutcome::Added);
    EXPECT_EQ(Catalogue(), std::vector<std::string> {"one.pyxa"});
}

TEST_F(ChannelRequestTest, EncryptionAsksForTheAutomaticPasswordOnlyWhenNoneIsSet)
{
    // The callback runs when encryption is asked for, by the header or by the encrypt argument,
    // and no global password is set. Once one is set it is not called again.
    Run("FileCount=1|DefFolder=0|Encrypt=1", {"a.txt"});
    EXPECT_EQ(automaticPasswordAsked, 1);
    Run("FileCount=1|DefFolder=0|Encrypt=0", {"a.txt"}, true);
    EXPECT_EQ(automaticPasswordAsked, 2);
    container.SetGlobalPassword("auto");
    Run("FileCount=1|DefFolder=0|Encrypt=1", {"a.txt"});
    EXPECT_EQ(automaticPasswordAsked, 2);
}

TEST_F(ChannelRequestTest, ALockedContainerRefusesAndForgetsTheRequest)
{
    container.SetLocked(true);
    EXPECT_EQ(Run("FileCount=1|DefFolder=0|Encrypt=0", {"a.txt"}), TRequestOutcome::Refused);
    EXPECT_EQ(host.LastStatus(), "Pyxa is locked, cannot continue.");
    EXPECT_TRUE(host.Logged("Pyxa is locked, cannot continue."));
    EXPECT_TRUE(container.FileNameTmp.empty());
    EXPECT_TRUE(Catalogue().empty());
}

TEST_F(ChannelRequestTest, AHeaderAloneOrAnOversizedRequestDoesNothing)
{
    EXPECT_EQ(Run("FileCount=1|DefFolder=0|Encrypt=0", {}), TRequestOutcome::Ignored);
    // A header padded beyond kMaxRequestBytes makes the whole request be ignored, although it has
    // a valid path.
    EXPECT_EQ(Run("FileCount=1|" + std::string(kMaxRequestBytes, 'x'), {"a.txt"}), TRequestOutcome::Ignored);
    EXPECT_TRUE(Catalogue().empty());
    EXPECT_FALSE(container.Modified());
}

TEST_F(ChannelRequestTest, TheSaveDialogStartsWhereTheFirstPathIs)
{
    // SaveFolder is the parent of the first listed path that exists. A trailing slash on a folder
    // is ignored, a missing first path is skipped, and with no existing path it stays empty.
    const std::pair<std::vector<std::string>, fs::path> cases[] = {
        {{"a.txt", "Tree"}, dir / "src"},       {{"Tree/", "a.txt"}, dir / "src"},
        {{"Tree/x.txt"}, dir / "src" / "Tree"}, {{"missing.txt", "a.txt"}, dir / "src"},
        {{"missing.txt"}, fs::path()},
    };
    for (const auto& [paths, folder] : cases) {
        const TRequestResult result = Request("FileCount=2|DefFolder=0|Encrypt=0", paths);
        EXPECT_EQ(result.Outcome, TRequestOutcome::Added) << paths.front();
        EXPECT_EQ(result.SaveFolder, folder) << paths.front();
    }
}

}  // namespace
}  // namespace pyxa
