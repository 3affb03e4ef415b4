/*
 * Tests cAppComm ends that find each other through one shared folder: a server opens, clients
 * connect and send their Data as one block, and each call returns 1 on success or a negative code.
 * Any exchange that needs the other end to answer runs inside a TServing scope, which processes
 * that end's messages on its own thread. Counters set by callbacks are read only after the scope
 * has joined that thread. The last tests cover the private runtime folder check and the instance
 * mutex probe.
 */
#include "AppCommUnit.h"
#include "InstanceMutex.h"
#include "RuntimeFolder.h"

#include "platform/ChannelEnds.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::ScopedRuntimeFolder;
using test::TServing;

// Copies each character into a byte vector so that text can be compared with Data.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

class AppCommTest : public ::testing::Test {
protected:
    test::TempDir Dir;
};

TEST_F(AppCommTest, ABlockGoesFromAConnectedClientToTheServer)
{
    cAppComm server(Dir.Path());
    ASSERT_EQ(server.OpenServer(), 1);
    int received = 0;
    uint32_t receivedSize = 0;
    server.OnDataReceived = [&](TChannelHandle, uint32_t size) {
        ++received;
        receivedSize = size;
    };
    cAppComm client(Dir.Path());
    std::vector<int32_t> sent;
    client.OnDataSent = [&](int32_t status) { sent.push_back(status); };
    {
        TServing serving(server);
        ASSERT_EQ(client.ConnectClient(), 1);
        // A connected client addresses the server by the server's LocalHandle.
        EXPECT_EQ(client.RemoteHandle, server.LocalHandle);
        client.Data = Bytes("0123456789");
        EXPECT_EQ(client.SendData(), 1);
        // OnDataSent has already fired once with status 1 by the time SendData returns.
        EXPECT_EQ(sent, std::vector<int32_t> {1});
        EXPECT_EQ(client.DisconnectClient(), 1);
        // Disconnecting resets RemoteHandle to 0, the value that later calls treat as "not
        // connected".
        EXPECT_EQ(client.RemoteHandle, 0u);
    }
    // Checked after the serving scope, so the serving thread has been joined before these values
    // are read.
    EXPECT_EQ(received, 1);
    EXPECT_EQ(receivedSize, 10u);
    EXPECT_EQ(server.Data, Bytes("0123456789"));
    // Clients is engaged while the server is open and is empty again after the only client
    // disconnected. After CloseServer it is disengaged.
    ASSERT_TRUE(server.Clients.has_value());
    EXPECT_TRUE(server.Clients->empty());
}

TEST_F(AppCommTest, ABlockFromAnEndThatDidNotConnectIsRefused)
{
    cAppComm server(Dir.Path());
    ASSERT_EQ(server.OpenServer(), 1);
    int received = 0;
    server.OnDataReceived = [&](TChannelHandle, uint32_t) { ++received; };
    cAppComm stranger(Dir.Path());
    std::vector<int32_t> sent;
    stranger.OnDataSent = [&](int32_t status) { sent.push_back(status); };
    // The handle is set by hand without ConnectClient. The server refuses the block, so SendData
    // and OnDataSent both report -1 and OnDataReceived never fires.
    stranger.RemoteHandle = server.LocalHandle;
    stranger.Data = Bytes("x");
    {
        TServing serving(server);
        EXPECT_EQ(stranger.SendData(), -1);
    }
    EXPECT_EQ(sent, std::vector<int32_t> {-1});
    EXPECT_EQ(received, 0);
}

TEST_F(AppCommTest, SendingNeedsDataAndAConnection)
{
    cAppComm client(Dir.Path());
    // Codes are checked in this order: no data gives -1 even without a connection, data without a
    // connection gives -2, and disconnecting an unconnected end gives -1.
    EXPECT_EQ(client.SendData(), -1);
    client.Data = Bytes("x");
    EXPECT_EQ(client.SendData(), -2);
    EXPECT_EQ(client.DisconnectClient(), -1);
}

TEST_F(AppCommTest, ABlockTooLargeIsRefusedAsUnmappable)
{
    cAppComm server(Dir.Path());
    ASSERT_EQ(server.OpenServer(), 1);
    cAppComm client(Dir.Path());
    TServing serving(server);
    ASSERT_EQ(client.ConnectClient(), 1);
    // One byte over kMaxBlockSize is refused with -3, even on a live connection.
    client.Data.assign(kMaxBlockSize + 1, 'x');
    EXPECT_EQ(client.SendData(), -3);
}

TEST_F(AppCommTest, WithoutAServerThereIsNothingToConnectTo)
{
    cAppComm client(Dir.Path());
    // With no server ever opened in the folder the result is -1. After a server has opened and
    // been destroyed it is -3.
    EXPECT_EQ(client.ConnectClient(), -1);
    {
        cAppComm ended(Dir.Path());
        ASSERT_EQ(ended.OpenServer(), 1);
    }
    EXPECT_EQ(client.ConnectClient(), -3);
}

TEST_F(AppCommTest, ClientsReachTheNewestServerThatStillLives)
{
    cAppComm older(Dir.Path());
    ASSERT_EQ(older.OpenServer(), 1);
    auto newer = std::make_unique<cAppComm>(Dir.Path());
    ASSERT_EQ(newer->OpenServer(), 1);
    cAppComm client(Dir.Path());
    {
        TServing servingOlder(older);
        TServing servingNewer(*newer);
        ASSERT_EQ(client.ConnectClient(), 1);
        // With two live servers in the folder, the client picks the one opened later.
        EXPECT_EQ(client.RemoteHandle, newer->LocalHandle);
        EXPECT_EQ(client.DisconnectClient(), 1);
    }
    // Ended without closing, as a crash leaves it.
    newer.reset();
    // Only the older server is served now, and the client must pass over the dead newer one to
    // reach it.
    TServing servingOlder(older);
    ASSERT_EQ(client.ConnectClient(), 1);
    EXPECT_EQ(client.RemoteHandle, older.LocalHandle);
}

TEST_F(AppCommTest, ClosingTheServerDisconnectsEveryClient)
{
    cAppComm server(Dir.Path());
    ASSERT_EQ(server.OpenServer(), 1);
    cAppComm first(Dir.Path());
    cAppComm second(Dir.Path());
    int disconnected = 0;
    server.OnClientDisconnected = [&](TChannelHandle) { ++disconnected; };
    {
        TServing serving(server);
        ASSERT_EQ(first.ConnectClient(), 1);
        ASSERT_EQ(second.ConnectClient(), 1);
    }
    {
        TServing servingFirst(first);
        TServing servingSecond(second);
        // Both clients are served on their own threads here so they can take the disconnect
        // messages. Each one clears its RemoteHandle, and the server reports two disconnections.
        server.CloseServer();
    }
    EXPECT_EQ(disconnected, 2);
    EXPECT_EQ(first.RemoteHandle, 0u);
    EXPECT_EQ(second.RemoteHandle, 0u);
    EXPECT_FALSE(server.Clients.has_value());
    cAppComm late(Dir.Path());
    // After CloseServer, a new client gets -3, as after a server that was destroyed.
    EXPECT_EQ(late.ConnectClient(), -3);
}

TEST_F(AppCommTest, TheRuntimeFolderMustBeTheUsersAlone)
{
    const fs::path folder = Dir / "runtime";
    fs::create_directory(folder);
    ScopedRuntimeFolder runtime(folder);
    // The environment variable is read at each call, so changing the mode after setting it still
    // counts. Mode 0755 lets others in and yields an empty path.
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(UserRuntimeFolder().empty());
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(UserRuntimeFolder(), folder);
    fs::create_directory_symlink(folder, Dir / "link");
    // Even when the target has mode 0700, a runtime folder reached through a symlink is rejected.
    ScopedRuntimeFolder linked(Dir / "link");
    EXPECT_TRUE(UserRuntimeFolder().empty());
}

// Creates the folder and sets its mode, returning the path so it can be passed inline.
fs::path FolderWithMode(const fs::path& folder, mode_t mode)
{
    fs::create_directory(folder);
    chmod(folder.c_str(), mode);
    return folder;
}

TEST_F(AppCommTest, TheMutexExistsWhileAnInstanceHoldsIt)
{
    const fs::path folder = FolderWithMode(Dir / "runtime", 0700);
    ScopedRuntimeFolder runtime(folder);
    EXPECT_EQ(ProbeMutex(), TMutexProbe::Absent);
    {
        TInstanceMutex mutex;
        ASSERT_TRUE(mutex.Create());
        EXPECT_EQ(ProbeMutex(), TMutexProbe::Exists);
        TInstanceMutex second;
        // A second Create succeeds while the first mutex is held, so Create itself does not detect
        // another instance.
        EXPECT_TRUE(second.Create());
    }
    EXPECT_EQ(ProbeMutex(), TMutexProbe::Absent);
    // The probe reports Absent while the mutex file still exists, so it does not judge by the
    // file's presence.
    EXPECT_TRUE(fs::exists(folder / kInstanceMutexName));
}

TEST_F(AppCommTest, TheMutexCannotBeProbedWithoutAPrivateRuntimeFolder)
{
    ScopedRuntimeFolder runtime(FolderWithMode(Dir / "shared", 0777));
    // A world-writable runtime folder gives Failed, not Absent.
    EXPECT_EQ(ProbeMutex(), TMutexProbe::Failed);
}

}  // namespace
}  // namespace pyxa
