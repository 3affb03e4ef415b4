// The hostile containers of tests/data/hostile (see its README.md) through every command that
// reads them: each failure gets its exact message, and nothing is left in the destination or in
// the temporary folder.

#include "support/CliRun.h"
#include "support/IndexDocumentLimit.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using test::RunCli;

struct TCommandOutcome {
    int Status;
    std::string Err;
};

struct THostileCase {
    const char* Name;  // the fixture is Name + ".pyxa"
    TCommandOutcome List;
    TCommandOutcome Test;
    TCommandOutcome Extract;
    std::vector<std::string> Extracted;  // what the destination holds afterwards
};

const std::string kStructureError = "error: File structure error: Testing Pyxa file\nwarning: Errors were found\n";

const THostileCase kHostileCases[] = {
    {"index-bomb", {2, "Cannot read XML data\n"}, {2, "Cannot read XML data\n"}, {2, "Cannot read XML data\n"}, {}},
    {"item-bomb",
     {0, ""},
     {1, "error: Cannot decompress file: bomb.bin\nwarning: Errors were found\n"},
     {1, "error: Cannot decompress file: bomb.bin\n"},
     {}},
    // Extraction delivers what the stream holds, flagged, as for any file with a CRC error.
    {"item-cut-short",
     {0, ""},
     {1, "error: CRC error: short.txt\nwarning: Errors were found\n"},
     {1, "warning: CRC error on file: short.txt\n"},
     {"short.txt"}},
    {"header-past-end",
     {2, "Index signature error\n"},
     {2, "Index signature error\n"},
     {2, "Index signature error\n"},
     {}},
    {"negative-block-length", {0, ""}, {1, kStructureError}, {1, "error: File signature error: negative.txt\n"}, {}},
    // The index itself is intact, so the container opens; only the structure test sees the fault.
    {"index-length-past-end", {0, ""}, {1, kStructureError}, {0, ""}, {}},
};

class CliHostileContainerTest : public ::testing::TestWithParam<THostileCase> {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "tmp");
        fs::create_directories(dir / "out");
        if (const char* tmp = std::getenv("TMPDIR"))
            formerTmp = tmp;
        setenv("TMPDIR", (dir / "tmp").c_str(), 1);
        fs::copy_file(fs::path(PYXA_TEST_DATA) / "hostile" / (std::string(GetParam().Name) + ".pyxa"), archive);
    }
    void TearDown() override
    {
        if (formerTmp)
            setenv("TMPDIR", formerTmp->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    static std::vector<std::string> Entries(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    void ExpectOutcome(const std::vector<std::string>& args, const TCommandOutcome& expected)
    {
        SCOPED_TRACE(args.front());
        const test::CliRun run = RunCli(args);
        EXPECT_EQ(run.Status, expected.Status);
        EXPECT_EQ(run.Err, expected.Err);
        EXPECT_TRUE(Entries(dir / "tmp").empty()) << "the working folder was left behind";
    }

    // The index bomb inflates to 4 MiB; the bound is lowered to 1 MiB, well above every other
    // fixture's index, so that the test needs no gigabytes.
    test::IndexDocumentLimit limit {1 << 20};
    test::TempDir dir;
    std::string archive = (dir / "box.pyxa").string();
    std::optional<std::string> formerTmp;
};

TEST_P(CliHostileContainerTest, EachCommandGivesTheCauseAndLeavesNothingBehind)
{
    ExpectOutcome({"list", archive}, GetParam().List);
    ExpectOutcome({"test", archive}, GetParam().Test);
    ExpectOutcome({"extract", archive, "--to", (dir / "out").string()}, GetParam().Extract);
    EXPECT_EQ(Entries(dir / "out"), GetParam().Extracted);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CliHostileContainerTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& testInfo) {
                             std::string name = testInfo.param.Name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace pyxa
