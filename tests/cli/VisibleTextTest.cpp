#include "VisibleText.h"
#include "support/NamedCase.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

using test::PrintTo;

struct VisibleCase {
    std::string Name;
    std::string Raw;
    std::string Shown;
};

class VisibleTextTest : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTextTest, EscapesWhatIsNotShownAsItself)
{
    const std::string shown = cli::VisibleText(GetParam().Raw);
    EXPECT_EQ(shown, GetParam().Shown);
    // Escaping must be idempotent: running the function on its own output changes nothing, which
    // works only because a backslash itself is never escaped.
    EXPECT_EQ(cli::VisibleText(shown), shown) << "what it gives is shown as itself";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VisibleTextTest,
    ::testing::Values(VisibleCase {"Plain", "report (1).txt", "report (1).txt"},
                      VisibleCase {"BackslashStays", "a\\x1B", "a\\x1B"},
                      VisibleCase {"TwoByteLetters", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
                      VisibleCase {"ThreeByteLetters", "\xE6\x96\x87\xE5\xAD\x97", "\xE6\x96\x87\xE5\xAD\x97"},
                      VisibleCase {"FourByteEmoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                      VisibleCase {"TitleSequence", "\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
                      VisibleCase {"ColourSequence", "\x1B[31mred", "\\x1B[31mred"},
                      VisibleCase {"LineBreaks", "a\r\nb\n", "a\\x0D\\x0Ab\\x0A"},
                      VisibleCase {"TabNulAndDel", std::string("\t\0\x7F", 3), "\\x09\\x00\\x7F"},
                      VisibleCase {"C1ControlInUtf8",
                                   "\xC2\x9B"
                                   "31m",
                                   "\\u009B31m"},
                      VisibleCase {"C1ControlAsRawByte",
                                   "\x9B"
                                   "31m",
                                   "\\x9B31m"},
                      VisibleCase {"DirectionOverride",
                                   "gpj.\xE2\x80\xAE"
                                   "exe",
                                   "gpj.\\u202Eexe"},
                      VisibleCase {"LineSeparator",
                                   "a\xE2\x80\xA8"
                                   "b",
                                   "a\\u2028b"},
                      VisibleCase {"ByteOrderMark", "\xEF\xBB\xBFname", "\\uFEFFname"},
                      VisibleCase {"ZeroWidthSpace", "a\xE2\x80\x8B", "a\\u200B"},
                      VisibleCase {"Noncharacter", "\xEF\xBF\xBF", "\\uFFFF"},
                      VisibleCase {"TagCharacter", "\xF3\xA0\x81\x81", "\\U000E0041"},
                      VisibleCase {"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
                      VisibleCase {"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      VisibleCase {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                      VisibleCase {"CutSequence", "ab\xE2\x82", "ab\\xE2\\x82"},
                      VisibleCase {"ContinuationWithoutLead", "\x80x", "\\x80x"},
                      VisibleCase {"LeadThatNeverStarts", "\xF5\xFF", "\\xF5\\xFF"}, VisibleCase {"Empty", "", ""}),
    [](const ::testing::TestParamInfo<VisibleCase>& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa
