/*
 * Checks a base64 variant whose 64 symbols are the standard ones in a different order, and a
 * folder-password encoding built on it. Known texts pin the mapping for every tail length. A
 * permutation check and round trips cover all byte values and lengths. Decode cases fix how
 * partial groups, padding and foreign symbols end the data. Password cases show the UTF-8 password
 * as UTF-16LE bytes encoded twice, and they show how ill-formed input decodes.
 */
#include "format/ShuffledBase64.h"
#include "support/NamedCase.h"

#include <gtest/gtest.h>

#include <set>

namespace pyxa {
namespace {

using test::PrintTo;

// Expected texts were computed apart from this code: standard base64, then each symbol mapped
// through the fixed symbol order "T31i+d4MGNceJkExhzY8SPR2p9wCg67XVqWmULF5vDyZaHOAB/ruIoltK0jsnQbf".
struct TCodeCase {
    const char* Label;
    std::string Bytes;
    std::string Text;
};

class ShuffledBase64KnownTextTest : public ::testing::TestWithParam<TCodeCase> {};

TEST_P(ShuffledBase64KnownTextTest, EncodesAndDecodes)
{
    EXPECT_EQ(ShuffledBase64Encode(GetParam().Bytes), GetParam().Text);
    EXPECT_EQ(ShuffledBase64Decode(GetParam().Text), GetParam().Bytes);
}

// One, two and three input bytes give two symbols plus "==", three plus "=" and four with no
// padding, the same shapes as standard base64.
INSTANTIATE_TEST_SUITE_P(Cases, ShuffledBase64KnownTextTest,
                         ::testing::Values(TCodeCase {"Empty", "", ""}, TCodeCase {"OneByte", "f", "9V=="},
                                           TCodeCase {"TwoBytes", "fo", "9Fn="},
                                           TCodeCase {"ThreeBytes", "foo", "9FQA"},
                                           TCodeCase {"FourBytes", "foob", "9FQApV=="},
                                           TCodeCase {"FiveBytes", "fooba", "9FQApF+="},
                                           TCodeCase {"SixBytes", "foobar", "9FQApFdr"},
                                           TCodeCase {"HighAndZeroBytes", std::string("\x00\xFF\x10", 3), "Txnh"}),
                         [](const auto& testInfo) { return testInfo.param.Label; });

std::string AllByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Three copies make 768 bytes, a multiple of three, so the 1024 symbols need no padding. The
// symbols used must equal the standard 64, so the variant only reorders the alphabet.
TEST(ShuffledBase64Test, SymbolOrderIsAPermutationOfTheStandardAlphabet)
{
    const std::string text = ShuffledBase64Encode(AllByteValues() + AllByteValues() + AllByteValues());
    std::set<char> used(text.begin(), text.end());
    used.erase('=');
    const std::string standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    EXPECT_EQ(used, std::set<char>(standard.begin(), standard.end()));
}

TEST(ShuffledBase64Test, RoundTripsEveryTailLength)
{
    // Lengths 0 to 70 cover every remainder modulo 3 many times. The byte pattern shifts with
    // length, e.g. length 2 gives bytes 22 and 59.
    for (size_t length = 0; length <= 70; ++length) {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>((i * 37 + length * 11) & 0xFF);
        EXPECT_EQ(ShuffledBase64Decode(ShuffledBase64Encode(bytes)), bytes) << "length " << length;
    }
}

struct TDecodeCase {
    const char* Label;
    std::string Text;
    std::string Bytes;
};

class ShuffledBase64DecodeTest : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(ShuffledBase64DecodeTest, ReadsWholeGroupsOnly)
{
    EXPECT_EQ(ShuffledBase64Decode(GetParam().Text), GetParam().Bytes);
}

// "=" in third place ends a group after one byte, even if the fourth symbol is not "=". Padded
// groups in the middle do not stop decoding. A symbol outside the alphabet, or "=" in first or
// second place, stops decoding and keeps the bytes already decoded.
INSTANTIATE_TEST_SUITE_P(Cases, ShuffledBase64DecodeTest,
                         ::testing::Values(TDecodeCase {"ShortTailIgnored", "9FQA9F", "foo"},
                                           TDecodeCase {"TailOfOneIgnored", "9FQAp", "foo"},
                                           TDecodeCase {"TooShortForAGroup", "9FQ", ""},
                                           TDecodeCase {"PaddingInThirdPlaceEndsGroup", "9V=X", "f"},
                                           TDecodeCase {"PaddedGroupsInTheMiddle", "9V==9Fn=9FQA", "ffofoo"},
                                           TDecodeCase {"ForeignSymbolEndsTheData", "9FQA9F!A9FQA", "foo"},
                                           TDecodeCase {"PaddingInSecondPlaceEndsTheData", "9FQA9===", "foo"},
                                           TDecodeCase {"PaddingInFirstPlaceEndsTheData", "9FQA====", "foo"}),
                         [](const auto& testInfo) { return testInfo.param.Label; });

// Password is UTF-8 and Attribute is the encoded text stored for the folder.
struct TPasswordCase {
    const char* Label;
    std::string Password;
    std::string Attribute;
};

class FolderPasswordTest : public ::testing::TestWithParam<TPasswordCase> {};

TEST_P(FolderPasswordTest, EncodesUtf16TwiceAndBack)
{
    EXPECT_EQ(EncodeFolderPassword(GetParam().Password), GetParam().Attribute);
    EXPECT_EQ(DecodeFolderPassword(GetParam().Attribute), GetParam().Password);
}

// The cases cover 2-byte and 3-byte UTF-8 sequences, and a 4-byte one that becomes a surrogate
// pair in UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderPasswordTest,
    ::testing::Values(TPasswordCase {"Empty", "", ""}, TPasswordCase {"Ascii", "secret", "9IKo8grUKHa4NppRC+jmUR=="},
                      TPasswordCase {"Latin", "P\xC3\xA4ssw\xC3\xB6rd", "SonKKSywVSo8abeLAMbMH29YGrVDZdXR"},
                      TPasswordCase {"Cjk", "\xE6\x97\xA5\xE6\x9C\xAC", "JdN8p8L1x8I="},
                      TPasswordCase {"OutsideBmp", "\xF0\x9F\x98\x80", "7i9RPMzRx8I="}),
    [](const auto& testInfo) { return testInfo.param.Label; });

// An invalid UTF-8 byte (0xFF) becomes U+FFFD, written as EF BF BD, during encoding, and that
// replacement survives decoding.
TEST(FolderPasswordTest, IllFormedInputGivesReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(DecodeFolderPassword(EncodeFolderPassword("a\xFFz")), "a" + replacement + "z");
    // Read little-endian this is 0xD800, a high surrogate with nothing after it.
    const std::string loneSurrogate("\x00\xD8", 2);
    EXPECT_EQ(DecodeFolderPassword(ShuffledBase64Encode(ShuffledBase64Encode(loneSurrogate))), replacement);
    // The literal is split so that "b" is not absorbed into the hex escape. This leaves "a" as one
    // UTF-16LE unit plus a stray byte, which is dropped.
    const std::string oddByteCount("a\x00"
                                   "b",
                                   3);
    EXPECT_EQ(DecodeFolderPassword(ShuffledBase64Encode(ShuffledBase64Encode(oddByteCount))), "a");
    // Decoding stops at the space, a symbol outside the alphabet, so there is nothing to convert
    // and the result is empty.
    EXPECT_EQ(DecodeFolderPassword("not an encoding!"), "");
}

}  // namespace
}  // namespace pyxa
