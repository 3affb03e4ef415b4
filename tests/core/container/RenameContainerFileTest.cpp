/*
 * Checks RenameContainerFile, which renames the open container's file inside its own folder from a
 * name the user typed. The fixture writes box.pyxa and a second file taken.pyxa, names the
 * container after box.pyxa, holds it open through Source and marks the index changed. Each case
 * then checks the result code, where the bytes ended up and what was logged. Two plain tests cover
 * a container with no file and one whose file has disappeared.
 */
#include "container/RenameContainerFile.h"
#include "support/FakeHost.h"
#include "support/FileStamp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

struct RenameCase {
    const char* Label;
    std::string Typed;
    TRenameFileResult Expected;
    std::string FinalName;  // the container's name afterwards
};

// Lets gtest print a case by its label in failure messages.
std::ostream& operator<<(std::ostream& out, const RenameCase& c)
{
    return out << c.Label;
}

class RenameContainerFileTest : public ::testing::TestWithParam<RenameCase> {
protected:
    // Source is opened on the file so that each case can check it follows the rename.
    RenameContainerFileTest()
    {
        WriteFile(Archive, "container bytes");
        WriteFile(Dir / "taken.pyxa", "another container");
        Container.SetFileName(Archive);
        Container.Source.Open(Archive);
        // Set so the cases can check that a rename leaves the unsaved-index flag as it was.
        Container.ModifiedInd = true;
    }

    test::TempDir Dir;
    fs::path Archive = Dir / "box.pyxa";
    test::FakeHost Host;
    TContainer Container {Host};
};

TEST_P(RenameContainerFileTest, MovesTheFileWithinItsFolderOrChangesNothing)
{
    const RenameCase& c = GetParam();
    EXPECT_EQ(RenameContainerFile(Container, c.Typed), c.Expected);

    // Failed and unchanged cases expect box.pyxa as the final name.
    const fs::path expected = Dir / c.FinalName;
    EXPECT_EQ(Container.FileName(), expected);
    EXPECT_EQ(ReadFile(expected), "container bytes");
    EXPECT_EQ(ReadFile(Dir / "taken.pyxa"), "another container");
    // The old path survives only when the name did not change.
    EXPECT_EQ(fs::exists(Archive), c.FinalName == "box.pyxa");
    EXPECT_TRUE(Container.ModifiedInd);
    // No case may show a message box; failures are reported by the result code alone.
    EXPECT_TRUE(Host.Boxes.empty());
    // The file as it was opened is still held, so a later save still sees changes of others.
    EXPECT_EQ(Container.Source.Stamp(), FileStampOf(expected));
    if (c.Expected == TRenameFileResult::Renamed) {
        ASSERT_EQ(Host.Log.size(), 1u);
        EXPECT_EQ(Host.Log[0].Text, "Pyxa file successfully renamed.");
        EXPECT_EQ(Host.Log[0].FileName, "from \"box.pyxa\" to \"" + c.FinalName + "\"");
        EXPECT_EQ(Host.Log[0].Icon, liSuccess);
        EXPECT_FALSE(Host.Log[0].ShowLog);
        EXPECT_EQ(Host.LastStatus(), "Pyxa file successfully renamed.");
    } else {
        EXPECT_TRUE(Host.Log.empty());
        EXPECT_TRUE(Host.Status.empty());
    }
}

// A typed name without an extension gets ".pyxa", while "new.bin" keeps its own. "Box.pyxa" counts
// as a rename, so letter case makes a name differ. Names of existing files, empty names, paths
// leaving the folder and names with a NUL all fail.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameContainerFileTest,
    ::testing::Values(RenameCase {"NewNameWithExtension", "new.pyxa", TRenameFileResult::Renamed, "new.pyxa"},
                      RenameCase {"ExtensionKept", "new", TRenameFileResult::Renamed, "new.pyxa"},
                      RenameCase {"OtherExtensionTaken", "new.bin", TRenameFileResult::Renamed, "new.bin"},
                      RenameCase {"LetterCaseCounts", "Box.pyxa", TRenameFileResult::Renamed, "Box.pyxa"},
                      RenameCase {"SameName", "box.pyxa", TRenameFileResult::Unchanged, "box.pyxa"},
                      RenameCase {"SameNameWithoutExtension", "box", TRenameFileResult::Unchanged, "box.pyxa"},
                      RenameCase {"ExistingFile", "taken.pyxa", TRenameFileResult::Failed, "box.pyxa"},
                      RenameCase {"ExistingFileWithoutExtension", "taken", TRenameFileResult::Failed, "box.pyxa"},
                      RenameCase {"Empty", "", TRenameFileResult::Failed, "box.pyxa"},
                      RenameCase {"IntoAnotherFolder", "../out.pyxa", TRenameFileResult::Failed, "box.pyxa"},
                      RenameCase {"ParentFolder", "..", TRenameFileResult::Failed, "box.pyxa"},
                      RenameCase {"Nul", std::string("a\0b", 3), TRenameFileResult::Failed, "box.pyxa"}),
    [](const ::testing::TestParamInfo<RenameCase>& testInfo) { return std::string(testInfo.param.Label); });

TEST(RenameContainerFile, WithoutFileDoesNothing)
{
    test::FakeHost host;
    TContainer container(host);
    // With no file name there is nothing to rename, which is reported as Unchanged rather than
    // Failed.
    EXPECT_EQ(RenameContainerFile(container, "new.pyxa"), TRenameFileResult::Unchanged);
    EXPECT_TRUE(container.FileName().empty());
}

TEST(RenameContainerFile, VanishedFileFails)
{
    test::TempDir dir;
    test::FakeHost host;
    TContainer container(host);
    container.SetFileName(dir / "gone.pyxa");
    // When the file is gone the rename fails, the name stays, and no file appears under the new
    // name.
    EXPECT_EQ(RenameContainerFile(container, "new.pyxa"), TRenameFileResult::Failed);
    EXPECT_EQ(container.FileName(), dir / "gone.pyxa");
    EXPECT_FALSE(fs::exists(dir / "new.pyxa"));
}

}  // namespace
}  // namespace pyxa
