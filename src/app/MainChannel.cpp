// Requests from other processes: the channel server the window opens at start-up, and the
// handling of each request it receives.

#include "AppCommUnit.h"
#include "MainForm.h"
#include "PrivateMessages.h"
#include "ScrollLock.h"
#include "container/SaveContainer.h"
#include "support/Utf16.h"
#include "transfer/ChannelRequest.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstring>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// How long a request waits when it came while a command was running.
constexpr int kRetryMs = 500;

}  // namespace

// The server must be open before the notifier is made, because the notifier watches the channel's
// socket; if OpenServer does not return 1, no instance mutex is created and no requests are read.
void TMainForm::OpenChannel()
{
    Channel = std::make_unique<cAppComm>();
    // The callback passes on only the size; ChannelDataReceived reads the bytes from
    // Channel->Data.
    Channel->OnDataReceived = [this](TChannelHandle, uint32_t size) { ChannelDataReceived(size); };
    if (Channel->OpenServer() != 1)
        return;
    InstanceMutex.Create();
    auto* notifier = new QSocketNotifier(Channel->Socket(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { Channel->ProcessMessages(); });
}

void TMainForm::CloseChannel()
{
    if (Channel)
        Channel->CloseServer();
}

// Runs inside the sender's call: only takes the text and queues the work.
void TMainForm::ChannelDataReceived(uint32_t size)
{
    // The data is UTF-16, two bytes per unit: a size of 10 gives 5 units, and an odd size drops
    // its last byte.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), Channel->Data.data(), units.size() * sizeof(char16_t));
    FChannelRequests.push_back(Utf16ToUtf8(units));
    Channel->Data.clear();
    PostPrivateMessage(this, WM_CHANNELREQUEST);
}

// Each message handles one queued request; while a command runs (FBusy), it reposts itself after
// kRetryMs instead of waiting, so the event loop keeps turning.
void TMainForm::ChannelRequestMessage()
{
    if (FChannelRequests.empty())
        return;
    if (FBusy) {
        QTimer::singleShot(kRetryMs, this, [this] { PostPrivateMessage(this, WM_CHANNELREQUEST); });
        return;
    }
    const std::string text = std::move(FChannelRequests.front());
    FChannelRequests.pop_front();
    // An empty request is consumed and dropped without raising the window.
    if (text.empty())
        return;
    activateWindow();
    raise();
    Container.FileNameTmp = fs::path(text);
    TRequestResult result;
    RunEngine([&] { result = RunChannelRequest(Container, ScrollLock->State(), [this] { SetglobalpassBtClick(); }); });
    if (!result.SaveFolder.empty())
        FSaveFolder = QString::fromStdString(result.SaveFolder.string());
    if (result.Outcome != TRequestOutcome::OpenContainer)
        return;
    // The path is kept and written back, so whatever the save prompt does to FileNameTmp,
    // WM_OPENFILE loads the requested file.
    const fs::path file = Container.FileNameTmp;
    if (!MayReplaceCatalogue())
        return;
    Container.FileNameTmp = file;
    PostPrivateMessage(this, WM_OPENFILE);
}

// True when the current catalogue may be discarded: pending copies must allow it, and then either
// nothing is unsaved, the user answers No, or the user answers Yes and the save leaves nothing
// modified. Cancel, or a save that leaves changes, gives false.
bool TMainForm::MayReplaceCatalogue()
{
    if (!AskPendingCopies())
        return false;
    if (!Container.Modified() || Container.Tree.Empty())
        return true;
    const int answer = AskToSaveChanges();
    if (answer == mrYes)
        RunEngine([this] { SaveContainer(Container, false); });
    return answer == mrNo || (answer == mrYes && !Container.Modified());
}

}  // namespace pyxa
