#include "codecs/AesLib.h"
#include "codecs/Compression.h"
#include "format/IndexDocument.h"
#include "support/CryptBytes.h"
#include "support/FileMode.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace pyxa::test {
namespace {

using test::PrintTo;
namespace fs = std::filesystem;

// The writers of the files the item pipeline and the index keep in the working folder: true when
// they wrote dest.
struct TWriterCase {
    const char* Name;
    bool (*Write)(const TempDir& dir, const fs::path& dest);
};

const TWriterCase kWriterCases[] = {
    {"CompressFile",
     [](const TempDir& dir, const fs::path& dest) {
         WriteFile(dir / "plain", "some text");
         return CompressFile(dir / "plain", dest) == CompressFileResult::Ok;
     }},
    {"EncryptFile",
     [](const TempDir& dir, const fs::path& dest) {
         WriteFile(dir / "plain", "some text");
         return EncryptFileWithPassword(dir / "plain", dest, "key") == 0;
     }},
    {"DecryptFile",
     [](const TempDir& dir, const fs::path& dest) {
         WriteFile(dir / "sealed", Encrypted("some text", "key"));
         return DecryptFileWithPassword(dir / "sealed", dest, "key") == 0;
     }},
    {"IndexDocument",
     [](const TempDir&, const fs::path& dest) { return WriteIndexDocument(TCatalogue(), false, dest); }},
};

class ScratchWriter : public ::testing::TestWithParam<TWriterCase> {
protected:
    TempDir Dir;
    TUmask Mask {022};
};

TEST_P(ScratchWriter, CreatesAFileOnlyTheOwnerCanRead)
{
    ASSERT_TRUE(GetParam().Write(Dir, Dir / "out"));
    EXPECT_EQ(PermissionsOf(Dir / "out"), 0600u);
}

// A writer may refuse the name or replace the link, but the link's target stays as it was.
TEST_P(ScratchWriter, NeverWritesThroughALinkInItsPlace)
{
    WriteFile(Dir / "victim", "not yours");
    fs::create_symlink(Dir / "victim", Dir / "out");

    GetParam().Write(Dir, Dir / "out");

    EXPECT_EQ(ReadFile(Dir / "victim"), "not yours");
    EXPECT_EQ(PermissionsOf(Dir / "victim"), 0644u);
}

INSTANTIATE_TEST_SUITE_P(Writers, ScratchWriter, ::testing::ValuesIn(kWriterCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace pyxa::test
