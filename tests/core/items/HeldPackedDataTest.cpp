/*
 * Tests that the packed data of items still waiting for a save is held in memory while a shared
 * byte budget allows it, and goes to temporary files in the working folder once it does not. Bytes
 * are claimed from the container's TPendingMemory when an item's stream is held, and given back
 * when the item is deleted or saved. The fixture gets Container, Host, Dir and AddFile from
 * TPendingCatalogue. Its helpers read an item's held bytes, count the temporary files in the
 * working folder and unpack an item to disk. The tests cover the budget's arithmetic, held plain
 * and encrypted items, spilling to files past the budget and saving both kinds, and an
 * encrypt/decrypt round trip.
 */
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "items/ItemPipeline.h"
#include "protection/EncryptionRuns.h"
#include "support/ContainerBytes.h"
#include "support/CryptBytes.h"
#include "support/FakeHost.h"
#include "support/PendingItems.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pyxa {
namespace {

namespace fs = std::filesystem;

// Each line carries its own number, so no two lines are the same, yet the text still compresses
// well; Text(100) gives 100 lines.
std::string Text(size_t lines)
{
    std::string text;
    for (size_t line = 0; line < lines; ++line)
        text += "line " + std::to_string(line) + " of a file that waits for the save\n";
    return text;
}

TEST(PendingMemoryBudget, ClaimsUpToTheLimitAndTakesBackWhatIsReleased)
{
    // With a limit of 100, claims of 60 and then 40 reach the limit exactly, so a claim may end
    // precisely at the limit, and after that even a 1-byte claim is refused.
    TPendingMemory budget(100);
    EXPECT_TRUE(budget.TryClaim(60));
    EXPECT_TRUE(budget.TryClaim(40));
    EXPECT_FALSE(budget.TryClaim(1)) << "one byte past the limit";
    EXPECT_EQ(budget.Claimed(), 100);
    budget.Release(40);
    // Releasing 40 makes exactly that much room again.
    EXPECT_TRUE(budget.TryClaim(40));
    EXPECT_FALSE(TPendingMemory(0).TryClaim(1));
    // A zero budget still accepts a zero-byte claim, so the empty stream of an empty file can be
    // held even when no budget is left.
    EXPECT_TRUE(TPendingMemory(0).TryClaim(0)) << "an empty file's data is held";
}

// Mixes gtest's fixture with TPendingCatalogue, which owns the container, fake host, temporary Dir
// and AddFile used below.
class HeldPackedDataTest : public ::testing::Test, protected test::TPendingCatalogue {
protected:
    std::string HeldBytes(const TItemInfo& item) const
    {
        // Requires TmpCmpData to be set; the tests check this before calling.
        const std::vector<uint8_t>& bytes = item.TmpCmpData->Bytes();
        return {bytes.begin(), bytes.end()};
    }

    size_t WorkingFileCount() const
    {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(Container.WorkingFolder.Path()))
            count += entry.is_regular_file() && entry.path().filename() != kLockFileName;
        return count;
    }

    std::string Unpacked(TTreeNode* node)
    {
        const fs::path out = Dir / "out" / node->Item().Name;
        // The parent folder Dir/out is created first so the unpack has somewhere to write.
        fs::create_directories(out.parent_path());
        EXPECT_EQ(UnpackItem(Container, node->Item(), out, false), UnpackResult::Ok);
        return test::ReadFile(out);
    }
};

// Small files wait for the save in memory: no temporary file, the zlib stream of the content
// (encrypted when a password applies), counted against the budget until the item goes.
TEST_F(HeldPackedDataTest, SmallItemsWaitInMemoryAsTheirPackedStream)
{
    const std::string content = Text(100);
    TTreeNode* plain = AddFile(nullptr, "plain.txt", content);
    TTreeNode* secret = AddFile(nullptr, "secret.txt", content, "pw");

    // Both items are held, so the working folder holds no data file.
    EXPECT_EQ(WorkingFileCount(), 0u);
    for (TTreeNode* node : {plain, secret}) {
        const TItemInfo& item = node->Item();
        ASSERT_TRUE(item.TmpCmpData) << item.Name;
        EXPECT_TRUE(item.TmpCmpFile.empty());
        EXPECT_FALSE(item.IsStored());
        // TmpCrcFile is the CRC of the bytes as held, which for the secret item are the encrypted
        // bytes.
        EXPECT_EQ(item.TmpCrcFile, test::ZlibCrc(HeldBytes(item)));
    }
    EXPECT_EQ(test::ZlibDecompress(HeldBytes(plain->Item())), content);
    EXPECT_EQ(test::ZlibDecompress(test::Decrypted(HeldBytes(secret->Item()), "pw")), content);
    // The budget has counted exactly the sizes of the two held streams.
    EXPECT_EQ(Container.PendingMemory->Claimed(), static_cast<int64_t>(plain->Item().TmpCmpData->Bytes().size() +
                                                                       secret->Item().TmpCmpData->Bytes().size()));

    // One answer is enough: only the secret item asks for a password.
    Host.PasswordAnswers = {{true, "pw", false}};
    EXPECT_EQ(Unpacked(plain), content);
    EXPECT_EQ(Unpacked(secret), content);

    Container.Tree.Delete(plain);
    Container.Tree.Delete(secret);
    // Deleting the items gives every held byte back to the budget.
    EXPECT_EQ(Container.PendingMemory->Claimed(), 0);
}

// Past the budget, packed data goes to temporary files as before, and both kinds save alike.
TEST_F(HeldPackedDataTest, PastTheBudgetDataGoesToFilesAndBothKindsAreSaved)
{
    // Budget 3000: f0 holds 2000 random bytes, which barely compress, so it takes about 2000 and
    // leaves under 1000. f1 (also 2000 random bytes) then no longer fits and goes to a file. f2 is
    // 100000 'z' bytes, which compress to a small stream that still fits in what is left.
    Container.PendingMemory = std::make_shared<TPendingMemory>(3000);
    const std::vector<std::string> contents {test::RandomBytes(2000, 1), test::RandomBytes(2000, 2),
                                             std::string(100000, 'z')};
    std::vector<TTreeNode*> nodes;
    for (size_t i = 0; i < contents.size(); ++i)
        nodes.push_back(AddFile(nullptr, "f" + std::to_string(i), contents[i]));
    EXPECT_TRUE(nodes[0]->Item().TmpCmpData);
    EXPECT_FALSE(nodes[1]->Item().TmpCmpData) << "the budget was spent";
    EXPECT_TRUE(fs::exists(nodes[1]->Item().TmpCmpFile));
    EXPECT_TRUE(nodes[2]->Item().TmpCmpData) << "what is left of the budget still serves smaller data";

    const fs::path archive = Dir / "box.pyxa";
    Host.SaveTargets.push_back(archive.string());
    // The save target comes from Host.SaveTargets; the item data is written from memory and from
    // files alike.
    ASSERT_EQ(SaveContainer(Container, true), SaveResult::Ok);
    EXPECT_EQ(Container.PendingMemory->Claimed(), 0) << "saved data is read from the container again";
    EXPECT_EQ(WorkingFileCount(), 0u);
    for (TTreeNode* node : nodes)
        EXPECT_TRUE(node->Item().IsStored()) << node->Item().Name;

    // The saved archive is reopened, and each top-level item, in the order it was added, must
    // unpack to its content.
    ASSERT_EQ(ReadContainer(Container, archive), OpenResult::Ok);
    for (size_t i = 0; i < contents.size(); ++i)
        EXPECT_EQ(Unpacked(Container.Tree.TopLevel(static_cast<int>(i))), contents[i]) << i;
}

// Encrypting and decrypting pending items held in memory works on their data like on a file's,
// and the item's new data replaces the held bytes.
TEST_F(HeldPackedDataTest, EncryptionRoundTripOfAHeldItem)
{
    const std::string content = Text(60);
    TItemInfo& item = AddFile(nullptr, "a.txt", content)->Item();
    // This is the zlib stream as held before encryption, kept to compare against later.
    const std::string zlib = HeldBytes(item);

    ASSERT_EQ(EncryptStoredItem(Container, &item, "pw"), EncryptItemResult::Ok);
    EXPECT_TRUE(item.Encrypted);
    EXPECT_FALSE(item.TmpCmpData);
    // Encryption moves the data to a temporary file and frees the held bytes, so the budget falls
    // back to 0.
    EXPECT_EQ(test::Decrypted(test::ReadFile(item.TmpCmpFile), "pw"), zlib);
    EXPECT_EQ(Container.PendingMemory->Claimed(), 0);

    ASSERT_EQ(DecryptStoredItem(Container, &item, "pw"), DecryptItemResult::Ok);
    EXPECT_EQ(test::ReadFile(item.TmpCmpFile), zlib);
    // Decryption gives back the same zlib stream, and the encrypted file it replaced does not
    // remain.
    EXPECT_EQ(WorkingFileCount(), 1u) << "only the item's own data";
}

}  // namespace
}  // namespace pyxa
