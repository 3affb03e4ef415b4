#pragma once
// The channel between Pyxa processes of one user: helpers hand requests to the running window.
//
// Each end owns a channel socket (a Unix-domain socket in the abstract namespace whose name holds
// the user id and the end's handle, so nothing is left behind when a process dies). A message is
// one synchronous exchange: (message, wParam, lParam) goes out, its result comes back, and while
// an end waits for a result it keeps answering messages sent to itself, so that a receiver may
// report back to the sender before the sender's call returns. Both ends check that the other runs
// as the same user. The service entry "APPCOMMSERVICE" in the user's runtime folder lists the
// servers, newest first; clients reach the newest one that still lives. A block travels as a
// sealed-off memory file "APPCOMMDATA" handed over with its announcement.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace pyxa {

using TChannelHandle = uint32_t;

// The channel's control message and the announcement of a block.
inline constexpr uint32_t WM_APPCOMMCLIENT = 0xC000;
inline constexpr uint32_t WM_APPCOMMDATA = 0x401;
// Control codes of WM_APPCOMMCLIENT (wParam).
inline constexpr int64_t kConnect = 0;
inline constexpr int64_t kDisconnect = 1;
inline constexpr int64_t kConnected = 16;
inline constexpr int64_t kDisconnected = 17;
inline constexpr int64_t kReceipt = 32;
// The largest block a receiver takes; a larger one is refused as one it cannot map (-3).
inline constexpr uint32_t kMaxBlockSize = 64 * 1024 * 1024;
// How long a sender waits for a result before it takes the other end for gone.
inline constexpr int kAnswerTimeoutMs = 30000;

class cAppComm {
public:
    // serviceFolder: where "APPCOMMSERVICE" lives; empty for the user's runtime folder.
    explicit cAppComm(std::filesystem::path serviceFolder = {});
    ~cAppComm();
    cAppComm(const cAppComm&) = delete;
    cAppComm& operator=(const cAppComm&) = delete;

    // 1 opened; -1 the service entry cannot be written.
    int OpenServer();
    void CloseServer();
    // The server's answer (1 connected); -1 no service entry, -3 it names no live server.
    int ConnectClient();
    // The server's answer; -1 not connected.
    int DisconnectClient();
    // The receiver's answer (1 received); -1 Data is empty, -2 not connected, -3 the block cannot
    // be made, -4 it cannot be written.
    int SendData();

    // The socket the owner's event loop watches; ProcessMessages when it is readable.
    int Socket() const { return FSocket; }
    // Answers every message waiting at the socket.
    void ProcessMessages();

    TChannelHandle LocalHandle = 0;
    TChannelHandle RemoteHandle = 0;
    // Server only, while open: the connected clients in the order they connected.
    std::optional<std::vector<TChannelHandle>> Clients;
    // The block to send, or the block received.
    std::vector<uint8_t> Data;

    std::function<void(TChannelHandle client, uint32_t size)> OnDataReceived;
    std::function<void(int32_t status)> OnDataSent;
    std::function<void(TChannelHandle client)> OnClientConnected;
    std::function<void(TChannelHandle client)> OnClientDisconnected;

private:
    // The other end's result; nothing when it cannot be reached or does not answer.
    std::optional<int64_t> SendMessage(TChannelHandle target, uint32_t message, int64_t wParam, int64_t lParam,
                                       int block = -1);
    void AnswerConnection(int connection);
    int64_t Dispatch(uint32_t message, int64_t wParam, int64_t lParam, int block);
    int64_t ControlMessage(int64_t code, int64_t lParam);
    int64_t BlockMessage(TChannelHandle sender, int64_t size, int block);
    int32_t ReadBlock(TChannelHandle sender, int64_t size, int block);
    std::filesystem::path ServicePath() const;

    std::filesystem::path FServiceFolder;
    int FSocket = -1;
    int FSharedFileH = -1;
    bool FServing = false;
};

}  // namespace pyxa
