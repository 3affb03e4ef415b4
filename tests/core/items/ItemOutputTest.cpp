/*
 * Tests how restored output is put in place. MoveIntoPlace moves a finished file across file
 * systems. WriteIntoPlace writes stream data into a place from OutputPlaceOf, which holds the
 * folder. TForeignFolder gives a scratch folder in /dev/shm only when that is on another device
 * than the test's folder; otherwise its path is empty and the fixture's tests fail in SetUp. Other
 * tests cover a symbolic link at the destination, a held folder whose path is later redirected,
 * and a table of what may already be at the destination.
 */
#include "items/ItemOutput.h"

#include "core/items/ItemPipelineFixture.h"
#include "support/FileMode.h"
#include "support/FileUtil.h"
#include "support/NamedCase.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>

namespace pyxa::test {
namespace {

// A folder on another file system than the test's temporary folder (a tmpfs), or none.
class TForeignFolder {
public:
    explicit TForeignFolder(const fs::path& near)
    {
        struct stat here {};
        struct stat shm {};
        // The folder is made only when both stat calls succeed and the device numbers differ; in
        // every other case FPath stays empty.
        if (::stat(near.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
            return;
        std::string pattern = "/dev/shm/pyxa-test-XXXXXX";
        // mkdtemp fills in the XXXXXX of the writable buffer in place and returns null when it
        // fails, leaving FPath empty.
        if (mkdtemp(pattern.data()))
            FPath = pattern;
    }
    ~TForeignFolder()
    {
        // The error_code overload keeps the destructor from throwing when the removal fails.
        std::error_code ignored;
        if (!FPath.empty())
            fs::remove_all(FPath, ignored);
    }
    TForeignFolder(const TForeignFolder&) = delete;
    TForeignFolder& operator=(const TForeignFolder&) = delete;

    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

std::vector<std::string> EntriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

time_t ModifiedSeconds(const fs::path& path)
{
    struct stat info {};
    // Returns whole seconds of the modification time, or 0 when stat fails.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtim.tv_sec : 0;
}

class ItemOutputAcrossFileSystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Foreign.Path().empty()) << "these tests need /dev/shm on a file system of its own";
        WriteFile(Finished, SampleText(300000, 23));
        // UTIME_OMIT leaves the access time as it is, while the modification time is set to
        // 1273000000 seconds.
        const timespec times[2] = {{0, UTIME_OMIT}, {1273000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Finished.c_str(), times, 0), 0);
    }

    TempDir Dir;
    fs::path Finished = Dir / "finished.dat";
    // Declared after Dir because members start in declaration order and Foreign needs Dir's path;
    // it is also destroyed before Dir.
    TForeignFolder Foreign {Dir.Path()};
};

TEST_F(ItemOutputAcrossFileSystems, TheFileArrivesWholeWithItsDate)
{
    const fs::path dest = Foreign.Path() / "moved.txt";
    // A move across devices must copy the bytes and the date, remove the source, and leave nothing
    // else in the destination folder.
    ASSERT_TRUE(MoveIntoPlace(Finished, dest));
    EXPECT_EQ(ReadFile(dest), SampleText(300000, 23));
    EXPECT_EQ(ModifiedSeconds(dest), 1273000000);
    EXPECT_FALSE(fs::exists(Finished));
    EXPECT_EQ(EntriesOf(Foreign.Path()), std::vector<std::string> {"moved.txt"});
}

TEST_F(ItemOutputAcrossFileSystems, AnExistingFileIsKept)
{
    const fs::path dest = Foreign.Path() / "moved.txt";
    WriteFile(dest, "older file");
    // An existing destination makes the move fail, and both files stay as they were.
    EXPECT_FALSE(MoveIntoPlace(Finished, dest));
    EXPECT_EQ(ReadFile(dest), "older file");
    EXPECT_TRUE(fs::exists(Finished));
    EXPECT_EQ(EntriesOf(Foreign.Path()), std::vector<std::string> {"moved.txt"});
}

TEST_F(ItemOutputAcrossFileSystems, AFullDiskLeavesNoPartialFile)
{
    {
        // The inner scope limits the simulated full disk to this one move.
        TDiskFullAfter full(1000);
        EXPECT_FALSE(MoveIntoPlace(Finished, Foreign.Path() / "moved.txt"));
    }
    EXPECT_TRUE(EntriesOf(Foreign.Path()).empty());
    EXPECT_TRUE(fs::exists(Finished));
}

TEST(ItemOutput, ALinkAtTheDestinationIsReplacedAndItsTargetKept)
{
    TempDir dir;
    WriteFile(dir / "target.txt", "somebody else's file");
    fs::create_symlink(dir / "target.txt", dir / "link.txt");
    TMemoryStream data;
    data.Write("restored", 8);

    // std::nullopt passes no date to set.
    ASSERT_TRUE(WriteIntoPlace(data, OutputPlaceOf(dir / "link.txt"), std::nullopt));
    EXPECT_FALSE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadFile(dir / "link.txt"), "restored");
    // The link is replaced by a regular file, and the file it pointed to is not written through.
    EXPECT_EQ(ReadFile(dir / "target.txt"), "somebody else's file");
}

// What is written into a held folder lands in it, even when its path has come to lead elsewhere.
TEST(ItemOutput, AHeldFolderTakesTheOutputWhereverItsPathLeads)
{
    TempDir dir;
    fs::create_directory(dir / "out");
    fs::create_directory(dir / "elsewhere");
    // The folder is taken when the place is made, before its path is renamed and a link to
    // elsewhere takes the old name.
    const TOutputPlace place = OutputPlaceOf(dir / "out" / "file.txt");
    ASSERT_TRUE(place.Folder);
    fs::rename(dir / "out", dir / "moved");
    fs::create_directory_symlink(dir / "elsewhere", dir / "out");
    TMemoryStream data;
    data.Write("restored", 8);

    ASSERT_TRUE(WriteIntoPlace(data, place, std::nullopt));
    EXPECT_EQ(ReadFile(dir / "moved" / "file.txt"), "restored");
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

using test::PrintTo;

struct PlaceCase {
    const char* Name;
    std::function<void(const fs::path&)> Before;  // what is at the destination already
    bool Written;
};

class ItemOutputPlaces : public ::testing::TestWithParam<PlaceCase> {};

// Whatever was there, the folder ends with the destination alone: the output whole, with its date
// and the permissions of any new file, or what was there untouched.
TEST_P(ItemOutputPlaces, TheOutputAppearsWholeOrNotAtAll)
{
    TempDir dir;
    // With umask 027 a new file gets 0666 & ~027 = 0640, which is checked below.
    TUmask mask(027);
    const fs::path dest = dir / "out.txt";
    GetParam().Before(dest);
    TMemoryStream data;
    data.Write("restored", 8);
    // The date is set back 10.0 from the folder's own date, so the check below can tell the given
    // date from the current one; the allowed error is 1.0/86400.
    const TDateTime date = FileDateOf(dir.Path()) - 10.0;

    EXPECT_EQ(WriteIntoPlace(data, OutputPlaceOf(dest), date), GetParam().Written);

    // Whether it writes or not, no temporary file may remain beside the destination.
    EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string> {"out.txt"}) << "nothing beside the destination";
    if (GetParam().Written) {
        EXPECT_EQ(ReadFile(dest), "restored");
        EXPECT_EQ(PermissionsOf(dest), 0640u);
        EXPECT_NEAR(FileDateOf(dest), date, 1.0 / 86400);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, ItemOutputPlaces,
    ::testing::Values(PlaceCase {"New", [](const fs::path&) {}, true},
                      PlaceCase {"WritableFileReplaced", [](const fs::path& dest) { WriteFile(dest, "old"); }, true},
                      PlaceCase {"ReadOnlyFileKept",
                                 [](const fs::path& dest) {
                                     WriteFile(dest, "old");
                                     // The file is left readable by its owner only, so it must not
                                     // be replaced.
                                     fs::permissions(dest, fs::perms::owner_read);
                                 },
                                 false},
                      PlaceCase {"FolderKept", [](const fs::path& dest) { fs::create_directory(dest); }, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace pyxa::test
