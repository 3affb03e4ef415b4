/*
 * Tests encrypting and decrypting packed items, one item at a time and in runs over folders. A
 * fixture builds a catalogue in a temporary working folder with a fake host that records status,
 * log, prompts, message boxes and busy calls. Items are packed as adding does, and optionally
 * saved and reopened so that they live as blocks in the archive. Snapshots of every field a step
 * may touch, packed bytes included, show what each step changed. Parameterised suites cover
 * pending against stored items, run ranges, restricted folders, failure causes, full disks and the
 * user commands with their prompts.
 */
#include "protection/EncryptionRuns.h"

#include "codecs/AesLib.h"
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "items/ItemPipeline.h"
#include "support/ContainerBytes.h"
#include "support/CryptBytes.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/PendingItems.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace pyxa::test {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

// Shared by every case that encrypts or decrypts; a wrong password is always a separate literal,
// and the restricted-folder cases use their own folder password.
const std::string kPassword = "correct horse";

// Compressible content that differs for every name.
std::string ContentOf(const std::string& name)
{
    // Lines are added until the text passes 30000 characters, so every name gives a little over
    // 30000 bytes, which zlib packs well below that size.
    std::string text;
    for (int line = 0; text.size() < 30000; ++line)
        text += name + " line " + std::to_string(line) + ": kept in the packer\n";
    return text;
}

// Everything of an item that encrypting or decrypting may change, with its packed bytes.
struct TItemState {
    bool Encrypted = false;
    std::string TmpPass;
    int64_t Index = 0;
    fs::path TmpCmpFile;
    uint32_t TmpCrcFile = 0;
    uint32_t Crc = 0;
    // Filled by Packed(): from the temporary file when there is one, otherwise from the item's
    // block in the saved archive, so one snapshot catches a changed block or a rewritten temporary
    // file.
    std::string Packed;
    // A defaulted comparison lets one EXPECT_EQ check the whole snapshot, so a step that should
    // change nothing fails on any field it touches.
    bool operator==(const TItemState&) const = default;
};

enum class TDirection { Encrypt, Decrypt };

// Also used to build parameterised test names, so both results must stay valid identifier text.
std::string DirectionName(TDirection direction)
{
    return direction == TDirection::Encrypt ? "Encrypt" : "Decrypt";
}

// Lets gtest print a direction by name in failure messages instead of as a raw enum value.
void PrintTo(TDirection direction, std::ostream* os)
{
    *os << DirectionName(direction);
}

// "encrypted" or "decrypted" in place of the first "*".
std::string Worded(std::string text, TDirection direction)
{
    const size_t at = text.find('*');
    // A text without '*' comes back unchanged, which the odd.txt run case relies on with its empty
    // status.
    if (at != std::string::npos)
        text.replace(at, 1, direction == TDirection::Encrypt ? "encrypted" : "decrypted");
    return text;
}

// Each test gets its own temporary directory, used as the working folder, together with a fake
// host and a container bound to that host.
class EncryptionRunsTest : public ::testing::Test {
protected:
    // The pending items' temporary files are read back and damaged here.
    EncryptionRunsTest()
    {
        Container.WorkingFolder.Create(Dir.Path());
        test::KeepPendingDataInFiles(Container);
    }
    // The limit is lifted with -1 even when a test stopped early on an ASSERT, so that later tests
    // write normally.
    ~EncryptionRunsTest() override { FailFileWritesAfter(-1); }

    fs::path Archive() const { return Dir / "box.pyxa"; }

    // A null parent adds at top level. restricted goes into the folder's Encrypted flag and
    // folderPassword into its TmpPass, which the restricted-folder cases read as an open-protected
    // folder.
    TTreeNode* AddFolder(TTreeNode* parent, const std::string& name, bool restricted = false,
                         const std::string& folderPassword = "")
    {
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->IsFolder = true;
        item->Encrypted = restricted;
        item->TmpPass = folderPassword;
        return Container.Tree.Add(parent, std::move(item));
    }

    // A pending file packed as adding does; with a password it is encrypted, and its TmpPass is
    // forgotten as in a later session.
    TTreeNode* AddFile(TTreeNode* parent, const std::string& name, const std::string& password = "")
    {
        // Sources go under the in subdirectory, which WorkingFileCount never counts because it
        // counts only regular files directly in the working folder.
        const fs::path source = Dir / "in" / name;
        WriteFile(source, ContentOf(name));
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->Size = static_cast<int64_t>(ContentOf(name).size());
        // EXPECT rather than ASSERT, so that the helper can still return a node; a failed pack is
        // reported and the item is added anyway.
        EXPECT_EQ(PackItemInMemory(Container, source, password, item.get()), PackResult::Ok);
        // Index -1 gives the item no block in the archive, so it stays pending until a save.
        item->Index = -1;
        // Afterwards, decrypting or extracting must be given the password by the caller, by a
        // prompt or by the automatic password.
        item->TmpPass.clear();
        return Container.Tree.Add(parent, std::move(item));
    }

    void SaveAndReopen()
    {
        // Only the first save has no file name and takes its target from the host's queue; later
        // saves reuse the name.
        if (Container.FileName().empty())
            Host.SaveTargets.push_back(Archive().string());
        ASSERT_EQ(SaveContainer(Container, false), SaveResult::Ok);
        // Reading back turns every pending item into a stored one, so items must be looked up
        // again by name afterwards.
        ASSERT_EQ(ReadContainer(Container, Archive()), OpenResult::Ok);
        // A fresh host drops the prompts, status and log from saving, so assertions see only what
        // follows.
        Host = FakeHost();
    }

    // Linear search by shown text that returns the first match; names are unique in each test's
    // tree, and a missing name throws instead of returning null.
    TTreeNode* Node(const std::string& name) const
    {
        for (TTreeNode* node : Container.Tree.Nodes()) {
            if (node->Text() == name)
                return node;
        }
        throw std::runtime_error("no node " + name);
    }
    TItemInfo& Item(const std::string& name) const { return Node(name)->Item(); }

    std::string Packed(const TItemInfo& item) const
    {
        // An item with a temporary file is read from it even if it also has a block, as a stored
        // item has after it is encrypted or edited.
        if (!item.TmpCmpFile.empty())
            return ReadFile(item.TmpCmpFile);
        return ReadItemBlock(ReadFile(Archive()), item.Index).Packed;
    }

    TItemState State(const TItemInfo& item) const
    {
        return {item.Encrypted, item.TmpPass, item.Index, item.TmpCmpFile, item.TmpCrcFile, item.Crc, Packed(item)};
    }

    // The item's content as extraction delivers it, or empty when it cannot.
    std::string Extracted(TItemInfo& item)
    {
        // Every extraction writes to a new numbered file under out, so a failed extraction cannot
        // leave an earlier result to be read.
        const fs::path dest = Dir / "out" / std::to_string(++Extractions);
        fs::create_directories(dest.parent_path());
        // Any failure, a cancelled or wrong password prompt included, yields an empty string that
        // the tests compare with the expected content.
        if (UnpackItem(Container, item, dest, false) != UnpackResult::Ok)
            return {};
        return ReadFile(dest);
    }

    size_t WorkingFileCount() const
    {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(Container.WorkingFolder.Path()))
            count += entry.is_regular_file() && entry.path().filename() != kLockFileName ? 1 : 0;
        return count;
    }

    // Log entries that report a problem (they bring the log up).
    std::vector<LoggedEntry> Problems() const
    {
        std::vector<LoggedEntry> problems;
        for (const LoggedEntry& entry : Host.Log) {
            if (entry.ShowLog)
                problems.push_back(entry);
        }
        return problems;
    }

    // An empty opener leaves the folder check to the run itself, as the restricted-folder cases
    // show.
    TCryptRunTotals Run(TDirection direction, TTreeNode* start, const std::string& password,
                        const TFolderOpener& openFolder = {})
    {
        return direction == TDirection::Encrypt ? EncryptItems(Container, start, password, openFolder)
                                                : DecryptItems(Container, start, password, openFolder);
    }

    TempDir Dir;
    FakeHost Host;
    // Built from Host, so Host must be declared above it; members are initialised in declaration
    // order.
    TContainer Container {Host};
    // Counter that gives each extraction its own output name.
    int Extractions = 0;
};

// All five fields are checked, so an entry with the right text but the wrong icon, popup or log
// flag still fails.
void ExpectEntry(const LoggedEntry& entry, const std::string& text, const std::string& fileName, int icon, bool popup,
                 bool showLog)
{
    EXPECT_EQ(entry.Text, text);
    EXPECT_EQ(entry.FileName, fileName);
    EXPECT_EQ(entry.Icon, icon);
    EXPECT_EQ(entry.Popup, popup);
    EXPECT_EQ(entry.ShowLog, showLog);
}

// ---- one item, pending or stored ----

enum class TPlace { Pending, Stored };

void PrintTo(TPlace place, std::ostream* os)
{
    *os << (place == TPlace::Pending ? "Pending" : "Stored");
}

class EncryptionOfOneItem : public EncryptionRunsTest, public ::testing::WithParamInterface<TPlace> {
protected:
    // For Stored the file is saved and reopened, so the same test body covers a temporary file and
    // an archive block; the item is looked up by name after reopening.
    TItemInfo& PlacedFile(const std::string& name, const std::string& password = "")
    {
        AddFile(nullptr, name, password);
        if (GetParam() == TPlace::Stored)
            SaveAndReopen();
        return Item(name);
    }
};

TEST_P(EncryptionOfOneItem, EncryptingWrapsTheZlibStreamAndDecryptingGivesItBackByteForByte)
{
    TItemInfo& item = PlacedFile("notes.txt");
    const TItemState before = State(item);
    // Confirms that the packed bytes are a plain zlib stream of the content before anything is
    // changed.
    ASSERT_EQ(ZlibDecompress(before.Packed), ContentOf("notes.txt"));

    ASSERT_EQ(EncryptStoredItem(Container, &item, kPassword), EncryptItemResult::Ok);
    EXPECT_TRUE(item.Encrypted);
    EXPECT_EQ(item.TmpPass, kPassword);
    // Crc belongs to the content, so wrapping the stream must not change it; TmpCrcFile instead
    // follows the new bytes on disk.
    EXPECT_EQ(item.Crc, before.Crc);
    EXPECT_EQ(item.Index, before.Index) << "a stored item becomes replaced, a pending one stays pending";
    const std::string encrypted = ReadFile(item.TmpCmpFile);
    EXPECT_EQ(item.TmpCrcFile, ZlibCrc(encrypted));
    EXPECT_EQ(Decrypted(encrypted, kPassword), before.Packed) << "the zlib stream is wrapped as it is";
    EXPECT_EQ(WorkingFileCount(), 1u) << "the block copy or the former temporary file is gone";

    // With TmpPass cleared, extraction cannot reuse the remembered password and must prompt
    // exactly once, answered from the queue.
    item.TmpPass.clear();
    Host.PasswordAnswers.push_back({true, kPassword, false});
    EXPECT_EQ(Extracted(item), ContentOf("notes.txt"));
    EXPECT_EQ(Host.PasswordRequests.size(), 1u);

    ASSERT_EQ(DecryptStoredItem(Container, &item, kPassword), DecryptItemResult::Ok);
    EXPECT_FALSE(item.Encrypted);
    EXPECT_EQ(item.TmpPass, "");
    EXPECT_EQ(item.Crc, before.Crc);
    EXPECT_EQ(item.Index, before.Index);
    // Decryption writes a new temporary file holding the identical zlib stream that packing made,
    // not a repacked one.
    EXPECT_EQ(ReadFile(item.TmpCmpFile), before.Packed) << "the same zlib stream comes back";
    EXPECT_EQ(item.TmpCrcFile, ZlibCrc(before.Packed));
    EXPECT_EQ(WorkingFileCount(), 1u);
    EXPECT_EQ(Extracted(item), ContentOf("notes.txt"));
    EXPECT_EQ(Host.PasswordRequests.size(), 1u) << "a decrypted item needs no password";
    EXPECT_TRUE(Problems().empty());
}

TEST_P(EncryptionOfOneItem, AWrongPasswordChangesNothingAndIsLogged)
{
    TItemInfo& item = PlacedFile("secret.txt", kPassword);
    const TItemState before = State(item);
    const size_t workingFiles = WorkingFileCount();

    // Processed counts the attempt, while Done stays 0, because the password check fails before
    // anything is written.
    const TCryptRunTotals totals = DecryptItems(Container, Node("secret.txt"), "wrong password");

    EXPECT_EQ(totals.Processed, 1);
    EXPECT_EQ(totals.Done, 0);
    // The whole snapshot is compared, so TmpPass, the temporary file and the packed bytes must all
    // be as before.
    EXPECT_EQ(State(item), before);
    EXPECT_EQ(WorkingFileCount(), workingFiles);
    ASSERT_EQ(Problems().size(), 1u);
    ExpectEntry(Problems()[0], "Invalid password", "secret.txt", liPassword, false, true);
    // A run that changes no file leaves the status empty, as the odd.txt run case also expects.
    EXPECT_EQ(Host.LastStatus(), "");
    EXPECT_FALSE(Host.Logged("Operation completed"));
}

TEST_P(EncryptionOfOneItem, APasswordThatOpenedTheItemBeforeWinsOverTheOneGiven)
{
    struct TCase {
        const char* TmpPass;
        const char* Given;
        DecryptItemResult Expected;
    };
    // First case: a remembered correct TmpPass is used and the wrong given password is ignored.
    // Second case: a stale TmpPass is tried and fails, the right given password is not tried in
    // the same call, and TmpPass is cleared so that a second call succeeds.
    for (const TCase& c : {TCase {"correct horse", "typed wrongly", DecryptItemResult::Ok},
                           TCase {"stale password", "correct horse", DecryptItemResult::InvalidPassword}}) {
        SCOPED_TRACE(c.TmpPass);
        // Each case starts from a closed catalogue, so the item is packed afresh and the state of
        // the previous case cannot carry over.
        Container.CloseCatalogue(true);
        TItemInfo& item = PlacedFile("secret.txt", kPassword);
        item.TmpPass = c.TmpPass;
        TItemState expected = State(item);
        expected.TmpPass.clear();  // a password that failed is forgotten

        EXPECT_EQ(DecryptStoredItem(Container, &item, c.Given), c.Expected);
        if (c.Expected == DecryptItemResult::Ok) {
            EXPECT_FALSE(item.Encrypted);
        } else {
            EXPECT_EQ(State(item), expected);
            EXPECT_EQ(DecryptStoredItem(Container, &item, c.Given), DecryptItemResult::Ok) << "asked again, it works";
        }
        EXPECT_EQ(Extracted(item), ContentOf("secret.txt"));
    }
}

// Gives the instances the suffixes Pending and Stored in test names.
INSTANTIATE_TEST_SUITE_P(Places, EncryptionOfOneItem, ::testing::Values(TPlace::Pending, TPlace::Stored),
                         [](const auto& testInfo) { return testInfo.param == TPlace::Pending ? "Pending" : "Stored"; });

TEST_F(EncryptionRunsTest, AReplacedItemIsEncryptedFromItsNewestData)
{
    AddFile(nullptr, "draft.txt");
    SaveAndReopen();
    TItemInfo& item = Item("draft.txt");
    // Taken back after editing: the new data waits in a temporary file beside the old block.
    WriteFile(Dir / "in" / "edited.txt", "the edited text");
    // Packing onto the existing stored item gives it a temporary file while its old block stays in
    // the archive.
    ASSERT_EQ(PackItemInMemory(Container, Dir / "in" / "edited.txt", "", &item), PackResult::Ok);
    const fs::path edited = item.TmpCmpFile;

    ASSERT_EQ(EncryptStoredItem(Container, &item, kPassword), EncryptItemResult::Ok);
    // The edited temporary file is used up and removed; the encrypted data goes into a new file,
    // and extraction proves that the edited text was the source.
    EXPECT_FALSE(fs::exists(edited));
    EXPECT_EQ(Extracted(item), "the edited text");
}

TEST_F(EncryptionRunsTest, ASavedEncryptionNeedsThePasswordAfterReopeningAndASavedDecryptionDoesNot)
{
    AddFile(nullptr, "a.txt");
    AddFile(AddFolder(nullptr, "Docs"), "b.txt");
    SaveAndReopen();
    // The unencrypted zlib block of a.txt as stored, kept so that the stream after encrypting and
    // after decrypting can be compared with it.
    const std::string zlibA = Packed(Item("a.txt"));

    // A null start covers the whole tree, so b.txt inside Docs is taken as well, which gives 2.
    EXPECT_EQ(EncryptItems(Container, nullptr, kPassword).Done, 2);
    SaveAndReopen();
    for (const char* name : {"a.txt", "b.txt"}) {
        EXPECT_TRUE(Item(name).Encrypted) << name;
        // After the save the encrypted data sits in archive blocks, not in temporary files.
        EXPECT_TRUE(Item(name).IsStored()) << name;
    }
    EXPECT_EQ(Decrypted(Packed(Item("a.txt")), kPassword), zlibA);

    struct TAttempt {
        bool Answered;
        const char* Password;
        const char* Content;
    };
    const std::string content = ContentOf("a.txt");
    // Each attempt queues one answer. A cancelled prompt and a wrong password both give empty
    // content, and only the right password extracts.
    for (const TAttempt& attempt : {TAttempt {false, "", ""}, TAttempt {true, "wrong password", ""},
                                    TAttempt {true, "correct horse", content.c_str()}}) {
        SCOPED_TRACE(attempt.Password);
        Host.PasswordAnswers.push_back({attempt.Answered, attempt.Password, false});
        EXPECT_EQ(Extracted(Item("a.txt")), attempt.Content);
    }

    EXPECT_EQ(DecryptItems(Container, nullptr, kPassword).Done, 2);
    SaveAndReopen();
    EXPECT_FALSE(Item("a.txt").Encrypted);
    EXPECT_EQ(Packed(Item("a.txt")), zlibA);
    EXPECT_EQ(Extracted(Item("b.txt")), ContentOf("b.txt"));
    // SaveAndReopen reset the host, so this covers only the extraction after decrypting, which
    // must not prompt.
    EXPECT_TRUE(Host.PasswordRequests.empty());
}

// ---- runs over folders ----

struct TRunCase {
    const char* Start;  // empty: nothing selected
    const char* Status;
    int32_t Processed;
    int32_t Done;
    // Processed counts every file in range, the one already in the target state included, while
    // Done leaves that one out.
    std::vector<std::string> Working;  // files in the order the run takes them
};

void PrintTo(const TRunCase& c, std::ostream* os)
{
    *os << "start \"" << c.Start << "\"";
}

// Docs/one.txt, Docs/Sub/two.txt, Docs/three.txt, Docs/odd.txt, Empty/, top.txt. The odd file is
// already in the state the run makes; all others are in the other state.
class EncryptionFolderRun : public EncryptionRunsTest,
                            public ::testing::WithParamInterface<std::tuple<TDirection, TRunCase>> {
protected:
    TDirection Direction() const { return std::get<0>(GetParam()); }
    const TRunCase& Case() const { return std::get<1>(GetParam()); }

    void MakeTree()
    {
        // For Encrypt the targets are packed plain and odd.txt is encrypted; for Decrypt it is the
        // reverse, so each run has exactly one file it need not change.
        const std::string targets = Direction() == TDirection::Encrypt ? "" : kPassword;
        const std::string odd = Direction() == TDirection::Encrypt ? kPassword : "";
        TTreeNode* docs = AddFolder(nullptr, "Docs");
        AddFile(docs, "one.txt", targets);
        AddFile(AddFolder(docs, "Sub"), "two.txt", targets);
        AddFile(docs, "three.txt", targets);
        AddFile(docs, "odd.txt", odd);
        AddFolder(nullptr, "Empty");
        AddFile(nullptr, "top.txt", targets);
    }
};

TEST_P(EncryptionFolderRun, ChangesEveryFileBelowTheStartAndReportsTheCounts)
{
    MakeTree();
    // An empty Start means nothing selected, and the run then takes the whole tree.
    TTreeNode* start = *Case().Start ? Node(Case().Start) : nullptr;
    std::vector<TTreeNode*> range = start ? SubtreeNodes(start) : Container.Tree.Nodes();
    const bool encrypting = Direction() == TDirection::Encrypt;

    const TCryptRunTotals totals = Run(Direction(), start, kPassword);

    Container.SetGlobalPassword(kPassword);  // for extracting the files the run did not take

    EXPECT_EQ(totals.Processed, Case().Processed);
    EXPECT_EQ(totals.Done, Case().Done);
    EXPECT_FALSE(totals.Cancelled);
    EXPECT_EQ(Host.LastStatus(), Worded(Case().Status, Direction()));
    for (TTreeNode* node : Container.Tree.Nodes()) {
        if (node->IsFolder())
            continue;
        const bool inRange = std::find(range.begin(), range.end(), node) != range.end();
        const bool wasTarget = node->Text() != "odd.txt";
        // Files in range and odd.txt end in the run's target state, and targets outside the range
        // keep the opposite state; for example, encrypting from Docs leaves top.txt plain.
        EXPECT_EQ(node->Item().Encrypted, inRange || !wasTarget ? encrypting : !encrypting) << node->Text();
        // Every file, changed or not, must still extract to its content with the automatic
        // password set above.
        EXPECT_EQ(Extracted(node->Item()), ContentOf(node->Text())) << node->Text();
    }
    std::vector<std::string> working;
    const std::string prefix = encrypting ? "Encrypting \"" : "Decrypting \"";
    for (const std::string& status : Host.Status) {
        // Only per-file working statuses are kept, by a prefix match at position 0, so their order
        // can be checked against the order the case lists.
        if (status.rfind(prefix, 0) == 0)
            working.push_back(status);
    }
    std::vector<std::string> expectedWorking;
    for (const std::string& name : Case().Working)
        expectedWorking.push_back(prefix + name + "\", please wait...");
    EXPECT_EQ(working, expectedWorking);

    ASSERT_FALSE(Host.Log.empty());
    // The first log entry names the start, or "All files" when nothing is selected, and is
    // informational with neither popup nor log display.
    ExpectEntry(Host.Log.front(), encrypting ? "Encrypting file/s" : "Decrypting file/s",
                *Case().Start ? Case().Start : "All files", liInformation, false, false);
    // The completion entry is logged only when at least one file was done.
    EXPECT_EQ(Host.Logged("Operation completed"), Case().Done >= 1);
    EXPECT_TRUE(Problems().empty()) << "a file already in that state is not a failure";
    EXPECT_TRUE(Container.ModifiedInd && Container.ModifiedDat) << "marked even when nothing changed";
    // Exactly two busy calls, the first with both flags true and the second with both false, even
    // for the empty folder.
    EXPECT_EQ(Host.BusyCalls, (std::vector<std::pair<bool, bool>> {{true, true}, {false, false}}));
}

// Docs holds four files, odd.txt among them, so Processed 4, Done 3 and "3 of 4 files successfully
// *."; the whole tree adds top.txt for 4 of 5. One file done reports "File *.", Empty still
// reports 0 of 0, and odd.txt alone changes nothing and leaves the status empty.
const TRunCase kRunCases[] = {
    {"Docs", "3 of 4 files successfully *.", 4, 3, {"one.txt", "two.txt", "three.txt", "odd.txt"}},
    {"", "4 of 5 files successfully *.", 5, 4, {"one.txt", "two.txt", "three.txt", "odd.txt", "top.txt"}},
    {"Empty", "0 of 0 files successfully *.", 0, 0, {}},
    {"Sub", "File *.", 1, 1, {"two.txt"}},
    {"odd.txt", "", 1, 0, {"odd.txt"}},
};

INSTANTIATE_TEST_SUITE_P(Runs, EncryptionFolderRun,
                         ::testing::Combine(::testing::Values(TDirection::Encrypt, TDirection::Decrypt),
                                            ::testing::ValuesIn(kRunCases)),
                         [](const auto& testInfo) {
                             std::string start = std::get<1>(testInfo.param).Start;
                             // The name is cut at its first dot, so "odd.txt" gives Decrypt_odd
                             // and an empty start gives the suffix All.
                             start = start.empty() ? "All" : start.substr(0, start.find('.'));
                             return DirectionName(std::get<0>(testInfo.param)) + "_" + start;
                         });

TEST_F(EncryptionRunsTest, ACancelStopsTheRunBeforeTheNextFileAndKeepsWhatWasDone)
{
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        AddFile(nullptr, name);
    Host.CancelAfterLoops = 2;  // the user clicks while the second file is under way

    const TCryptRunTotals totals = EncryptItems(Container, nullptr, kPassword);

    EXPECT_TRUE(totals.Cancelled);
    // The check comes before the next file, so the second file, already under way when cancel is
    // seen, is finished and kept, while the third is never taken.
    EXPECT_EQ(totals.Processed, 2);
    EXPECT_TRUE(Item("1.txt").Encrypted);
    EXPECT_TRUE(Item("2.txt").Encrypted);
    EXPECT_FALSE(Item("3.txt").Encrypted);
    EXPECT_EQ(Host.LastStatus(), "Operation cancelled.");
    // The cancel is logged last, as a warning shown in the log without a popup.
    ExpectEntry(Host.Log.back(), "Operation cancelled.", "", liWarning, false, true);
    EXPECT_FALSE(Host.Logged("Operation completed"));
}

// ---- restricted folders ----

struct TRestrictedCase {
    const char* Name = "";
    TDirection Direction = TDirection::Encrypt;
    const char* FolderPassword = "";
    // Each answer is consumed by one prompt, in order; cases without answers expect no prompt.
    std::vector<TPasswordAnswer> Answers {};  // to the restriction check's prompts
    std::vector<int> BoxAnswers {};           // to the "Invalid password" box
    // Set as the container's automatic password; empty in most cases.
    std::string Automatic {};
    // Marks Private as already expanded before the run.
    bool Expanded = false;
    std::function<bool()> Opener {};  // a front end's opener; null: the run checks by itself
    // Expected in the fixed order hidden.txt, deep.txt, open.txt, which is the order the test
    // collects them in.
    std::vector<std::string> Changed {};
    size_t Prompts = 0;
    bool Skipped = false;
    bool Cancelled = false;
};

class EncryptionRestrictedFolder : public EncryptionRunsTest, public ::testing::WithParamInterface<TRestrictedCase> {};

// Private (restricted) holds hidden.txt and Inner/deep.txt; open.txt follows it.
TEST_P(EncryptionRestrictedFolder, AFolderThatStaysClosedIsSkippedWithEverythingBelowIt)
{
    const TRestrictedCase& c = GetParam();
    const std::string packedWith = c.Direction == TDirection::Encrypt ? "" : kPassword;
    // Private is restricted, with the case's folder password; its children are packed in the state
    // opposite to the run.
    TTreeNode* privateFolder = AddFolder(nullptr, "Private", true, c.FolderPassword);
    privateFolder->Expanded = c.Expanded;
    AddFile(privateFolder, "hidden.txt", packedWith);
    AddFile(AddFolder(privateFolder, "Inner"), "deep.txt", packedWith);
    AddFile(nullptr, "open.txt", packedWith);
    Host.PasswordAnswers.assign(c.Answers.begin(), c.Answers.end());
    Host.BoxAnswers.assign(c.BoxAnswers.begin(), c.BoxAnswers.end());
    Container.SetGlobalPassword(c.Automatic);
    std::vector<std::string> asked;
    TFolderOpener opener;
    if (c.Opener) {
        // The wrapper records which folders the run asks about, then returns the case's answer;
        // without a case opener the run gets an empty one.
        opener = [&](TTreeNode& folder) {
            asked.push_back(folder.Text());
            return c.Opener();
        };
    }

    const TCryptRunTotals totals = Run(c.Direction, nullptr, kPassword, opener);

    std::vector<std::string> changed;
    for (const char* name : {"hidden.txt", "deep.txt", "open.txt"}) {
        // A file counts as changed when its Encrypted flag now matches the run's target.
        if (Item(name).Encrypted == (c.Direction == TDirection::Encrypt))
            changed.push_back(name);
    }
    EXPECT_EQ(changed, c.Changed);
    // Done must equal the changed count, so files in a skipped folder are neither done nor counted
    // as done.
    EXPECT_EQ(totals.Done, static_cast<int32_t>(c.Changed.size()));
    EXPECT_EQ(totals.Cancelled, c.Cancelled);
    EXPECT_EQ(Host.PasswordRequests.size(), c.Prompts);
    for (const TPasswordRequest& request : Host.PasswordRequests)
        EXPECT_EQ(request.Label, "The folder \"Private\" is open protected...");
    if (c.Skipped) {
        ASSERT_FALSE(Problems().empty());
        // A skipped folder raises a warning that pops up and shows the log, naming the folder
        // rather than a file.
        ExpectEntry(Problems()[0], Worded("This folder has not been *", c.Direction), "Private", liWarning, true, true);
    } else {
        EXPECT_TRUE(Problems().empty());
    }
    // The opener is asked once, for Private only; Inner below it is not asked separately.
    EXPECT_EQ(asked, (c.Opener ? std::vector<std::string> {"Private"} : std::vector<std::string> {}));
}

const std::vector<std::string> kAllThree {"hidden.txt", "deep.txt", "open.txt"};

// WrongPassword differs from the folder password only in letter case and is refused; after the
// Invalid password box is answered, Private is skipped and open.txt still changes. A cancelled
// prompt cancels the whole run, so even open.txt stays. A matching automatic password, an expanded
// folder or a folder without a password opens with no prompt. A front-end opener replaces the
// run's own check, and its refusal skips the folder with no prompt.
const TRestrictedCase kRestrictedCases[] = {
    {.Name = "RightPassword",
     .Direction = TDirection::Encrypt,
     .FolderPassword = "folder pw",
     .Answers = {{true, "folder pw", false}},
     .Changed = kAllThree,
     .Prompts = 1},
    {.Name = "WrongPassword",
     .Direction = TDirection::Decrypt,
     .FolderPassword = "folder pw",
     .Answers = {{true, "Folder pw", false}},
     .BoxAnswers = {mrOK},
     .Changed = {"open.txt"},
     .Prompts = 1,
     .Skipped = true},
    {.Name = "PromptCancelled",
     .Direction = TDirection::Encrypt,
     .FolderPassword = "folder pw",
     .Answers = {{false, "", false}},
     .Changed = {},
     .Prompts = 1,
     .Skipped = true,
     .Cancelled = true},
    {.Name = "AutomaticPassword",
     .Direction = TDirection::Encrypt,
     .FolderPassword = "folder pw",
     .Automatic = "folder pw",
     .Changed = kAllThree},
    {.Name = "AlreadyExpanded",
     .Direction = TDirection::Decrypt,
     .FolderPassword = "folder pw",
     .Expanded = true,
     .Changed = kAllThree},
    {.Name = "NoFolderPassword", .Direction = TDirection::Decrypt, .FolderPassword = "", .Changed = kAllThree},
    {.Name = "FrontEndOpens",
     .Direction = TDirection::Encrypt,
     .FolderPassword = "folder pw",
     .Opener = [] { return true; },
     .Changed = kAllThree},
    {.Name = "FrontEndRefuses",
     .Direction = TDirection::Decrypt,
     .FolderPassword = "folder pw",
     .Opener = [] { return false; },
     .Changed = {"open.txt"},
     .Skipped = true},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncryptionRestrictedFolder, ::testing::ValuesIn(kRestrictedCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- failures leave the item as it was ----

struct TFailureCase {
    const char* Name;
    TPlace Place;
    // Runs after the item is placed and before the snapshot, so the snapshot records the damaged
    // state that the run must leave alone.
    std::function<void(const fs::path& archive, TItemInfo& item)> Damage;
    const char* Message;
};

class EncryptionFailure : public EncryptionRunsTest,
                          public ::testing::WithParamInterface<std::tuple<TDirection, TFailureCase>> {};

TEST_P(EncryptionFailure, IsLoggedAndLeftAsItWas)
{
    const auto& [direction, c] = GetParam();
    const std::string packedWith = direction == TDirection::Encrypt ? "" : kPassword;
    AddFile(nullptr, "victim.txt", packedWith);
    if (c.Place == TPlace::Stored)
        SaveAndReopen();
    // Added after any reopen, so other.txt is always pending and undamaged, and its success shows
    // that the run continues past the failure.
    AddFile(nullptr, "other.txt", packedWith);
    TItemInfo& item = Item("victim.txt");
    c.Damage(Archive(), item);
    const TItemState before = State(item);
    const size_t workingFiles = WorkingFileCount();

    const TCryptRunTotals totals = Run(direction, nullptr, kPassword);

    EXPECT_EQ(totals.Processed, 2);
    EXPECT_EQ(totals.Done, 1) << "the run goes on after a failed file";
    // The whole snapshot, packed bytes included, must match the damaged state taken before the
    // run.
    EXPECT_EQ(State(item), before);
    EXPECT_EQ(WorkingFileCount(), workingFiles) << "no scratch file is left";
    ASSERT_EQ(Problems().size(), 1u);
    ExpectEntry(Problems()[0], c.Message, "victim.txt", liError, false, true);
}

void CorruptByteAt(const fs::path& archive, int64_t offset)
{
    std::string bytes = ReadFile(archive);
    // XOR with a nonzero mask always changes the byte, and the whole archive is written back.
    bytes[static_cast<size_t>(offset)] = static_cast<char>(bytes[static_cast<size_t>(offset)] ^ 0x5A);
    WriteFile(archive, bytes);
}

// ContainerGone deletes the archive under a stored item. PackedDataDamaged changes one byte at an
// offset past the block start that the test expects to be reported as a CRC error.
// BlockSignatureDamaged changes the byte right after the block start. TemporaryFileGone deletes a
// pending item's data file.
const TFailureCase kFailureCases[] = {
    {"ContainerGone", TPlace::Stored, [](const fs::path& archive, TItemInfo&) { fs::remove(archive); },
     "Pyxa file not found"},
    {"PackedDataDamaged", TPlace::Stored,
     [](const fs::path& archive, TItemInfo& item) { CorruptByteAt(archive, item.Index + 17 + 40); },
     "CRC error (in compressed file)"},
    {"BlockSignatureDamaged", TPlace::Stored,
     [](const fs::path& archive, TItemInfo& item) { CorruptByteAt(archive, item.Index + 1); }, "File signature error"},
    {"TemporaryFileGone", TPlace::Pending, [](const fs::path&, TItemInfo& item) { fs::remove(item.TmpCmpFile); },
     "Temporary file not found"},
};

INSTANTIATE_TEST_SUITE_P(Causes, EncryptionFailure,
                         ::testing::Combine(::testing::Values(TDirection::Encrypt, TDirection::Decrypt),
                                            ::testing::ValuesIn(kFailureCases)),
                         [](const auto& testInfo) {
                             return DirectionName(std::get<0>(testInfo.param)) + "_" + std::get<1>(testInfo.param).Name;
                         });

class EncryptionDiskFull : public EncryptionRunsTest,
                           public ::testing::WithParamInterface<std::tuple<TDirection, TPlace>> {};

TEST_P(EncryptionDiskFull, WhileWritingTheNewDataLeavesTheItemAndNoScratchFile)
{
    const auto [direction, place] = GetParam();
    const bool encrypting = direction == TDirection::Encrypt;
    AddFile(nullptr, "big.txt", encrypting ? "" : kPassword);
    if (place == TPlace::Stored)
        SaveAndReopen();
    TItemInfo& item = Item("big.txt");
    const TItemState before = State(item);
    const size_t workingFiles = WorkingFileCount();
    // A stored item's block copy still fits; the disk fills halfway through the new packed data,
    // which the wrapper's 20 bytes (salt, verifier, authentication code) make longer or shorter.
    const auto packedSize = static_cast<int64_t>(before.Packed.size());
    // The size of the new packed data: the wrapper adds 20 bytes when encrypting and drops them
    // when decrypting.
    const int64_t newSize = encrypting ? packedSize + 20 : packedSize - 20;

    // For a stored item the block copy of packedSize bytes is written first, so the limit is that
    // copy plus half the new data; with packedSize 1000, encrypting gives 1000 + 1020 / 2 = 1510
    // bytes. A pending item has no copy and fails after newSize / 2.
    FailFileWritesAfter((place == TPlace::Stored ? packedSize : 0) + newSize / 2);
    const TCryptRunTotals totals = Run(direction, nullptr, kPassword);
    // Lifted before the checks, so that the extraction below can write its output.
    FailFileWritesAfter(-1);

    EXPECT_EQ(totals.Done, 0);
    // Only the encrypted flag, the temporary file path and the packed bytes are required to be
    // unchanged.
    EXPECT_EQ(State(item).Encrypted, before.Encrypted);
    EXPECT_EQ(State(item).TmpCmpFile, before.TmpCmpFile);
    EXPECT_EQ(State(item).Packed, before.Packed);
    EXPECT_EQ(WorkingFileCount(), workingFiles);
    EXPECT_EQ(Problems().size(), 1u);
    // Only the encrypting message is pinned down; for decrypting, just the single problem entry is
    // checked.
    if (encrypting) {
        ExpectEntry(Problems().at(0), "Error encrypting file", "big.txt", liPassword, false, true);
    }
    // Queued for the case where the item is still encrypted; extraction must still give the full
    // content.
    Host.PasswordAnswers.push_back({true, kPassword, false});
    EXPECT_EQ(Extracted(item), ContentOf("big.txt"));
}

INSTANTIATE_TEST_SUITE_P(Places, EncryptionDiskFull,
                         ::testing::Combine(::testing::Values(TDirection::Encrypt, TDirection::Decrypt),
                                            ::testing::Values(TPlace::Pending, TPlace::Stored)),
                         [](const auto& testInfo) {
                             return DirectionName(std::get<0>(testInfo.param)) +
                                    (std::get<1>(testInfo.param) == TPlace::Pending ? "_Pending" : "_Stored");
                         });

TEST_F(EncryptionRunsTest, DecryptedContentWithAWrongCrcIsKeptWithAWarning)
{
    TItemInfo& item = AddFile(nullptr, "damaged.txt", kPassword)->Item();
    const std::string zlib = Decrypted(Packed(item), kPassword);
    // One bit of the expected content CRC is flipped, so the decrypted content no longer matches
    // its CRC.
    item.Crc ^= 1;

    EXPECT_EQ(DecryptItems(Container, nullptr, kPassword).Done, 1);
    EXPECT_FALSE(item.Encrypted);
    // The decrypted stream is kept despite the mismatch, and the file counts as done.
    EXPECT_EQ(ReadFile(item.TmpCmpFile), zlib);
    ASSERT_EQ(Problems().size(), 1u);
    // A CRC mismatch is only a warning, though it pops up, unlike the errors in the failure cases.
    ExpectEntry(Problems()[0], "CRC error on file", "damaged.txt", liWarning, true, true);
}

TEST_F(EncryptionRunsTest, DecryptedDataThatIsNoZlibStreamIsRefused)
{
    TItemInfo& item = AddFile(nullptr, "garbage.txt", kPassword)->Item();
    // Valid encryption around bytes that are no zlib stream, so the password check passes and only
    // the decompression check can refuse it.
    WriteFile(item.TmpCmpFile, Encrypted("this is not a zlib stream at all", kPassword));
    const TItemState before = State(item);

    EXPECT_EQ(DecryptStoredItem(Container, &item, kPassword), DecryptItemResult::CannotDecompress);
    EXPECT_EQ(State(item), before);
    // The single working file is the item's own data, so no scratch file is left behind.
    EXPECT_EQ(WorkingFileCount(), 1u);
}

TEST_F(EncryptionRunsTest, StepsRefuseWhatTheyCannotChange)
{
    TItemInfo& plain = AddFile(nullptr, "plain.txt")->Item();
    TItemInfo& encrypted = AddFile(nullptr, "encrypted.txt", kPassword)->Item();
    TItemInfo& folder = AddFolder(nullptr, "Folder")->Item();
    const TItemState plainBefore = State(plain);
    const TItemState encryptedBefore = State(encrypted);

    // Null items and folders are refused first, then items already in the target state, and
    // encrypting with an empty password gives CannotEncrypt.
    EXPECT_EQ(EncryptStoredItem(Container, nullptr, kPassword), EncryptItemResult::InvalidItem);
    EXPECT_EQ(EncryptStoredItem(Container, &folder, kPassword), EncryptItemResult::InvalidItem);
    EXPECT_EQ(EncryptStoredItem(Container, &encrypted, kPassword), EncryptItemResult::AlreadyEncrypted);
    EXPECT_EQ(EncryptStoredItem(Container, &plain, ""), EncryptItemResult::CannotEncrypt);
    EXPECT_EQ(DecryptStoredItem(Container, nullptr, kPassword), DecryptItemResult::InvalidItem);
    EXPECT_EQ(DecryptStoredItem(Container, &folder, kPassword), DecryptItemResult::InvalidItem);
    EXPECT_EQ(DecryptStoredItem(Container, &plain, kPassword), DecryptItemResult::NotEncrypted);

    EXPECT_EQ(State(plain), plainBefore);
    EXPECT_EQ(State(encrypted), encryptedBefore);
    EXPECT_FALSE(folder.Encrypted);
    // Only the two pending files' data remain; a refused step creates no scratch file.
    EXPECT_EQ(WorkingFileCount(), 2u);
}

// ---- the commands ----

struct TCommandCase {
    const char* Name;
    // Returns no value when the command does nothing, for example after a cancelled prompt, a
    // locked container or no usable selection.
    std::optional<TCryptRunTotals> (*Command)(TContainer&);
    TDirection Direction;
    const char* Selected;  // empty: nothing selected
    // The prompt mode the command is expected to request: 1 in every encrypting case and 2 in
    // every decrypting case.
    int Mode;
    const char* Label;
};

// Wrappers give the folder commands the exact one-argument signature that the case table stores.
std::optional<TCryptRunTotals> EncryptFolder(TContainer& container)
{
    return EncryptFolderCommand(container);
}

std::optional<TCryptRunTotals> DecryptFolder(TContainer& container)
{
    return DecryptFolderCommand(container);
}

// Docs/report.txt and plans.txt, all in the state the command changes.
class EncryptionCommand : public EncryptionRunsTest, public ::testing::WithParamInterface<TCommandCase> {
protected:
    EncryptionCommand()
    {
        // GetParam is available in the constructor of a parameterised fixture, so each case builds
        // its tree already in the state its command changes.
        const std::string packedWith = GetParam().Direction == TDirection::Encrypt ? "" : kPassword;
        AddFile(AddFolder(nullptr, "Docs"), "report.txt", packedWith);
        AddFile(nullptr, "plans.txt", packedWith);
        // Selection limits the range: Docs or report.txt leaves plans.txt out of the command.
        if (*GetParam().Selected)
            Container.SetSelectedItem(Node(GetParam().Selected));
    }

    std::vector<TItemState> States() const
    {
        std::vector<TItemState> states;
        for (const char* name : {"report.txt", "plans.txt"})
            states.push_back(State(Item(name)));
        return states;
    }

    bool Changed(const char* name) const
    {
        return Item(name).Encrypted == (GetParam().Direction == TDirection::Encrypt);
    }
};

TEST_P(EncryptionCommand, AsksWithItsOwnTextAndACancelledPromptChangesNothing)
{
    const std::vector<TItemState> before = States();
    Host.PasswordAnswers.push_back(FakeHost::kCancelledPassword);

    EXPECT_FALSE(GetParam().Command(Container).has_value());

    ASSERT_EQ(Host.PasswordRequests.size(), 1u);
    // Each command asks once, with its own mode and label, and never offers the automatic password
    // option.
    EXPECT_EQ(Host.PasswordRequests[0].Mode, GetParam().Mode);
    EXPECT_EQ(Host.PasswordRequests[0].Label, GetParam().Label);
    EXPECT_FALSE(Host.PasswordRequests[0].ShowAutomatic);
    EXPECT_EQ(States(), before);
    // A cancelled prompt must not mark the container or start busy mode.
    EXPECT_FALSE(Container.Modified());
    EXPECT_TRUE(Host.BusyCalls.empty());
}

TEST_P(EncryptionCommand, RunsWithTheAnsweredPassword)
{
    Host.PasswordAnswers.push_back({true, kPassword, false});

    const std::optional<TCryptRunTotals> totals = GetParam().Command(Container);

    ASSERT_TRUE(totals.has_value());
    EXPECT_TRUE(Changed("report.txt"));
    // plans.txt is changed only when nothing is selected, which also makes Done 2 instead of 1.
    EXPECT_EQ(Changed("plans.txt"), std::string(GetParam().Selected).empty());
    EXPECT_EQ(totals->Done, std::string(GetParam().Selected).empty() ? 2 : 1);
    EXPECT_EQ(Extracted(Item("report.txt")), ContentOf("report.txt"));
}

TEST_P(EncryptionCommand, TheAutomaticPasswordReplacesThePrompt)
{
    Container.SetGlobalPassword(kPassword);

    const std::optional<TCryptRunTotals> totals = GetParam().Command(Container);

    ASSERT_TRUE(totals.has_value());
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_TRUE(Changed("report.txt"));
    if (GetParam().Direction == TDirection::Encrypt) {
        // Encrypting with the automatic password also remembers it in the item's TmpPass.
        EXPECT_EQ(Item("report.txt").TmpPass, kPassword);
    }
}

TEST_P(EncryptionCommand, ALockedContainerRefusesIt)
{
    Container.SetGlobalPassword(kPassword);
    Container.SetLocked(true);
    const std::vector<TItemState> before = States();

    // A locked container is refused before any prompt, status or busy call, even with an automatic
    // password set.
    EXPECT_FALSE(GetParam().Command(Container).has_value());

    EXPECT_EQ(States(), before);
    EXPECT_FALSE(Container.Modified());
    EXPECT_TRUE(Host.Status.empty());
    EXPECT_TRUE(Host.BusyCalls.empty());
}

// The labels are compared in full.
const TCommandCase kCommandCases[] = {
    {"EncryptFolder", EncryptFolder, TDirection::Encrypt, "Docs", 1,
     "The files contained in the folder \"Docs\" and subfolders will be encrypted with the same password using "
     "AES (Advanced Encryption Standard)..."},
    {"EncryptAll", EncryptFolder, TDirection::Encrypt, "", 1,
     "All files will be encrypted with the same password using AES (Advanced Encryption Standard)..."},
    {"DecryptFolder", DecryptFolder, TDirection::Decrypt, "Docs", 2,
     "The files contained in the folder \"Docs\" and subfolders will be decrypted using the same password..."},
    {"DecryptAll", DecryptFolder, TDirection::Decrypt, "", 2,
     "All encrypted files will be decrypted using the same password..."},
    {"EncryptItem", EncryptItemCommand, TDirection::Encrypt, "report.txt", 1,
     "The file \"report.txt\" will be encrypted using AES (Advanced Encryption Standard)..."},
    {"DecryptItem", DecryptItemCommand, TDirection::Decrypt, "report.txt", 2,
     "The file \"report.txt\" will be decrypted..."},
};

INSTANTIATE_TEST_SUITE_P(Commands, EncryptionCommand, ::testing::ValuesIn(kCommandCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(EncryptionRunsTest, ItemCommandsNeedASelectedFile)
{
    AddFile(AddFolder(nullptr, "Docs"), "report.txt");
    Container.SetGlobalPassword(kPassword);
    // Neither no selection nor a selected folder is enough for the item commands, even with an
    // automatic password set.
    for (TTreeNode* selected : {static_cast<TTreeNode*>(nullptr), Node("Docs")}) {
        Container.SetSelectedItem(selected);
        EXPECT_FALSE(EncryptItemCommand(Container).has_value());
        EXPECT_FALSE(DecryptItemCommand(Container).has_value());
    }
    EXPECT_FALSE(Item("report.txt").Encrypted);
    EXPECT_FALSE(Container.Modified());
}

TEST_F(EncryptionRunsTest, DecryptThisItemTriesTheItemsOwnPasswordFirst)
{
    TTreeNode* node = AddFile(nullptr, "report.txt", kPassword);
    // The item's own remembered password is right while the automatic one is not, so success
    // without a prompt shows that TmpPass is tried first.
    node->Item().TmpPass = kPassword;
    Container.SetGlobalPassword("another automatic password");
    Container.SetSelectedItem(node);

    const std::optional<TCryptRunTotals> totals = DecryptItemCommand(Container);

    ASSERT_TRUE(totals.has_value());
    EXPECT_EQ(totals->Done, 1);
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_EQ(Host.LastStatus(), "File decrypted.");
}

TEST_F(EncryptionRunsTest, RunsLeaveALockedOrEmptyCatalogueAlone)
{
    TCryptRunTotals totals = EncryptItems(Container, nullptr, kPassword);
    EXPECT_EQ(totals.Processed, 0);
    // Unlike a run that finds files, an empty catalogue is not marked modified.
    EXPECT_FALSE(Container.Modified()) << "an empty catalogue is not marked";

    AddFile(nullptr, "a.txt");
    Container.SetLocked(true);
    totals = EncryptItems(Container, nullptr, kPassword);
    EXPECT_EQ(totals.Processed, 0);
    EXPECT_EQ(DecryptItems(Container, nullptr, kPassword).Processed, 0);
    EXPECT_FALSE(Item("a.txt").Encrypted);
    EXPECT_FALSE(Container.Modified());
    // Locked runs return before logging anything, the opening entry included.
    EXPECT_TRUE(Host.Log.empty());
}

}  // namespace
}  // namespace pyxa::test
