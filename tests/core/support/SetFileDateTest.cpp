/*
 * Tests SetFileDate, which sets a file's modification time from a TDateTime read as local
 * wall-clock time and reports success as a bool. The first test fixes the access time beforehand
 * so it can show that only the modification time moves. The second covers a missing file, a date
 * that is too large and a date that is not a number.
 */
#include "support/FileUtil.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>

namespace pyxa::test {
namespace {

TEST(SetFileDate, SetsTheLastWriteTimeOnlyAsLocalTime)
{
    TempDir dir;
    const auto file = dir / "dated.txt";
    WriteFile(file, "content");
    // The second entry's UTIME_OMIT leaves the modification time as it is while the access time is
    // set to a known second count, so the test can later check that SetFileDate did not touch the
    // access time.
    const timespec access[2] = {{1000000000, 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), access, 0), 0);
    TDateTime date = 0;
    ASSERT_TRUE(TryEncodeDateTime({2010, 5, 4, 13, 7, 9, 250}, date));

    ASSERT_TRUE(SetFileDate(file, date));

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_atim.tv_sec, 1000000000) << "the access time stays";
    // LocalDateTimeOf reads the stored timespec back through local time. Equality with the encoded
    // date includes the 250 milliseconds, so the sub-second part must survive the round trip.
    EXPECT_EQ(LocalDateTimeOf(info.st_mtim), date) << "the same wall-clock time, to the millisecond";
}

TEST(SetFileDate, FailsForAMissingFileOrADateOutOfRange)
{
    TempDir dir;
    WriteFile(dir / "dated.txt", "content");
    // Each of these calls must return false: one because the path is absent, two because the date
    // cannot be turned into a file time.
    EXPECT_FALSE(SetFileDate(dir / "missing.txt", 40000));
    EXPECT_FALSE(SetFileDate(dir / "dated.txt", 1e7)) << "beyond the year 9999";
    EXPECT_FALSE(SetFileDate(dir / "dated.txt", std::nan("")));
}

}  // namespace
}  // namespace pyxa::test
