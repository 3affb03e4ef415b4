/*
 * Carries the channel over SOCK_SEQPACKET Unix sockets. Each message opens a fresh connection to
 * the target's abstract address, sends one packet, optionally with a file descriptor, and reads
 * back an 8-byte result. ProcessMessages accepts the incoming connections one at a time and routes
 * them through Dispatch. The service entry file is read and rewritten under an
 * open-file-description lock. SendData writes a block into a memfd whose descriptor travels with
 * the announcement; the receiver copies it into Data and sends a receipt, on which the sender
 * closes its memfd. Clients, RemoteHandle and the callbacks change with every incoming message,
 * including those answered while SendMessage waits.
 */
#include "AppCommUnit.h"

#include "RuntimeFolder.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pyxa {

namespace {

constexpr const char* kServiceName = "APPCOMMSERVICE";
constexpr const char* kDataName = "APPCOMMDATA";
// Older servers kept in the service entry, for when newer ones have ended.
constexpr size_t kMaxServers = 16;

// ReceivePacket accepts only a packet exactly this size: 4 + 4 + 8 + 8 = 24 bytes, with Reserved
// filling the gap before the 8-byte fields.
struct TPacket {
    uint32_t Message = 0;
    uint32_t Reserved = 0;
    int64_t WParam = 0;
    int64_t LParam = 0;
};

struct TAddress {
    sockaddr_un Address {};
    socklen_t Length = 0;
};

// sun_path[0] stays zero from the value-initialised address, which puts the name in the abstract
// namespace. The length counts that zero byte and the name with no terminator: user 1000 and
// handle 7 give "pyxa-appcomm-1000-7", 19 characters, so the length is offsetof(sun_path) + 20.
TAddress AddressOf(TChannelHandle handle)
{
    TAddress address;
    address.Address.sun_family = AF_UNIX;
    const std::string name = "pyxa-appcomm-" + std::to_string(geteuid()) + "-" + std::to_string(handle);
    std::memcpy(address.Address.sun_path + 1, name.data(), name.size());
    address.Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// The abstract namespace has no permissions: whoever is at the other end must be this user.
bool SameUser(int connection)
{
    // SO_PEERCRED reports the peer's credentials from connect time, and a failed call counts as
    // another user.
    ucred peer {};
    socklen_t length = sizeof(peer);
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
}

// Zero means "no handle" throughout (RemoteHandle 0 is unconnected, and Read skips zeros), so
// drawing repeats until the result is nonzero. The pid-and-time value is used only when getrandom
// returns fewer than 4 bytes.
TChannelHandle NewHandle()
{
    TChannelHandle handle = 0;
    while (handle == 0) {
        if (getrandom(&handle, sizeof(handle), 0) != sizeof(handle))
            handle = static_cast<TChannelHandle>(getpid()) ^ static_cast<TChannelHandle>(time(nullptr));
    }
    return handle;
}

// The count is truncated: less than one millisecond left gives 0, which SendMessage treats as
// expired.
int Milliseconds(std::chrono::steady_clock::duration duration)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

// A descriptor of 0 or more rides along as SCM_RIGHTS, so the receiver gets its own descriptor to
// the same file. MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE. The send
// counts only when the whole packet went.
bool SendPacket(int connection, const TPacket& packet, int block)
{
    iovec part {const_cast<TPacket*>(&packet), sizeof(packet)};
    msghdr message {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] {};
    if (block >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &block, sizeof(int));
    }
    return sendmsg(connection, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(packet));
}

// One packet with the file that came with it (-1 when none); false when no whole packet came.
bool ReceivePacket(int connection, TPacket& packet, int& block)
{
    block = -1;
    iovec part {&packet, sizeof(packet)};
    msghdr message {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] {};
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    // MSG_CMSG_CLOEXEC keeps a received descriptor from passing to programs this process starts.
    const ssize_t received = recvmsg(connection, &message, MSG_CMSG_CLOEXEC);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
            header->cmsg_len == CMSG_LEN(sizeof(int)))
            std::memcpy(&block, CMSG_DATA(header), sizeof(int));
    }
    const bool whole = received == static_cast<ssize_t>(sizeof(packet)) && !(message.msg_flags & MSG_CTRUNC);
    // A descriptor that came with a short or truncated message is closed here, so the caller only
    // ever sees one together with a whole packet.
    if (!whole && block >= 0) {
        close(block);
        block = -1;
    }
    return whole;
}

// The service entry: the servers' handles, 4 bytes each in little-endian order, newest first.
// Updated under a lock, so that two servers starting together both stay listed.
class TServiceEntry {
public:
    // Writers open read-write and wait for an exclusive lock; readers take a shared one. Zero
    // l_start and l_len cover the whole file. The lock lasts until the destructor closes the
    // descriptor, so the read and write in OpenServer or CloseServer happen as one step. An empty
    // path or a failed open leaves Exists false.
    explicit TServiceEntry(const std::filesystem::path& path, bool create)
    {
        if (path.empty())
            return;
        FHandle =
            open(path.c_str(), (create ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        struct flock lock {};
        lock.l_type = create ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        if (FHandle >= 0)
            fcntl(FHandle, F_OFD_SETLKW, &lock);
    }
    ~TServiceEntry()
    {
        if (FHandle >= 0)
            close(FHandle);
    }
    TServiceEntry(const TServiceEntry&) = delete;
    TServiceEntry& operator=(const TServiceEntry&) = delete;

    bool Exists() const { return FHandle >= 0; }

    std::vector<TChannelHandle> Read() const
    {
        std::vector<TChannelHandle> servers;
        uint8_t bytes[4 * kMaxServers] {};
        const ssize_t read = pread(FHandle, bytes, sizeof(bytes), 0);
        // A trailing partial handle is ignored. The fourth byte is cast before its 24-bit shift so
        // the shift happens in the unsigned handle type rather than in int.
        for (ssize_t at = 0; at + 4 <= read; at += 4) {
            const TChannelHandle handle =
                bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<TChannelHandle>(bytes[at + 3]) << 24;
            if (handle != 0)
                servers.push_back(handle);
        }
        return servers;
    }

    bool Write(const std::vector<TChannelHandle>& servers) const
    {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < servers.size() && i < kMaxServers; ++i) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>(servers[i] >> shift));
        }
        // Truncating first means a shorter list leaves no old handles behind it.
        return ftruncate(FHandle, 0) == 0 &&
               pwrite(FHandle, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }

private:
    int FHandle = -1;
};

// Whether a channel socket answers at the handle; a dead one refuses the connection.
bool Alive(TChannelHandle handle)
{
    // The probe closes without sending, so the server's ReceivePacket sees nothing whole and
    // dispatches nothing. A failed socket makes connect fail, which also counts as dead.
    const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const TAddress address = AddressOf(handle);
    const bool alive = connect(probe, reinterpret_cast<const sockaddr*>(&address.Address), address.Length) == 0;
    close(probe);
    return alive;
}

}  // namespace

cAppComm::cAppComm(std::filesystem::path serviceFolder) : FServiceFolder(std::move(serviceFolder))
{
    FSocket = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Up to 16 random handles are tried, since bind fails on an address already taken. If all
    // fail, or the socket could not be made, LocalHandle stays 0 and OpenServer returns -1. The
    // socket is non-blocking, so accept4 in ProcessMessages returns -1 when nothing waits.
    for (int attempt = 0; attempt < 16 && FSocket >= 0; ++attempt) {
        const TChannelHandle handle = NewHandle();
        const TAddress address = AddressOf(handle);
        if (bind(FSocket, reinterpret_cast<const sockaddr*>(&address.Address), address.Length) == 0 &&
            listen(FSocket, 16) == 0) {
            LocalHandle = handle;
            return;
        }
    }
}

cAppComm::~cAppComm()
{
    if (FSharedFileH >= 0)
        close(FSharedFileH);
    if (FSocket >= 0)
        close(FSocket);
}

std::filesystem::path cAppComm::ServicePath() const
{
    const std::filesystem::path folder = FServiceFolder.empty() ? UserRuntimeFolder() : FServiceFolder;
    // With no runtime folder known, the path stays empty and TServiceEntry opens nothing.
    return folder.empty() ? folder : folder / kServiceName;
}

int cAppComm::OpenServer()
{
    const TServiceEntry entry(ServicePath(), true);
    if (!entry.Exists() || LocalHandle == 0)
        return -1;
    // This end goes first, then the older servers that still answer, in their old order. With the
    // entry [9, 5], server 5 dead and own handle 12, the entry becomes [12, 9].
    std::vector<TChannelHandle> servers {LocalHandle};
    for (TChannelHandle handle : entry.Read()) {
        if (handle != LocalHandle && Alive(handle))
            servers.push_back(handle);
    }
    if (!entry.Write(servers))
        return -1;
    // An engaged Clients is what makes ControlMessage and ReadBlock accept clients.
    Clients.emplace();
    FServing = true;
    return 1;
}

void cAppComm::CloseServer()
{
    if (!FServing)
        return;
    FServing = false;
    // The list is copied because SendMessage answers incoming messages while it waits, and a
    // kDisconnect among them would erase from Clients.
    const std::vector<TChannelHandle> clients = Clients.value_or(std::vector<TChannelHandle> {});
    for (TChannelHandle client : clients) {
        SendMessage(client, WM_APPCOMMCLIENT, kDisconnected, LocalHandle);
        if (OnClientDisconnected)
            OnClientDisconnected(client);
    }
    Clients.reset();
    const TServiceEntry entry(ServicePath(), true);
    if (entry.Exists()) {
        std::vector<TChannelHandle> servers = entry.Read();
        std::erase(servers, LocalHandle);
        entry.Write(servers);
    }
}

int cAppComm::ConnectClient()
{
    const TServiceEntry entry(ServicePath(), false);
    if (!entry.Exists())
        return -1;
    // Newest first; the first server that answers at all decides, even with 0, while unreachable
    // ones give nothing and are passed over.
    for (TChannelHandle server : entry.Read()) {
        if (const std::optional<int64_t> answer = SendMessage(server, WM_APPCOMMCLIENT, kConnect, LocalHandle))
            return static_cast<int>(*answer);
    }
    return -3;
}

int cAppComm::DisconnectClient()
{
    if (RemoteHandle == 0)
        return -1;
    // No answer within the timeout gives 0.
    return static_cast<int>(SendMessage(RemoteHandle, WM_APPCOMMCLIENT, kDisconnect, LocalHandle).value_or(0));
}

int cAppComm::SendData()
{
    if (Data.empty())
        return -1;
    if (RemoteHandle == 0)
        return -2;
    // The memfd stays open in FSharedFileH until a kReceipt closes it in ControlMessage. That
    // receipt normally arrives while SendMessage below is still waiting. When the answer is not 1
    // and the receipt has not already closed it, it is closed after the call.
    FSharedFileH = memfd_create(kDataName, MFD_CLOEXEC);
    if (FSharedFileH < 0)
        return -3;
    if (pwrite(FSharedFileH, Data.data(), Data.size(), 0) != static_cast<ssize_t>(Data.size())) {
        close(FSharedFileH);
        FSharedFileH = -1;
        return -4;
    }
    const int answer = static_cast<int>(
        SendMessage(RemoteHandle, WM_APPCOMMDATA, LocalHandle, static_cast<int64_t>(Data.size()), FSharedFileH)
            .value_or(0));
    if (answer != 1 && FSharedFileH >= 0) {
        close(FSharedFileH);
        FSharedFileH = -1;
    }
    return answer;
}

std::optional<int64_t> cAppComm::SendMessage(TChannelHandle target, uint32_t message, int64_t wParam, int64_t lParam,
                                             int block)
{
    const int connection = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return std::nullopt;
    const TAddress address = AddressOf(target);
    std::optional<int64_t> result;
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address.Address), address.Length) == 0 &&
        SameUser(connection) && SendPacket(connection, TPacket {message, 0, wParam, lParam}, block)) {
        // The other end may send to this one before it answers: keep answering meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
        // The deadline covers the whole wait, not each poll. An empty or short reply, such as
        // after a bare hang-up, ends the wait with no result.
        while (!result) {
            const int left = Milliseconds(deadline - std::chrono::steady_clock::now());
            pollfd waits[2] {{connection, POLLIN, 0}, {FSocket, POLLIN, 0}};
            if (left <= 0 || poll(waits, FSocket >= 0 ? 2 : 1, left) <= 0)
                break;
            if (waits[1].revents & POLLIN)
                ProcessMessages();
            if (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                int64_t answer = 0;
                if (recv(connection, &answer, sizeof(answer), 0) != sizeof(answer))
                    break;
                result = answer;
            }
        }
    }
    close(connection);
    return result;
}

void cAppComm::ProcessMessages()
{
    for (;;) {
        // One connection is answered and closed before the next is accepted.
        const int connection = accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        AnswerConnection(connection);
        close(connection);
    }
}

void cAppComm::AnswerConnection(int connection)
{
    if (!SameUser(connection))
        return;
    // A sender that connected but says nothing must not hold this end for long.
    const timeval patience {5, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    TPacket packet;
    int block = -1;
    if (!ReceivePacket(connection, packet, block))
        return;
    const int64_t result = Dispatch(packet.Message, packet.WParam, packet.LParam, block);
    // ReadBlock has already copied the bytes into Data, so the received descriptor is closed here.
    if (block >= 0)
        close(block);
    send(connection, &result, sizeof(result), MSG_NOSIGNAL);
}

int64_t cAppComm::Dispatch(uint32_t message, int64_t wParam, int64_t lParam, int block)
{
    if (message == WM_APPCOMMCLIENT)
        return ControlMessage(wParam, lParam);
    if (message == WM_APPCOMMDATA)
        return BlockMessage(static_cast<TChannelHandle>(wParam), lParam, block);
    // An unknown message is answered with 0.
    return 0;
}

int64_t cAppComm::ControlMessage(int64_t code, int64_t lParam)
{
    const auto other = static_cast<TChannelHandle>(lParam);
    switch (code) {
    // A server adds the client and confirms with kConnected. That reply normally reaches the
    // client while it still waits in ConnectClient. An end that is not serving answers 0, though
    // RemoteHandle is set either way.
    case kConnect:
        RemoteHandle = other;
        if (other == 0 || !Clients)
            return 0;
        Clients->push_back(other);
        SendMessage(other, WM_APPCOMMCLIENT, kConnected, LocalHandle);
        if (OnClientConnected)
            OnClientConnected(other);
        return 1;
    case kDisconnect: {
        RemoteHandle = other;
        // Only a listed client is removed and confirmed; any other is answered 0.
        if (!Clients || std::find(Clients->begin(), Clients->end(), other) == Clients->end())
            return 0;
        std::erase(*Clients, other);
        SendMessage(other, WM_APPCOMMCLIENT, kDisconnected, LocalHandle);
        if (OnClientDisconnected)
            OnClientDisconnected(other);
        return 1;
    }
    case kConnected:
        RemoteHandle = other;
        if (other == 0)
            return 0;
        if (OnClientConnected)
            OnClientConnected(other);
        return 1;
    case kDisconnected:
        RemoteHandle = 0;
        if (OnClientDisconnected)
            OnClientDisconnected(other);
        return 1;
    // lParam carries the receiver's status from ReadBlock, which reaches OnDataSent.
    case kReceipt:
        if (FSharedFileH >= 0)
            close(FSharedFileH);
        FSharedFileH = -1;
        if (OnDataSent)
            OnDataSent(static_cast<int32_t>(lParam));
        return 1;
    default: return 0;
    }
}

int64_t cAppComm::BlockMessage(TChannelHandle sender, int64_t size, int block)
{
    RemoteHandle = sender;
    // These cases answer 0 without sending a receipt.
    if (sender == 0 || size == 0 || sender == LocalHandle)
        return 0;
    const int32_t status = ReadBlock(sender, size, block);
    // The receipt goes back before the status returns, while the sender still waits in SendData.
    SendMessage(sender, WM_APPCOMMCLIENT, kReceipt, status);
    if (status == 1 && OnDataReceived)
        OnDataReceived(sender, static_cast<uint32_t>(size));
    return status;
}

int32_t cAppComm::ReadBlock(TChannelHandle sender, int64_t size, int block)
{
    // -1 when the sender is not a connected client, or when this end is not serving.
    if (!Clients || std::find(Clients->begin(), Clients->end(), sender) == Clients->end())
        return -1;
    if (block < 0)
        return -2;
    if (size < 0 || size > kMaxBlockSize)
        return -3;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Reading at offset 0 makes the descriptor's file position irrelevant. Data is replaced only
    // when the whole block was read.
    if (pread(block, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return -3;
    Data = std::move(bytes);
    return 1;
}

}  // namespace pyxa
