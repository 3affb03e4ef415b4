/*
 * Tests how an encrypted pending item finds its password during an unpack. The stored TmpPass is
 * tried first, then the automatic password, and only then a prompt through the host. A password
 * that works is remembered in TmpPass, while one that fails is cleared from it. The prompt's
 * contents are checked, and so is the automatic box, which makes a password automatic for later
 * items. An unanswered prompt ends with CannotDecrypt and asks the batch to cancel. Each test runs
 * with both pack variants.
 */
#include "core/items/ItemPipelineFixture.h"

namespace pyxa::test {
namespace {

const std::string kPassword = "right password";

// A front end whose prompt returns unanswered without setting the cancel request itself.
class TForgetfulHost : public FakeHost {
public:
    // Records the request and returns a default answer, leaving the cancel request unset.
    TPasswordAnswer AskPassword(const TPasswordRequest& request) override
    {
        PasswordRequests.push_back(request);
        return {};
    }
};

class ItemPassword : public ItemPipelineFixture, public ::testing::WithParamInterface<TVariant> {
protected:
    TItemInfo EncryptedItem(const std::string& name = "secret.txt")
    {
        // 20000 bytes of sample text with seed 21, encrypted with kPassword and packed by the
        // variant under test.
        TItemInfo item = PendingItem(SampleText(20000, 21), kPassword, GetParam());
        item.Name = name;
        return item;
    }

    UnpackResult Unpack(TItemInfo& item, const std::string& to = "restored.txt")
    {
        // The output goes next to Destination() under the name given.
        return UnpackItem(Container, item, Destination().parent_path() / to, false);
    }
};

TEST_P(ItemPassword, AStaleTmpPassFailsWithoutAPromptAndTheNextAttemptAsks)
{
    TItemInfo item = EncryptedItem();
    item.TmpPass = "stale password";

    // The stale password is tried without prompting; when it fails it is cleared, so the next
    // attempt prompts.
    EXPECT_EQ(Unpack(item), UnpackResult::InvalidPassword);
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_EQ(item.TmpPass, "");

    // Answers with the right password and leaves the automatic box unchecked.
    Host.PasswordAnswers.push_back({true, kPassword, false});
    EXPECT_EQ(Unpack(item), UnpackResult::Ok);
    EXPECT_EQ(Host.PasswordRequests.size(), 1u);
    EXPECT_EQ(item.TmpPass, kPassword) << "a password that worked is remembered";
}

TEST_P(ItemPassword, TheAutomaticPasswordIsTriedBeforeAsking)
{
    struct TCase {
        const char* Automatic;
        UnpackResult Expected;
        const char* TmpPassAfter;
    };
    // A right automatic password opens the item and is stored in TmpPass; a wrong one fails and
    // leaves TmpPass empty.
    for (const TCase& c : {TCase {"right password", UnpackResult::Ok, "right password"},
                           TCase {"wrong password", UnpackResult::InvalidPassword, ""}}) {
        SCOPED_TRACE(c.Automatic);
        TItemInfo item = EncryptedItem();
        Container.SetGlobalPassword(c.Automatic);
        EXPECT_EQ(Unpack(item), c.Expected);
        EXPECT_EQ(item.TmpPass, c.TmpPassAfter);
        // A failure does not clear the automatic password itself.
        EXPECT_EQ(Container.GlobalPassword(), c.Automatic);
        EXPECT_TRUE(Host.PasswordRequests.empty()) << "an automatic password is not retried with a prompt";
        // The output is removed so the next case writes to an empty destination.
        fs::remove(Destination());
    }
}

TEST_P(ItemPassword, ThePromptNamesTheItemAndPreselectsTheBoxWhileExtracting)
{
    for (const bool extracting : {true, false}) {
        SCOPED_TRACE(extracting);
        Host.PasswordRequests.clear();
        Host.PasswordAnswers.push_back({true, kPassword, false});
        Container.Extracting = extracting;
        TItemInfo item = EncryptedItem("report \"final\".txt");
        EXPECT_EQ(Unpack(item), UnpackResult::Ok);
        ASSERT_EQ(Host.PasswordRequests.size(), 1u);
        const TPasswordRequest& request = Host.PasswordRequests[0];
        EXPECT_EQ(request.Mode, 2);
        // The name is quoted as it is, and its own quotes are not escaped.
        EXPECT_EQ(request.Label, "The file \"report \"final\".txt\" is encrypted...");
        EXPECT_TRUE(request.ShowAutomatic);
        // The automatic box starts checked only while extracting.
        EXPECT_EQ(request.AutomaticChecked, extracting);
        fs::remove(Destination());
    }
}

TEST_P(ItemPassword, AWrongTypedPasswordIsInvalidPasswordAndNotACancel)
{
    TItemInfo item = EncryptedItem();
    Host.PasswordAnswers.push_back({true, "typo", false});
    EXPECT_EQ(Unpack(item), UnpackResult::InvalidPassword);
    EXPECT_EQ(item.TmpPass, "");
    EXPECT_FALSE(Host.CancelRequested());
    // A wrong password writes no output and does not cancel the batch.
    EXPECT_FALSE(fs::exists(Destination()));
}

TEST_P(ItemPassword, ACancelledPromptCannotDecryptAndRequestsTheCancel)
{
    TForgetfulHost forgetful;
    // A separate container with its own working folder, so that its host is the forgetful one.
    TContainer container(forgetful);
    fs::create_directory(Dir / "other");
    container.WorkingFolder.Create(Dir / "other");
    TItemInfo item = EncryptedItem();

    EXPECT_EQ(UnpackItem(container, item, Destination(), false), UnpackResult::CannotDecrypt);
    EXPECT_EQ(forgetful.PasswordRequests.size(), 1u);
    // The container requests the cancel itself when the prompt comes back unanswered.
    EXPECT_TRUE(forgetful.CancelRequested()) << "a running batch must stop";
    EXPECT_FALSE(fs::exists(Destination()));
    // The item's packed data stays in place, so the item can be tried again.
    EXPECT_TRUE(fs::exists(item.TmpCmpFile));
}

TEST_P(ItemPassword, TheAutomaticBoxMakesThePasswordAutomaticForTheNextItems)
{
    TItemInfo first = EncryptedItem("first.txt");
    TItemInfo second = EncryptedItem("second.txt");
    // The third field checks the automatic box, so the password becomes the global one.
    Host.PasswordAnswers.push_back({true, kPassword, true});

    EXPECT_EQ(Unpack(first, "first.txt"), UnpackResult::Ok);
    EXPECT_EQ(Container.GlobalPassword(), kPassword);
    EXPECT_EQ(Host.LastStatus(), "Automatic password has been assigned.");
    EXPECT_EQ(Unpack(second, "second.txt"), UnpackResult::Ok);
    // The second item opens with the automatic password, without a second prompt.
    EXPECT_EQ(Host.PasswordRequests.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Variants, ItemPassword, ::testing::Values(TVariant::InMemory, TVariant::ViaFiles),
                         [](const auto& testInfo) { return VariantName(testInfo.param); });

}  // namespace
}  // namespace pyxa::test
