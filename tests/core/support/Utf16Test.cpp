/*
 * Parameterized tests for the converters Utf8ToUtf16 and Utf16ToUtf8. Well-formed cases must
 * convert exactly in both directions, including an embedded NUL. Ill-formed UTF-8 and unpaired
 * UTF-16 surrogates are checked in one direction only, and each expects replacement characters in
 * place of the bad units rather than a failure. Every case carries a Label, which the name
 * generator of each instantiation turns into the gtest test name.
 */
#include "support/NamedCase.h"
#include "support/Utf16.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

using test::PrintTo;

// One conversion case. Label becomes the gtest parameter name, so it must be a valid identifier
// and must be unique within its suite.
struct TUtf8Case {
    const char* Label;
    std::string Utf8;
    std::u16string Utf16;
};

class Utf16WellFormedTest : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf16WellFormedTest, ConvertsBothWays)
{
    // Both directions are checked against the same pair, so a case only passes when the conversion
    // is lossless.
    EXPECT_EQ(Utf8ToUtf16(GetParam().Utf8), GetParam().Utf16);
    EXPECT_EQ(Utf16ToUtf8(GetParam().Utf16), GetParam().Utf8);
}

// The cases step through encoded lengths of one to four bytes, including the last code point of
// the basic plane and the highest code point. This exercises the limits of each length and the
// surrogate-pair path. The Nul case needs the sized string constructors, because a plain literal
// would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(Cases, Utf16WellFormedTest,
                         ::testing::Values(TUtf8Case {"Empty", "", u""}, TUtf8Case {"Ascii", "abc 123", u"abc 123"},
                                           TUtf8Case {"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                                           TUtf8Case {"TwoBytes", "\xC3\xA9", u"\u00E9"},
                                           TUtf8Case {"ThreeBytes", "\xE2\x82\xAC", u"\u20AC"},
                                           TUtf8Case {"LastBmp", "\xEF\xBF\xBF", u"\uFFFF"},
                                           TUtf8Case {"SurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                                           TUtf8Case {"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                                           TUtf8Case {"Mixed", "P\xC3\xA4ss \xE6\x97\xA5\xF0\x9F\x98\x80!",
                                                      u"P\u00E4ss \u65E5\U0001F600!"}),
                         [](const auto& testInfo) { return testInfo.param.Label; });

// These cases run Utf8ToUtf16 only, since ill-formed input has no exact round trip.
class Utf16IllFormedUtf8Test : public ::testing::TestWithParam<TUtf8Case> {};

// Each maximal ill-formed subsequence becomes one U+FFFD; the bytes after it are read again.
TEST_P(Utf16IllFormedUtf8Test, ReplacesInsteadOfFailing)
{
    EXPECT_EQ(Utf8ToUtf16(GetParam().Utf8), GetParam().Utf16);
}

// A sequence cut short by the end of input or by an ASCII byte collapses into a single U+FFFD.
// Where the second byte already rules a sequence out, as in the overlong, encoded-surrogate and
// above-range cases, each byte is replaced on its own, giving one U+FFFD per byte.
// LeadFollowedByLead shows the re-reading: the first lead is cut short by the second, and the
// second then starts a valid two-byte sequence.
INSTANTIATE_TEST_SUITE_P(Cases, Utf16IllFormedUtf8Test,
                         ::testing::Values(TUtf8Case {"LoneContinuation", "a\x80z", u"a\uFFFDz"},
                                           TUtf8Case {"InvalidLead", "\xFF\xFE", u"\uFFFD\uFFFD"},
                                           TUtf8Case {"TruncatedAtEnd", "a\xE2\x82", u"a\uFFFD"},
                                           TUtf8Case {"TruncatedBeforeAscii", "\xE2\x82x", u"\uFFFDx"},
                                           TUtf8Case {"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
                                           TUtf8Case {"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                                           TUtf8Case {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                                           TUtf8Case {"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                           TUtf8Case {"LeadFollowedByLead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"}),
                         [](const auto& testInfo) { return testInfo.param.Label; });

// The mirror of TUtf8Case for the UTF-16 to UTF-8 direction: the input comes first and the
// expected UTF-8 second.
struct TUtf16Case {
    const char* Label;
    std::u16string Utf16;
    std::string Utf8;
};

class Utf16UnpairedSurrogateTest : public ::testing::TestWithParam<TUtf16Case> {};

TEST_P(Utf16UnpairedSurrogateTest, ReplacesInsteadOfFailing)
{
    EXPECT_EQ(Utf16ToUtf8(GetParam().Utf16), GetParam().Utf8);
}

// Each unpaired surrogate becomes the UTF-8 form of U+FFFD. In TwoHighs only the first high
// surrogate is unpaired, and the second one pairs with the following low surrogate and converts
// normally. The expected literals are split before the trailing ASCII letter because a hex escape
// would otherwise swallow it as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16UnpairedSurrogateTest,
    ::testing::Values(TUtf16Case {"HighAtEnd", std::u16string {u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
                      TUtf16Case {"LowAlone", std::u16string {char16_t(0xDE00), u'b'},
                                  "\xEF\xBF\xBD"
                                  "b"},
                      TUtf16Case {"HighBeforeAscii", std::u16string {char16_t(0xD83D), u'c'},
                                  "\xEF\xBF\xBD"
                                  "c"},
                      TUtf16Case {"TwoHighs", std::u16string {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
                                  "\xEF\xBF\xBD\xF0\x9F\x98\x80"}),
    [](const auto& testInfo) { return testInfo.param.Label; });

}  // namespace
}  // namespace pyxa
