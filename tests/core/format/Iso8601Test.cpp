/*
 * Checks conversion of a TDateTimeZ (a date-time value, an offset in minutes and an Exists flag)
 * to ISO 8601 text and back, the cases that read as a date not set, and locale-dependent display
 * text. LocalTime builds each expected TDateTime through the same encoder the library uses, and
 * Present wraps it with Exists set, so expected and actual values come from one calendar. Writer
 * cases compare whole strings. Reader cases compare the three fields separately, and a missing
 * expected zone stands for whatever LocalUtcOffset() returns on the machine. Display cases switch
 * LC_TIME for the duration of one test.
 */
#include "format/Iso8601.h"
#include "support/NamedCase.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <optional>
#include <string>

namespace pyxa {
namespace {

using test::PrintTo;

// Fields default to midnight with zero milliseconds. A date the encoder rejects is reported as a
// test failure, but 0 is still returned, so the case list can still be built.
TDateTime LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0)
{
    TDateTime value = 0;
    EXPECT_TRUE(TryEncodeDateTime({year, month, day, hour, minute, second, millisecond}, value));
    return value;
}

// timeZone is minutes east of UTC, as the cases show: 120 writes "+02:00" and -330 writes
// "-05:30".
TDateTimeZ Present(TDateTime value, int16_t timeZone)
{
    return TDateTimeZ {value, timeZone, true};
}

// Label names the instantiated test. Text is the expected output, and it is empty wherever the
// value must not be written at all.
struct TWriteCase {
    const char* Label;
    TDateTimeZ Value;
    std::string Text;
};

class DateTimeZToIsoTest : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(DateTimeZToIsoTest, WritesIndexForm)
{
    EXPECT_EQ(DateTimeZToIso(GetParam().Value), GetParam().Text);
}

// -1 minute writes "-00:01", so the sign comes from the whole offset even when the hours are zero.
// Offset 0 writes "Z" rather than "+00:00". 999 ms is cut, not rounded up into the next second. A
// value that is not set, lies beyond the calendar (1e9) or is NaN gives "".
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeZToIsoTest,
    ::testing::Values(
        TWriteCase {"PositiveOffset", Present(LocalTime(2010, 5, 4, 13, 7, 9), 120), "2010-05-04T13:07:09+02:00"},
        TWriteCase {"OneHour", Present(LocalTime(2010, 5, 4, 13, 7, 9), 60), "2010-05-04T13:07:09+01:00"},
        TWriteCase {"NegativeHalfHour", Present(LocalTime(2010, 5, 4, 13, 7, 9), -330), "2010-05-04T13:07:09-05:30"},
        TWriteCase {"NegativeUnderOneHour", Present(LocalTime(2010, 5, 4, 13, 7, 9), -1), "2010-05-04T13:07:09-00:01"},
        TWriteCase {"UtcIsZ", Present(LocalTime(2010, 5, 4, 13, 7, 9), 0), "2010-05-04T13:07:09Z"},
        TWriteCase {"MillisecondsDroppedNotRounded", Present(LocalTime(2010, 5, 4, 13, 7, 9, 999), 0),
                    "2010-05-04T13:07:09Z"},
        TWriteCase {"LastMomentOfADay", Present(LocalTime(1999, 12, 31, 23, 59, 59, 999), 0), "1999-12-31T23:59:59Z"},
        TWriteCase {"BeforeTheEpochDay", Present(LocalTime(1850, 7, 1, 6, 30, 15), 0), "1850-07-01T06:30:15Z"},
        TWriteCase {"FirstYear", Present(LocalTime(1, 1, 1), 0), "0001-01-01T00:00:00Z"},
        TWriteCase {"LastYear", Present(LocalTime(9999, 12, 31, 23, 59, 59), 0), "9999-12-31T23:59:59Z"},
        TWriteCase {"NotSet", TDateTimeZ {LocalTime(2010, 5, 4), 120, false}, ""},
        TWriteCase {"BeyondTheCalendar", Present(1e9, 0), ""},
        TWriteCase {"NotANumber", Present(std::numeric_limits<double>::quiet_NaN(), 0), ""}),
    [](const auto& testInfo) { return testInfo.param.Label; });

// A present date read from text; a missing TimeZone means the local offset.
struct TReadCase {
    const char* Label;
    std::string Text;
    TDateTime DateTime;
    // nullopt makes the check compare against LocalUtcOffset() at run time, so these cases pass in
    // any machine zone.
    std::optional<int16_t> TimeZone;
};

class IsoToDateTimeZTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(IsoToDateTimeZTest, ReadsPresentDate)
{
    const TDateTimeZ value = IsoToDateTimeZ(GetParam().Text);
    EXPECT_TRUE(value.Exists);
    EXPECT_EQ(value.DateTime, GetParam().DateTime);
    EXPECT_EQ(value.TimeZone, GetParam().TimeZone.value_or(LocalUtcOffset()));
}

// Lower-case "t" and "z" are accepted. A fraction longer than three digits is cut (".123789" gives
// 123 ms), and a shorter one is scaled (".5" gives 500 ms). A zone that is not ±HH:MM with minutes
// below 60, such as "+0200" or "+01:60", leaves the date present with the local offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsoToDateTimeZTest,
    ::testing::Values(
        TReadCase {"PositiveOffset", "2010-05-04T13:07:09+02:00", LocalTime(2010, 5, 4, 13, 7, 9), 120},
        TReadCase {"NegativeOffset", "2010-05-04T13:07:09-05:30", LocalTime(2010, 5, 4, 13, 7, 9), -330},
        TReadCase {"Utc", "2010-05-04T13:07:09Z", LocalTime(2010, 5, 4, 13, 7, 9), 0},
        TReadCase {"LowerCase", "2010-05-04t13:07:09z", LocalTime(2010, 5, 4, 13, 7, 9), 0},
        TReadCase {"ZeroOffsetWithSign", "2010-05-04T13:07:09+00:00", LocalTime(2010, 5, 4, 13, 7, 9), 0},
        TReadCase {"HoursAndMinutesOnly", "2010-05-04T13:07+02:00", LocalTime(2010, 5, 4, 13, 7), 120},
        TReadCase {"FractionCutToMilliseconds", "2010-05-04T13:07:09.123789Z", LocalTime(2010, 5, 4, 13, 7, 9, 123), 0},
        TReadCase {"ShortFraction", "2010-05-04T13:07:09.5-01:00", LocalTime(2010, 5, 4, 13, 7, 9, 500), -60},
        TReadCase {"SingleDigitFields", "2010-5-4T3:7:9Z", LocalTime(2010, 5, 4, 3, 7, 9), 0},
        TReadCase {"BeforeTheEpochDay", "1850-07-01T06:30:15Z", LocalTime(1850, 7, 1, 6, 30, 15), 0},
        TReadCase {"NoZoneKeepsLocalOffset", "2010-05-04T13:07:09", LocalTime(2010, 5, 4, 13, 7, 9), std::nullopt},
        TReadCase {"ShortZoneKeepsLocalOffset", "2010-05-04T13:07:09+0200", LocalTime(2010, 5, 4, 13, 7, 9),
                   std::nullopt},
        TReadCase {"MalformedZoneKeepsLocalOffset", "2010-05-04T13:07:09+ab:cd", LocalTime(2010, 5, 4, 13, 7, 9),
                   std::nullopt},
        TReadCase {"ZoneMinutesOutOfRangeKeepLocalOffset", "2010-05-04T13:07:09+01:60", LocalTime(2010, 5, 4, 13, 7, 9),
                   std::nullopt}),
    [](const auto& testInfo) { return testInfo.param.Label; });

// Texts that give a date that is not set; Kept is the date left in DateTime when the date part was
// readable.
struct TNotSetCase {
    const char* Label;
    std::string Text;
    std::optional<TDateTime> Kept;
};

class IsoToDateTimeZNotSetTest : public ::testing::TestWithParam<TNotSetCase> {};

// Kept is checked only when set, because the DateTime left behind after an unreadable date part is
// not pinned down by these cases.
TEST_P(IsoToDateTimeZNotSetTest, GivesDateNotSet)
{
    const TDateTimeZ value = IsoToDateTimeZ(GetParam().Text);
    EXPECT_FALSE(value.Exists);
    if (GetParam().Kept) {
        EXPECT_EQ(value.DateTime, *GetParam().Kept);
    }
}

// Errors after a readable date keep that date at midnight in DateTime. These include a missing
// time, hour 24, minute 60, an hour alone, a fourth time field, an empty or lettered fraction, a
// zone with no time and a signed hour. Errors in the date part leave DateTime unchecked: day 30 of
// February, month 13, year zero, a two-digit year, "/" separators, a leading blank, digits too
// long for any integer and plain words.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsoToDateTimeZNotSetTest,
    ::testing::Values(TNotSetCase {"Empty", "", std::nullopt},
                      TNotSetCase {"DateAlone", "2010-05-04", LocalTime(2010, 5, 4)},
                      TNotSetCase {"DateWithEmptyTime", "2010-05-04T", LocalTime(2010, 5, 4)},
                      TNotSetCase {"HourOutOfRange", "2010-05-04T24:00:00Z", LocalTime(2010, 5, 4)},
                      TNotSetCase {"MinuteOutOfRange", "2010-05-04T13:60Z", LocalTime(2010, 5, 4)},
                      TNotSetCase {"HourAlone", "2010-05-04T13Z", LocalTime(2010, 5, 4)},
                      TNotSetCase {"TooManyTimeFields", "2010-05-04T13:07:09:01Z", LocalTime(2010, 5, 4)},
                      TNotSetCase {"LettersInTime", "2010-05-04Tab:cd:efZ", LocalTime(2010, 5, 4)},
                      TNotSetCase {"EmptyFraction", "2010-05-04T13:07:09.Z", LocalTime(2010, 5, 4)},
                      TNotSetCase {"LettersInFraction", "2010-05-04T13:07:09.5x", LocalTime(2010, 5, 4)},
                      TNotSetCase {"ZoneWithoutTime", "2010-05-04T-05:00", LocalTime(2010, 5, 4)},
                      TNotSetCase {"SignedHour", "2010-05-04T+13:07:09", LocalTime(2010, 5, 4)},
                      TNotSetCase {"NoSuchDay", "2010-02-30T13:07:09Z", std::nullopt},
                      TNotSetCase {"NoSuchMonth", "2010-13-01T13:07:09Z", std::nullopt},
                      TNotSetCase {"YearZero", "0000-01-01T00:00:00Z", std::nullopt},
                      TNotSetCase {"TwoDigitYear", "10-05-04T13:07:09Z", std::nullopt},
                      TNotSetCase {"OtherSeparator", "2010/05/04T13:07:09Z", std::nullopt},
                      TNotSetCase {"LeadingBlank", " 2010-05-04T13:07:09Z", std::nullopt},
                      TNotSetCase {"TimeWithoutDate", "T13:07:09Z", std::nullopt},
                      TNotSetCase {"HugeNumbers", "99999999999999999999-05-04T13:07:09Z", std::nullopt},
                      TNotSetCase {"Garbage", "yesterday", std::nullopt}),
    [](const auto& testInfo) { return testInfo.param.Label; });

// The values span years 1 to 9999 and offsets -720 to 120 minutes. None carries milliseconds,
// because the writer drops them and the read value would then differ.
TEST(IsoToDateTimeZTest, RoundTripsWrittenForm)
{
    const TDateTimeZ values[] = {Present(LocalTime(2010, 5, 4, 13, 7, 9), 120), Present(LocalTime(1, 1, 1), -330),
                                 Present(LocalTime(1850, 7, 1, 6, 30, 15), 0),
                                 Present(LocalTime(9999, 12, 31, 23, 59, 59), -720)};
    for (const TDateTimeZ& value : values) {
        const TDateTimeZ read = IsoToDateTimeZ(DateTimeZToIso(value));
        EXPECT_TRUE(read.Exists);
        EXPECT_EQ(read.DateTime, value.DateTime) << DateTimeZToIso(value);
        EXPECT_EQ(read.TimeZone, value.TimeZone) << DateTimeZToIso(value);
    }
}

// Locale is an LC_TIME name. ShortText is expected from DateTimeZToText and LongText from
// DateTimeToLongText.
struct TDisplayCase {
    const char* Label;
    const char* Locale;
    std::string ShortText;
    std::string LongText;
};

class DateDisplayTest : public ::testing::TestWithParam<TDisplayCase> {};

TEST_P(DateDisplayTest, UsesShortDateOfTheLocale)
{
    const test::ScopedLocale locale(LC_TIME, GetParam().Locale);
    // Without the locale active, the expectations would be compared with the wrong date order.
    ASSERT_TRUE(locale.Active()) << "locale " << GetParam().Locale << " is not installed (scripts/deps installs it)";
    // The moment has 999 ms and the value carries offset -330. The expected texts still show the
    // local fields unchanged: the short form stops at minutes, the long form at seconds, and
    // neither applies the offset or rounds.
    const TDateTime moment = LocalTime(2010, 5, 4, 13, 7, 9, 999);
    EXPECT_EQ(DateTimeZToText(Present(moment, -330)), GetParam().ShortText);
    EXPECT_EQ(DateTimeToLongText(moment), GetParam().LongText);
}

// C, POSIX and C.UTF-8 give year-month-day, de_DE gives day.month.year and en_US gives
// month/day/year, all with 24-hour times.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateDisplayTest,
    ::testing::Values(TDisplayCase {"C", "C", "2010-05-04 13:07", "2010-05-04 13:07:09"},
                      TDisplayCase {"Posix", "POSIX", "2010-05-04 13:07", "2010-05-04 13:07:09"},
                      TDisplayCase {"CUtf8", "C.UTF-8", "2010-05-04 13:07", "2010-05-04 13:07:09"},
                      TDisplayCase {"German", "de_DE.UTF-8", "04.05.2010 13:07", "04.05.2010 13:07:09"},
                      TDisplayCase {"AmericanEnglish", "en_US.UTF-8", "05/04/2010 13:07", "05/04/2010 13:07:09"}),
    [](const auto& testInfo) { return testInfo.param.Label; });

// DateTimeToLongText takes a bare TDateTime, so only an out-of-range value (-1e9) can make it
// empty.
TEST(DateDisplayTest, EmptyWhenNotSetOrNotADate)
{
    EXPECT_EQ(DateTimeZToText(TDateTimeZ {LocalTime(2010, 5, 4), 0, false}), "");
    EXPECT_EQ(DateTimeZToText(Present(1e9, 0)), "");
    EXPECT_EQ(DateTimeToLongText(-1e9), "");
}

}  // namespace
}  // namespace pyxa
