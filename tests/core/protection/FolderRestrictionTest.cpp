/*
 * Tests OpenRestrictedFolder and IsRestrictedFolder against a fake host that replays queued
 * answers and records every password prompt, message box and log entry. Each test adds a folder at
 * the root of the container, then checks whether opening succeeds, whether the folder ends
 * expanded, and what the host was asked to show. The parameterised cases cover the automatic
 * password, right, wrong, differently cased and cancelled answers. The plain tests cover folders
 * that need no prompt, reopening an expanded folder, and a file carrying a password.
 */
#include "protection/FolderRestriction.h"

#include "support/FakeHost.h"
#include "support/NamedCase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace pyxa {
namespace {

using test::PrintTo;

class FolderRestrictionTest : public ::testing::Test {
protected:
    // Encrypted is what marks the folder restricted here, and TmpPass holds its password; the node
    // is added at the root because the parent is nullptr.
    TTreeNode* AddFolder(const std::string& name, bool restricted, const std::string& password)
    {
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->IsFolder = true;
        item->Encrypted = restricted;
        item->TmpPass = password;
        return Container.Tree.Add(nullptr, std::move(item));
    }

    test::FakeHost Host;
    // Members are initialised in declaration order, so Host must stay declared before Container,
    // which is built from it.
    TContainer Container {Host};
};

// Opens is both the expected result and the expected expanded state; Asks says whether exactly one
// prompt is expected.
struct OpeningCase {
    std::string Name;
    std::string Automatic;              // the automatic password in force
    std::optional<std::string> Answer;  // typed into the prompt; none: the prompt is cancelled
    bool Opens = false;
    bool Asks = false;
};

class FolderOpeningTest : public FolderRestrictionTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(FolderOpeningTest, OpensOnlyWithTheFolderPassword)
{
    const OpeningCase& c = GetParam();
    TTreeNode* folder = AddFolder("Secret", true, "Pass");
    Container.SetGlobalPassword(c.Automatic);
    // A typed answer that still leaves the folder closed must be reported as invalid; e.g.
    // WrongAnswer has Answer "nope" and Opens false, so wrong is true, while Cancelled has no
    // answer, so wrong is false.
    const bool wrong = c.Answer && !c.Opens;
    // A typed answer is queued as given, a prompt with no answer is queued as cancelled, and when
    // no prompt is expected nothing is queued.
    if (c.Answer)
        Host.PasswordAnswers.push_back({true, *c.Answer, false});
    else if (c.Asks)
        Host.PasswordAnswers.push_back(test::FakeHost::kCancelledPassword);
    // A wrong answer makes the code show an "Invalid password" box, which needs a reply of its
    // own.
    if (wrong)
        Host.BoxAnswers.push_back(mrOK);  // to "Invalid password"

    EXPECT_EQ(OpenRestrictedFolder(Container, *folder), c.Opens);

    EXPECT_EQ(folder->Expanded, c.Opens);
    // ASSERT rather than EXPECT, so the [0] index below is only read when exactly one request was
    // made.
    ASSERT_EQ(Host.PasswordRequests.size(), c.Asks ? 1u : 0u);
    if (c.Asks) {
        // The opening prompt uses mode 2 and hides the automatic password option.
        EXPECT_EQ(Host.PasswordRequests[0].Mode, 2);
        EXPECT_FALSE(Host.PasswordRequests[0].ShowAutomatic);
        EXPECT_EQ(Host.PasswordRequests[0].Label, "The folder \"Secret\" is open protected...");
    }
    // Exactly one log entry and one box are expected on a wrong answer, and none on success or
    // cancel.
    ASSERT_EQ(Host.Log.size(), wrong ? 1u : 0u);
    ASSERT_EQ(Host.Boxes.size(), wrong ? 1u : 0u);
    if (wrong) {
        EXPECT_EQ(Host.Log[0].Text, "Invalid password opening folder");
        EXPECT_EQ(Host.Log[0].FileName, "Secret");
        EXPECT_EQ(Host.Log[0].Icon, liPassword);
        EXPECT_FALSE(Host.Log[0].Popup);
        EXPECT_FALSE(Host.Log[0].ShowLog);
        EXPECT_EQ(Host.Boxes[0].Instruction, "Invalid password");
        EXPECT_EQ(Host.Boxes[0].Content, "");
        EXPECT_EQ(Host.Boxes[0].Icon, 105);
        EXPECT_EQ(Host.Boxes[0].Buttons, mbOK);
    }
    // Cancellation is passed on to the host only when a prompt was shown and no answer was typed,
    // i.e. the Cancelled case.
    EXPECT_EQ(Host.CancelRequested(), c.Asks && !c.Answer);
}

// LetterCaseDiffers shows a case-sensitive match: both "pass" and "PASS" differ from "Pass", so
// the folder stays closed. AutomaticPasswordDiffersThenRightAnswer shows that a mismatching
// automatic password falls back to a prompt.
INSTANTIATE_TEST_SUITE_P(Cases, FolderOpeningTest,
                         ::testing::Values(OpeningCase {"AutomaticPasswordMatches", "Pass", std::nullopt, true, false},
                                           OpeningCase {"RightAnswer", "", "Pass", true, true},
                                           OpeningCase {"AutomaticPasswordDiffersThenRightAnswer", "Other", "Pass",
                                                        true, true},
                                           OpeningCase {"WrongAnswer", "", "nope", false, true},
                                           OpeningCase {"LetterCaseDiffers", "pass", "PASS", false, true},
                                           OpeningCase {"Cancelled", "", std::nullopt, false, true}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

// A restricted folder with an empty password opens without a prompt, yet still counts as
// restricted.
TEST_F(FolderRestrictionTest, OpenFoldersAndFoldersWithoutPasswordNeedNoPrompt)
{
    TTreeNode* plain = AddFolder("Plain", false, "");
    TTreeNode* freeRestricted = AddFolder("Free", true, "");
    EXPECT_TRUE(OpenRestrictedFolder(Container, *plain));
    EXPECT_TRUE(OpenRestrictedFolder(Container, *freeRestricted));
    EXPECT_TRUE(IsRestrictedFolder(*freeRestricted));
    EXPECT_FALSE(IsRestrictedFolder(*plain));
    EXPECT_TRUE(Host.PasswordRequests.empty());
}

// While the folder stays expanded a second call succeeds without asking; collapsing it makes the
// next call prompt again, and a cancel there returns false.
TEST_F(FolderRestrictionTest, AnOpenedFolderAsksAgainOnlyAfterItWasCollapsed)
{
    TTreeNode* folder = AddFolder("Secret", true, "Pass");
    Host.PasswordAnswers.push_back({true, "Pass", false});
    ASSERT_TRUE(OpenRestrictedFolder(Container, *folder));
    EXPECT_TRUE(OpenRestrictedFolder(Container, *folder));
    EXPECT_EQ(Host.PasswordRequests.size(), 1u);

    folder->Expanded = false;
    Host.PasswordAnswers.push_back(test::FakeHost::kCancelledPassword);
    EXPECT_FALSE(OpenRestrictedFolder(Container, *folder));
    EXPECT_EQ(Host.PasswordRequests.size(), 2u);
}

// IsFolder is left at its default, and the test expects such an item to be neither restricted nor
// prompted for, even with Encrypted and a password set.
TEST_F(FolderRestrictionTest, AFileIsNeverRestricted)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = "a.txt";
    item->Encrypted = true;
    item->TmpPass = "Pass";
    TTreeNode* file = Container.Tree.Add(nullptr, std::move(item));
    EXPECT_FALSE(IsRestrictedFolder(*file));
    EXPECT_TRUE(OpenRestrictedFolder(Container, *file));
    EXPECT_TRUE(Host.PasswordRequests.empty());
}

}  // namespace
}  // namespace pyxa
