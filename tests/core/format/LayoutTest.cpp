/*
 * Checks how a container's leading header and an item block's head are validated, using byte
 * strings assembled by the HeaderBytes, Le32 and Le64 helpers. StreamOf turns those bytes into a
 * memory stream positioned at 0. The header cases run in one parameterized test that expects a
 * single THeaderCheck result per input. The item block tests read a head at a given file position,
 * and they check both that its length fits the bytes after it and that a head just written reads
 * back.
 */
#include "format/Layout.h"

#include "support/ContainerBytes.h"
#include "support/Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace pyxa {
namespace {

using test::HeaderBytes;
using test::Le32;
using test::Le64;

// The stream is rewound after writing so that a reader that does not seek itself still starts at
// the first byte.
TMemoryStream StreamOf(const std::string& bytes)
{
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.Seek(0);
    return stream;
}

struct HeaderCase {
    std::string Name;
    std::string Bytes;
    THeaderCheck Expected;
};

// Lets gtest print the case name in failure messages instead of raw header bytes.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ContainerHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ContainerHeader, IsJudgedByOneRule)
{
    TMemoryStream stream = StreamOf(GetParam().Bytes);
    stream.Seek(7);  // wherever the stream stands, the header is read from the start
    int64_t offset = 0;
    EXPECT_EQ(ReadContainerHeader(stream, offset), GetParam().Expected);
}

// 13 bytes of header and 7 of padding: the index may start anywhere from 13 to 19.
const std::string kPadding(7, '\0');

// Valid index offsets lie in [13, 20) for this 20-byte stream: 20 equals the size, 12 falls inside
// the header, and minimum int64 is negative. Cutting the stream to 9 bytes leaves the signature
// whole but the 8-byte offset incomplete, so the result is BadIndexOffset. An empty stream or a
// wrong signature gives BadSignature.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerHeader,
    ::testing::Values(HeaderCase {"IndexRightAfterTheHeader", HeaderBytes(13) + kPadding, THeaderCheck::Ok},
                      HeaderCase {"IndexAtTheLastByte", HeaderBytes(19) + kPadding, THeaderCheck::Ok},
                      HeaderCase {"IndexAtTheEnd", HeaderBytes(20) + kPadding, THeaderCheck::BadIndexOffset},
                      HeaderCase {"IndexBeyondTheEnd", HeaderBytes(1 << 30) + kPadding, THeaderCheck::BadIndexOffset},
                      HeaderCase {"IndexInsideTheHeader", HeaderBytes(12) + kPadding, THeaderCheck::BadIndexOffset},
                      HeaderCase {"NegativeIndex", HeaderBytes(std::numeric_limits<int64_t>::min()) + kPadding,
                                  THeaderCheck::BadIndexOffset},
                      HeaderCase {"CutInTheOffset", HeaderBytes(13).substr(0, 9), THeaderCheck::BadIndexOffset},
                      HeaderCase {"WrongSignature", "XYXA\x00" + Le64(13) + kPadding, THeaderCheck::BadSignature},
                      HeaderCase {"Empty", "", THeaderCheck::BadSignature}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// A block is the 4-byte signature and a type byte, then a 64-bit length, a 32-bit CRC and the
// data. Read at position 13, right after the header, a length of 5 matches the five data bytes
// exactly, while 6 overruns by one and -1 is refused. A stream that ends before the CRC and a type
// byte of 1 also fail.
TEST(ItemBlockHead, LengthMustFitInTheFile)
{
    const std::string head = std::string("PYXA\x02", 5);
    const std::string data = "12345";
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Read;
    };
    const Case cases[] = {
        {"exact", HeaderBytes(0) + head + Le64(5) + Le32(7) + data, true},
        {"one byte short", HeaderBytes(0) + head + Le64(6) + Le32(7) + data, false},
        {"negative", HeaderBytes(0) + head + Le64(-1) + Le32(7) + data, false},
        {"cut before the CRC", HeaderBytes(0) + head + Le64(0), false},
        {"not an item block", HeaderBytes(0) + "PYXA\x01" + Le64(5) + Le32(7) + data, false},
    };
    for (const Case& c : cases) {
        TMemoryStream stream = StreamOf(c.Bytes);
        TItemBlockHead read;
        EXPECT_EQ(ReadItemBlockHead(stream, 13, read), c.Read) << c.Name;
        if (c.Read) {
            EXPECT_EQ(read.Length, 5) << c.Name;
        }
    }
    // Position 0 lies inside the 13-byte header, so the read fails even though the bytes that
    // follow form a block head.
    TMemoryStream header = StreamOf(HeaderBytes(0) + head + Le64(0) + Le32(0));
    TItemBlockHead read;
    EXPECT_FALSE(ReadItemBlockHead(header, 0, read)) << "an item block never starts inside the header";
}

TEST(ItemBlockHead, WrittenHeadReadsBack)
{
    TMemoryStream stream = StreamOf(HeaderBytes(0));
    stream.Seek(13);
    // Length 3 is matched by the three data bytes written next, which the length check on reading
    // needs.
    ASSERT_TRUE(WriteItemBlockHead(stream, {3, 0xDEADBEEF}));
    stream.Write("abc", 3);
    TItemBlockHead read;
    ASSERT_TRUE(ReadItemBlockHead(stream, 13, read));
    EXPECT_EQ(read.Length, 3);
    EXPECT_EQ(read.Crc, 0xDEADBEEFu);
}

}  // namespace
}  // namespace pyxa
