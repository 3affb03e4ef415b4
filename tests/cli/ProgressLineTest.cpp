/*
 * Checks the text helpers behind the progress line: ByteCountText for sizes, TimeLeftText for the
 * time left, BytesPerSecond for the rate, and ProgressLineText, which joins a phase name, a
 * percentage, the done and total sizes, the rate and the time left into one line. Each helper gets
 * a value-parameterised suite whose name lambda turns the case's Name into the test name, so every
 * Name in a suite must be unique and usable as a test identifier. The line cases show how a
 * missing rate, a zero total and very long times are written, and where values are rounded up or
 * down.
 */
#include "ProgressLine.h"

#include "support/NamedCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace pyxa::cli {
namespace {

using test::PrintTo;

// The units are binary: one KB here is 1024 bytes, one MB is 1024 KB, and one GB is 1024 MB.
constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1024 * kKiB;
constexpr int64_t kGiB = 1024 * kMiB;

struct ByteCountCase {
    std::string Name;
    int64_t Bytes;
    std::string Text;
};

class ByteCountTextTest : public ::testing::TestWithParam<ByteCountCase> {};

TEST_P(ByteCountTextTest, ShowsAtMostThreeDigitsBeforeThePoint)
{
    EXPECT_EQ(ByteCountText(GetParam().Bytes), GetParam().Text);
}

// 999 * 1024 + 972 bytes is 999.949 KB and stays "999.9 KB", but one byte more is 999.950 KB,
// which would round to 1000.0, so MB takes over. At the top, 2^63 - 1 bytes is just under 2^13 PB,
// and PB is the last unit, so it shows four digits.
INSTANTIATE_TEST_SUITE_P(Sizes, ByteCountTextTest,
                         ::testing::Values(ByteCountCase {"Nothing", 0, "0 B"}, ByteCountCase {"Negative", -5, "0 B"},
                                           ByteCountCase {"LargestInBytes", 999, "999 B"},
                                           // 1000 bytes would need four digits: the next unit takes over.
                                           ByteCountCase {"ThousandBytes", 1000, "1.0 KB"},
                                           ByteCountCase {"ExactKilobyte", kKiB, "1.0 KB"},
                                           ByteCountCase {"HalfUnit", kKiB + kKiB / 2, "1.5 KB"},
                                           ByteCountCase {"RoundsToNearestTenth", kKiB + 52, "1.1 KB"},
                                           ByteCountCase {"LargestInKilobytes", 999 * kKiB + 972, "999.9 KB"},
                                           // 999.95 KB would round up to four digits.
                                           ByteCountCase {"RoundingWouldNeedFourDigits", 999 * kKiB + 973, "1.0 MB"},
                                           ByteCountCase {"ExactMegabyte", kMiB, "1.0 MB"},
                                           ByteCountCase {"QuarterGigabyte", 250 * kMiB + 300 * kKiB, "250.3 MB"},
                                           ByteCountCase {"ExactGigabyte", kGiB, "1.0 GB"},
                                           ByteCountCase {"ExactTerabyte", 1024 * kGiB, "1.0 TB"},
                                           ByteCountCase {"Largest", std::numeric_limits<int64_t>::max(), "8192.0 PB"}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

struct TimeLeftCase {
    std::string Name;
    int64_t Seconds;
    std::string Text;
};

class TimeLeftTextTest : public ::testing::TestWithParam<TimeLeftCase> {};

// Minutes are not padded before an hour; from 3600 seconds the format becomes h:mm:ss, for example
// 36061 = 10 h 1 min 1 s. From 100 hours upwards only "--" is shown.
TEST_P(TimeLeftTextTest, MinutesAndSecondsWithHoursOnlyWhenNeeded)
{
    EXPECT_EQ(TimeLeftText(GetParam().Seconds), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Times, TimeLeftTextTest,
    ::testing::Values(TimeLeftCase {"Nothing", 0, "0:00"}, TimeLeftCase {"Negative", -3, "0:00"},
                      TimeLeftCase {"Seconds", 3, "0:03"}, TimeLeftCase {"LastSecondOfAMinute", 59, "0:59"},
                      TimeLeftCase {"OneMinute", 60, "1:00"}, TimeLeftCase {"LongestWithoutHours", 3599, "59:59"},
                      TimeLeftCase {"OneHour", 3600, "1:00:00"}, TimeLeftCase {"PaddedFields", 36061, "10:01:01"},
                      TimeLeftCase {"Longest", 100 * 3600 - 1, "99:59:59"},
                      TimeLeftCase {"TooLongToMeanAnything", 100 * 3600, "--"},
                      TimeLeftCase {"Huge", std::numeric_limits<int64_t>::max(), "--"}),
    [](const auto& testInfo) { return testInfo.param.Name; });

struct RateCase {
    std::string Name;
    int64_t Bytes;
    double Seconds;
    std::optional<double> Rate;
};

class BytesPerSecondTest : public ::testing::TestWithParam<RateCase> {};

// No rate is given before half a second or while no bytes are done; otherwise the rate is bytes
// over seconds, so 1000 bytes in 0.5 s gives 2000.
TEST_P(BytesPerSecondTest, NeedsHalfASecondAndSomeBytes)
{
    EXPECT_EQ(BytesPerSecond(GetParam().Bytes, GetParam().Seconds), GetParam().Rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, BytesPerSecondTest,
                         ::testing::Values(RateCase {"TooEarly", 1000, 0.49, std::nullopt},
                                           RateCase {"NothingDone", 0, 5.0, std::nullopt},
                                           RateCase {"AtHalfASecond", 1000, 0.5, 2000.0},
                                           RateCase {"Later", 1000, 4.0, 250.0}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

struct LineCase {
    std::string Name;
    TProgressPhase Phase;
    int64_t Done;
    int64_t Total;
    std::optional<double> Rate;
    std::string Line;
};

class ProgressLineTextTest : public ::testing::TestWithParam<LineCase> {};

// The phase name is padded to the ten characters of the longest phase, and the percentage, the
// done size and the rate are right-aligned in fixed widths. The total is not padded, so only the
// fields after it move when its text length changes.
TEST_P(ProgressLineTextTest, KeepsItsFieldsInPlace)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(ProgressLineText(c.Phase, c.Done, c.Total, c.Rate), c.Line);
}

// Time left is the bytes left divided by the rate, rounded up. In "Going", 145 MB at 48 MB/s is
// 3.02 s, shown as 0:04. In "HoursLeft", 10 GiB at 1 MiB/s is 10240 s, which is 2:50:40. The
// percentage is rounded down, so kGiB - 1 of kGiB shows 99%. With no rate, the time left is "--"
// unless the work is done, and a zero total counts as 100%.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgressLineTextTest,
    ::testing::Values(LineCase {"Start", TProgressPhase::Adding, 0, 250 * kMiB + 300 * kKiB, std::nullopt,
                                "Adding       0%       0 B of 250.3 MB          --  -- left"},
                      LineCase {"Going", TProgressPhase::Saving, 105 * kMiB, 250 * kMiB, 48.0 * kMiB,
                                "Saving      42%  105.0 MB of 250.0 MB   48.0 MB/s  0:04 left"},
                      // 1.5 seconds left are shown as two: the line never promises less than is left.
                      LineCase {"TimeLeftRoundsUp", TProgressPhase::Extracting, 3 * kMiB, 4 * kMiB, 2.0 * kMiB / 3.0,
                                "Extracting  75%    3.0 MB of 4.0 MB  682.7 KB/s  0:02 left"},
                      LineCase {"PercentNeverRoundsUpToAll", TProgressPhase::Testing, kGiB - 1, kGiB, 100.0 * kMiB,
                                "Testing     99%    1.0 GB of 1.0 GB  100.0 MB/s  0:01 left"},
                      LineCase {"Done", TProgressPhase::Encrypting, kMiB, kMiB, 10.0 * kMiB,
                                "Encrypting 100%    1.0 MB of 1.0 MB   10.0 MB/s  0:00 left"},
                      LineCase {"DoneBeforeARate", TProgressPhase::Decrypting, 900, 900, std::nullopt,
                                "Decrypting 100%     900 B of 900 B          --  0:00 left"},
                      LineCase {"NothingToDo", TProgressPhase::Adding, 0, 0, std::nullopt,
                                "Adding     100%       0 B of 0 B          --  0:00 left"},
                      LineCase {"Crawling", TProgressPhase::Extracting, kKiB, 10 * kGiB, 2.0,
                                "Extracting   0%    1.0 KB of 10.0 GB       2 B/s  -- left"},
                      LineCase {"HoursLeft", TProgressPhase::Adding, kGiB, 11 * kGiB, 1.0 * kMiB,
                                "Adding       9%    1.0 GB of 11.0 GB    1.0 MB/s  2:50:40 left"}),
    [](const auto& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa::cli
