/*
 * Checks that each long-running container operation (adding files, adding a folder, saving,
 * extracting, testing, encrypting and decrypting) reports its progress to the host as bytes done
 * out of the bytes of all files. TSourceTree writes four files of known sizes into a temporary
 * folder and binds a container to a fake host that records every progress report. Each case runs
 * one operation on that tree, and the later ones first add and save. ReportsOf then keeps only the
 * reports of the case's own phase, so the setup's reports do not count.
 */
#include "container/IntegrityTest.h"
#include "container/SaveContainer.h"
#include "protection/EncryptionRuns.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"
#include "transfer/AddItems.h"
#include "transfer/Extraction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::PrintTo;
using test::ProgressReport;
using test::TempDir;

// One password serves both the Encrypting and Decrypting cases, so decryption opens what
// encryption stored.
const std::string kPassword = "progress";

// Text that differs from line to line, so that every file packs to something of its own.
std::string Lines(const std::string& name, size_t size)
{
    // Appends numbered lines until the text reaches size, then cuts the last line short; for size
    // 0 the loop never runs and the text stays empty.
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += name + " line " + std::to_string(line) + "\n";
    text.resize(size);
    return text;
}

// A small tree on disk, an empty file and files in nested folders, and a container to put it in.
struct TSourceTree {
    TSourceTree()
    {
        Container.WorkingFolder.Create(Dir.Path());
        // The sizes add up to 3000 + 0 + 70000 + 120000 = 193000 bytes, the Total every report
        // must carry; the empty file checks that a zero-byte file still gets its own report.
        const std::vector<std::pair<std::string, size_t>> files {
            {"src/a.txt", 3000}, {"src/empty", 0}, {"src/sub/b.txt", 70000}, {"src/sub/deeper/c.txt", 120000}};
        for (const auto& [path, size] : files) {
            // The paths nest two folders deep, so parents are created before each write.
            fs::create_directories((Dir / path).parent_path());
            test::WriteFile(Dir / path, Lines(path, size));
            Files.push_back(Dir / path);
            Bytes += static_cast<int64_t>(size);
        }
    }

    void AddFolder()
    {
        TAddCounters counters;
        pyxa::AddFolder(Container, nullptr, Dir / "src", counters);
        ASSERT_EQ(counters.FilesAdded, 4);
    }

    void AddAndSave()
    {
        AddFolder();
        Host.SaveTargets.push_back((Dir / "box.pyxa").string());
        ASSERT_EQ(SaveContainer(Container, false), SaveResult::Ok);
    }

    // What the host was told about the runs of one kind.
    std::vector<ProgressReport> ReportsOf(TProgressPhase phase) const
    {
        std::vector<ProgressReport> reports;
        // Cases that add and save before their own run also leave Adding and Saving reports, which
        // this filter drops.
        for (const ProgressReport& report : Host.Progress) {
            if (report.Phase == phase)
                reports.push_back(report);
        }
        return reports;
    }

    TempDir Dir;
    FakeHost Host;
    // Declared after Host because it is built from it; members are destroyed in reverse order, so
    // the container goes before the host and the temporary folder.
    TContainer Container {Host};
    std::vector<fs::path> Files;
    int64_t Bytes = 0;
};

struct TRunCase {
    std::string Name;
    TProgressPhase Phase;
    std::function<void(TSourceTree&)> Run;
};

// Each case names the phase whose reports it checks; the ones after AddingAFolder need a saved
// container, so they call AddAndSave first.
const TRunCase kRunCases[] = {
    {"AddingFiles", TProgressPhase::Adding,
     [](TSourceTree& tree) {
         TAddCounters counters;
         AddFiles(tree.Container, nullptr, tree.Files, counters);
     }},
    {"AddingAFolder", TProgressPhase::Adding, [](TSourceTree& tree) { tree.AddFolder(); }},
    {"Saving", TProgressPhase::Saving, [](TSourceTree& tree) { tree.AddAndSave(); }},
    {"Extracting", TProgressPhase::Extracting,
     [](TSourceTree& tree) {
         tree.AddAndSave();
         fs::create_directories(tree.Dir / "out");
         EXPECT_EQ(ExtractItems(tree.Container, nullptr, tree.Dir / "out").Extracted, 4);
     }},
    {"Testing", TProgressPhase::Testing,
     [](TSourceTree& tree) {
         tree.AddAndSave();
         // An OK is queued for a message box the integrity test may show, so the run does not
         // stall on it.
         tree.Host.BoxAnswers.push_back(mrOK);
         EXPECT_EQ(TestPyxaFile(tree.Container).Errors, 0);
     }},
    {"Encrypting", TProgressPhase::Encrypting,
     [](TSourceTree& tree) {
         tree.AddAndSave();
         EXPECT_EQ(EncryptItems(tree.Container, nullptr, kPassword).Done, 4);
     }},
    {"Decrypting", TProgressPhase::Decrypting,
     [](TSourceTree& tree) {
         tree.AddAndSave();
         // Encrypting first gives DecryptItems all 4 items in encrypted form to undo.
         EncryptItems(tree.Container, nullptr, kPassword);
         EXPECT_EQ(DecryptItems(tree.Container, nullptr, kPassword).Done, 4);
     }},
};

class RunProgressTest : public ::testing::TestWithParam<TRunCase> {};

// The run starts with nothing done of all the files' bytes and tells each finished file, the
// empty one too, until all of them are done.
TEST_P(RunProgressTest, BytesRiseFileByFileToTheFilesTotal)
{
    TSourceTree tree;
    GetParam().Run(tree);
    const std::vector<ProgressReport> reports = tree.ReportsOf(GetParam().Phase);
    // One starting report plus one for each of the 4 files gives 5 reports.
    ASSERT_EQ(reports.size(), 1 + tree.Files.size());
    EXPECT_EQ(reports.front().Done, 0);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].Total, tree.Bytes) << "report " << i;
        if (i > 0) {
            // Only "not less" is required, because the report for the empty file adds 0 bytes.
            EXPECT_GE(reports[i].Done, reports[i - 1].Done) << "report " << i;
        }
    }
    EXPECT_EQ(reports.back().Done, tree.Bytes);
}

// The generator names each instance after its case, for example Runs/RunProgressTest.Saving.
INSTANTIATE_TEST_SUITE_P(Runs, RunProgressTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa
