/*
 * Exercises GetFileTypeInfo, BuildOpenCommand and OpenUrl against the test desktop from
 * DesktopEnvironment, whose databases define the known extensions and their commands. Type lookups
 * compare all three fields of TFileTypeInfo. One test then expands a default command with a
 * document, to check that the two functions fit together. OpenUrl is judged by the record its
 * handler leaves, which WaitForRecord polls for, and by the inputs it must report as failures.
 */
#include "DesktopEnvironment.h"
#include "ExtensionInfo.h"
#include "support/NamedCase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace pyxa {
namespace {

using test::PrintTo;

using test::DesktopEnvironment;

struct TTypeCase {
    const char* Name;
    std::string Extension;
    TFileTypeInfo Expected;
};

// ".pyxaorphan" shows that Found can be true while Command is empty: a known type with no
// application.
const std::vector<TTypeCase> kTypeCases = {
    {"DefaultApplicationOfKnownType", ".txt", {true, "text/plain", test::kViewerCommand}},
    {"KnownTypeWithoutApplication", ".pyxaorphan", {true, test::kOrphanType, ""}},
    {"ExtensionNoGlobNames", ".zzqq", {false, "", ""}},
    {"NameWithoutExtension", "", {false, "", ""}},
    // Either would otherwise be guessed as something: a folder, or the type of ".txt".
    {"ExtensionWithSlash", "./", {false, "", ""}},
    {"ExtensionWithNul", std::string(".txt\0.exe", 9), {false, "", ""}},
};

class FileTypeInfoTest : public testing::TestWithParam<TTypeCase> {};

TEST_P(FileTypeInfoTest, AnswersFromTheDesktopsDatabases)
{
    const TTypeCase& c = GetParam();
    const TFileTypeInfo info = GetFileTypeInfo(c.Extension);
    EXPECT_EQ(info.Found, c.Expected.Found);
    EXPECT_EQ(info.ContentType, c.Expected.ContentType);
    EXPECT_EQ(info.Command, c.Expected.Command);
}

INSTANTIATE_TEST_SUITE_P(Extensions, FileTypeInfoTest, testing::ValuesIn(kTypeCases),
                         [](const testing::TestParamInfo<TTypeCase>& testInfo) {
                             return std::string(testInfo.param.Name);
                         });

TEST(FileTypeInfoCommandTest, DefaultCommandOpensTheDocument)
{
    const TFileTypeInfo info = GetFileTypeInfo(".txt");
    // The blank in the document must not split it, so the result is exactly the program plus one
    // document argument.
    const std::vector<std::string> expected = {"/usr/bin/true", "/tmp/a b.txt"};
    EXPECT_EQ(BuildOpenCommand(info.Command, "/tmp/a b.txt"), expected);
}

// The handler is started in the background; its record appears once it has run.
std::string WaitForRecord(const std::filesystem::path& record)
{
    // Up to 500 polls of 20 ms each, about ten seconds, then the file is read whether or not it
    // has appeared.
    for (int attempt = 0; attempt < 500 && !std::filesystem::exists(record); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return test::ReadFile(record);
}

TEST(OpenUrlTest, HandsTheAddressToTheSchemesDefaultApplicationAsOneArgument)
{
    // Removed first, so a record left by an earlier run cannot satisfy the wait.
    std::filesystem::remove(DesktopEnvironment::OpenedRecord());
    // The &, $HOME and ; would be split or expanded by a shell, so the record must equal the
    // address byte for byte.
    const std::string address = std::string(test::kRecordedScheme) + "://example.org/page?a=1&b=$HOME;x";
    ASSERT_TRUE(OpenUrl(address));
    EXPECT_EQ(WaitForRecord(DesktopEnvironment::OpenedRecord()), address);
}

class OpenUrlFailureTest : public testing::TestWithParam<std::string> {};

TEST_P(OpenUrlFailureTest, ReportsFailure)
{
    EXPECT_FALSE(OpenUrl(GetParam()));
}

// The last address is 14 bytes long, which keeps the embedded NUL and the "b" after it; a shorter
// constructor call would cut it off at the NUL.
INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrlFailureTest,
                         testing::Values("", "pyxanohandler://example.org/", "no scheme at all",
                                         std::string("pyxatest://a\0b", 14)));

}  // namespace
}  // namespace pyxa
