/*
 * Checks that requests sent by another process over the channel reach the running main window and
 * act on it. Each test builds a window over scripted dialogs, writes files into a temporary folder
 * that init creates and cleanup removes, and passes SendRequest a header line followed by one path
 * per line. SendRequest runs the client on its own thread while this thread runs the event loop
 * that serves the window's side. The test then waits with QTRY_* until the tree, status panel or
 * recorded dialogs show the effect.
 */
#include "ChannelTest.h"

#include "AppCommUnit.h"
#include "WindowFixture.h"
#include "support/Utf16.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace pyxa::test {

namespace {

// Shared by every test in this file; init recreates it and cleanup destroys it, so each test
// writes into its own empty folder.
std::unique_ptr<TWindowFolder> gTemp;

// Sends one request as the file managers' helper does, from a thread standing for its process;
// the window's event loop runs meanwhile. The answer to the block.
int SendRequest(const QString& text)
{
    // Atomic because the sender thread sets it while the test thread polls it.
    std::atomic<bool> done = false;
    int answer = 0;
    // The client runs on a separate thread so this thread stays free to run the event loop that
    // handles the window's side of the exchange.
    std::thread sender([&] {
        cAppComm client;
        // A request is sent only when the connect result is 1; otherwise answer stays 0.
        if (client.ConnectClient() == 1) {
            // The text travels as UTF-16 units and Data is sized in bytes, two per unit: for
            // example, 10 characters give 20 bytes.
            const std::u16string units = Utf8ToUtf16(text.toStdString());
            client.Data.resize(units.size() * sizeof(char16_t));
            std::memcpy(client.Data.data(), units.data(), client.Data.size());
            answer = client.SendData();
            client.DisconnectClient();
        }
        done = true;
    });
    // qWaitFor processes events while it polls, for at most 10 seconds.
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 10000);
    // Joined in both outcomes so the thread never outlives the locals its lambda refers to.
    sender.join();
    // A timeout gives -100, which differs from the 0 of a failed connection.
    return finished ? answer : -100;
}

}  // namespace

void ChannelTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
}

void ChannelTest::cleanup()
{
    gTemp.reset();
}

void ChannelTest::ARequestFromAnotherProcessAddsItsFiles()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    const QString one = gTemp->WriteFile("one.txt", "first file");
    const QString two = gTemp->WriteFile("two.txt", "second");

    // Header fields are separated by | and the header and paths by CRLF. With DefFolder=1 both
    // files go under one new top-level folder, so the tree holds three nodes: the folder and its
    // two files.
    QCOMPARE(SendRequest("FileCount=2|DefFolder=1|Encrypt=0\r\n" + one + "\r\n" + two), 1);

    QTRY_COMPARE(form.Container.Tree.Count(), 3);
    QCOMPARE(form.Container.Tree.TopLevel(0)->Text(), "Folder");
    QCOMPARE(form.Container.Tree.TopLevel(0)->ChildCount(), 2);
    // 16 bytes is the sum of the two contents: 10 for "first file" and 6 for "second".
    QCOMPARE(form.StatusPanel3->text(), "2 of 2 files added. Total size: 16Bytes");
}

void ChannelTest::TheSaveDialogThenStartsWhereTheFilesCameFrom()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    // The file is nested two levels deep so that its own directory differs from the temporary
    // root.
    QDir().mkpath(gTemp->Path("from/deeper"));
    const QString file = gTemp->WriteFile("from/deeper/one.txt", "first file");

    QCOMPARE(SendRequest("FileCount=1|DefFolder=0|Encrypt=0\r\n" + file), 1);
    QTRY_COMPARE(form.Container.Tree.Count(), 1);
    // An empty answer cancels the save dialog, so only the recorded request is left to check.
    dialogs.SaveAnswers = {QString()};
    form.SaveBtClick();
    QTRY_COMPARE(dialogs.FileRequests.size(), size_t(1));
    QCOMPARE(dialogs.FileRequests[0].Title, "Save Pyxa file...");
    // Only the directory of the proposed name is compared, not the name itself.
    QCOMPARE(QFileInfo(dialogs.FileRequests[0].ProposedName).absolutePath(), gTemp->Path("from/deeper"));
}

void ChannelTest::AContainerRequestedAloneAsksBeforeReplacingUnsavedWork()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddTwoFiles(form, dialogs, *gTemp);
    const QString other = gTemp->WriteFile("other.pyxa", "not opened");

    // The request names a single .pyxa file while the two added files are unsaved; cancelling the
    // question must leave them and the modified flag in place.
    dialogs.BoxAnswers = {mrCancel};
    QCOMPARE(SendRequest("FileCount=1|DefFolder=0|Encrypt=0\r\n" + other), 1);

    QTRY_COMPARE(dialogs.Boxes.size(), size_t(1));
    QCOMPARE(dialogs.Boxes[0].Instruction, "File was not saved.");
    // Gives any late handling of the request time to run before the test checks that nothing was
    // replaced.
    QTest::qWait(50);
    QCOMPARE(form.Container.Tree.Count(), 2);
    QVERIFY(form.Container.Modified());
}

}  // namespace pyxa::test
