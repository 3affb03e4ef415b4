/*
 * Checks name masks and catalogue search. TNameMask::Compile turns a pattern with *, ?, [sets],
 * ranges and [!negation] into a mask that matches whole names without regard to case, and it fails
 * on an unclosed bracket. FindItems walks the container's tree below an optional root in tree
 * order and returns the matching nodes, or nothing for an invalid mask; FindResultText sums them
 * up as file and folder counts. Closed restricted folders are opened through the fake host's
 * password prompt, and a cancelled prompt ends the search with what was already found.
 */
#include "EditingFixture.h"
#include "editing/Find.h"

namespace pyxa {
namespace {

using test::PrintTo;

// One mask with the names it must and must not match; Name also names the generated test.
struct MaskCase {
    std::string Name;
    std::string Mask;
    std::vector<std::string> Matching;
    std::vector<std::string> NotMatching;
};

class NameMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(NameMaskTest, MatchesWholeNamesWithoutRegardToCase)
{
    const MaskCase& c = GetParam();
    const std::optional<TNameMask> mask = TNameMask::Compile(c.Mask);
    ASSERT_TRUE(mask);
    for (const std::string& name : c.Matching)
        EXPECT_TRUE(mask->Matches(name)) << name;
    for (const std::string& name : c.NotMatching)
        EXPECT_FALSE(mask->Matches(name)) << name;
}

// In these rows ? takes a two-byte UTF-8 sequence as one character, yet a lone byte that is not
// UTF-8 also counts as one, so two such bytes fail "a?b". Case folding reaches letters beyond
// ASCII, and "[]" is an empty set, so nothing matches it.
INSTANTIATE_TEST_SUITE_P(
    Find, NameMaskTest,
    ::testing::Values(
        MaskCase {"Extension", "*.TXT", {"a.txt", "B.Txt", ".txt", "x.y.txt"}, {"a.txt.bak", "a.tx", "txt"}},
        MaskCase {"NoWildcardIsAWholeName", "a.txt", {"A.TXT", "a.txt"}, {"a.txt.bak", "ba.txt"}},
        MaskCase {"OneCharacter", "?.c", {"a.c", "\xC3\xA9.c"}, {".c", "ab.c"}},
        MaskCase {"Set", "[ab]*", {"apple", "Banana"}, {"cherry", ""}},
        MaskCase {"Range", "file[0-9].log", {"file3.log", "FILE0.LOG"}, {"filea.log", "file10.log"}},
        MaskCase {"NegatedSet", "[!a-c]*", {"delta", "Zed"}, {"alpha", "Charlie"}},
        MaskCase {"StarsAnywhere", "*a*b*", {"ab", "xaxbx", "AB"}, {"ba", "a"}},
        MaskCase {"RunOfStars", "a**b", {"ab", "axxb"}, {"a", "b"}},
        MaskCase {"CaseBeyondAscii", "\xC3\x89T\xC3\x89*", {"\xC3\xA9t\xC3\xA9.txt", "\xC3\x89T\xC3\x89"}, {"ete"}},
        MaskCase {"BytesThatAreNotUtf8",
                  "a?b",
                  {"a\xFF"
                   "b"},
                  {"a\xFF\xFE"
                   "b"}},
        MaskCase {"EmptySetMatchesNothing", "a[]", {}, {"a", "ab"}}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// An opening bracket with no closing one after it makes Compile return no mask.
TEST(NameMask, AnUnclosedBracketIsNoMask)
{
    for (const std::string key : {"[", "a[bc", "*[!"})
        EXPECT_FALSE(TNameMask::Compile(key)) << key;
}

TEST(NameMask, ALongNameAgainstManyStarsStaysQuick)
{
    // Exponential backtracking would take ages here; the greedy matcher answers at once.
    const std::string name(4000, 'a');
    // Eleven stars and a final b, against 4000 a's with no b: the mask cannot match however the
    // stars split the name.
    const std::optional<TNameMask> mask = TNameMask::Compile("*a*a*a*a*a*a*a*a*a*a*b");
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->Matches(name));
}

// Outline paths ending in "/" are folders; the list order is the tree order the results are
// checked against.
const test::TOutline kTree {"a.txt", "Docs/",      "Docs/A.TXT",  "Docs/a.txt.bak",   "Docs/Old/", "Docs/Old/B.Txt",
                            "Safe/", "Safe/s.txt", "Safe/Inner/", "Safe/Inner/t.txt", "Old/"};

class FindItemsTest : public test::EditingTest {
protected:
    std::vector<std::string> Found(const TFindResult& result) const
    {
        std::vector<std::string> paths;
        for (const TTreeNode* node : result.Found)
            paths.push_back(test::OutlinePath(*node));
        return paths;
    }
};

// An empty Root means the whole catalogue; Exact switches to a literal name compared without ASCII
// case; Text is the expected summary.
struct FindCase {
    std::string Name;
    std::string Root;
    std::string Key;
    bool Exact = false;
    std::vector<std::string> Found;
    std::string Text;
};

class FindCaseTest : public FindItemsTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCaseTest, FindsInTreeOrderBelowTheRoot)
{
    const FindCase& c = GetParam();
    Build(kTree);
    const std::optional<TFindResult> result =
        FindItems(Container, c.Root.empty() ? nullptr : At(c.Root), c.Key, c.Exact);
    ASSERT_TRUE(result);
    EXPECT_EQ(Found(*result), c.Found);
    EXPECT_EQ(FindResultText(*result), c.Text);
    // The search must leave the container's Extracting flag cleared.
    EXPECT_FALSE(Container.Extracting);
}

// Exact mode treats * as a plain character, so "*.txt" finds nothing. A root folder is itself a
// candidate, so "old" below Docs/Old/ finds that folder. "*o*" hits only folders here (Docs/,
// Docs/Old/ and Old/), so the summary names folders alone.
INSTANTIATE_TEST_SUITE_P(
    Find, FindCaseTest,
    ::testing::Values(
        FindCase {"MaskInTheWholeCatalogue",
                  "",
                  "*.txt",
                  false,
                  {"a.txt", "Docs/A.TXT", "Docs/Old/B.Txt", "Safe/s.txt", "Safe/Inner/t.txt"},
                  "5 files found."},
        FindCase {"ExactIgnoresAsciiCaseOnly", "", "a.txt", true, {"a.txt", "Docs/A.TXT"}, "2 files found."},
        FindCase {"ExactTakesNoWildcards", "", "*.txt", true, {}, "No matches found."},
        FindCase {"BelowAFolder",
                  "Docs/",
                  "*.t*",
                  false,
                  {"Docs/A.TXT", "Docs/a.txt.bak", "Docs/Old/B.Txt"},
                  "3 files found."},
        FindCase {"TheRootItselfMatches", "Docs/Old/", "old", false, {"Docs/Old/"}, "1 folder found."},
        FindCase {"FilesAndFolders", "", "*o*", false, {"Docs/", "Docs/Old/", "Old/"}, "3 folders found."},
        FindCase {"SetOfFirstLetters",
                  "Docs/",
                  "[ab]*",
                  false,
                  {"Docs/A.TXT", "Docs/a.txt.bak", "Docs/Old/B.Txt"},
                  "3 files found."}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// "x*" finds the folder x/ and the file x1 but not y/; with both kinds found, the counts are
// joined by a comma, each in the singular for one.
TEST_F(FindItemsTest, CountsFilesAndFoldersInOneText)
{
    Build({"x/", "x1", "y/"});
    const std::optional<TFindResult> result = FindItems(Container, nullptr, "x*", false);
    ASSERT_TRUE(result);
    EXPECT_EQ(FindResultText(*result), "1 file found, 1 folder found.");
}

// An unclosed bracket makes FindItems return no result, and the error text quotes the mask.
TEST_F(FindItemsTest, AnInvalidMaskFindsNothingAndSaysWhy)
{
    Build(kTree);
    EXPECT_FALSE(FindItems(Container, nullptr, "[abc", false));
    EXPECT_NE(InvalidMaskText("[abc").find("[abc"), std::string::npos);
    // In exact mode a bracket is just a character.
    EXPECT_TRUE(FindItems(Container, nullptr, "[abc", true));
}

// Automatic is the global password set before the search; when it is empty, one prompt is scripted
// with Answer.
struct RestrictedCase {
    std::string Name;
    std::string Automatic;
    std::optional<std::string> Answer;  // none: the prompt is cancelled
    std::vector<std::string> Found;
    bool Cancelled = false;
};

class FindRestrictedTest : public FindItemsTest, public ::testing::WithParamInterface<RestrictedCase> {};

TEST_P(FindRestrictedTest, AClosedRestrictedFolderIsOpenedOrSkippedWithItsBranch)
{
    const RestrictedCase& c = GetParam();
    // "*s*" matches Docs/, Safe/ and Safe/s.txt; Safe/ is restricted with password pw, so whether
    // the last two are found depends on opening it.
    Build(kTree);
    Restrict("Safe/", "pw");
    Container.SetGlobalPassword(c.Automatic);
    if (c.Automatic.empty()) {
        Host.PasswordAnswers.push_back(c.Answer ? TPasswordAnswer {true, *c.Answer, false}
                                                : test::FakeHost::kCancelledPassword);
        // A wrong answer, here a different letter case, also brings one message box, which is
        // answered OK.
        if (c.Answer && *c.Answer != "pw")
            Host.BoxAnswers.push_back(mrOK);
    }
    const std::optional<TFindResult> result = FindItems(Container, nullptr, "*s*", false);
    ASSERT_TRUE(result);
    EXPECT_EQ(Found(*result), c.Found);
    EXPECT_EQ(result->Cancelled, c.Cancelled);
    // A global password opens the folder with no prompt; otherwise exactly one prompt is made.
    EXPECT_EQ(Host.PasswordRequests.size(), c.Automatic.empty() ? 1u : 0u);
    if (c.Cancelled) {
        EXPECT_EQ(FindResultText(*result), "Operation cancelled.");
    }
}

// On a wrong password Safe/ is left out together with its branch; on cancel, Docs/ comes first in
// tree order and so is kept.
INSTANTIATE_TEST_SUITE_P(
    Find, FindRestrictedTest,
    ::testing::Values(RestrictedCase {"RightPassword", "", "pw", {"Docs/", "Safe/", "Safe/s.txt"}},
                      RestrictedCase {"AutomaticPassword", "pw", std::nullopt, {"Docs/", "Safe/", "Safe/s.txt"}},
                      RestrictedCase {"WrongPasswordSkipsTheBranch", "", "PW", {"Docs/"}},
                      RestrictedCase {"CancelStopsAndKeepsWhatWasFound", "", std::nullopt, {"Docs/"}, true}),
    [](const auto& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa
