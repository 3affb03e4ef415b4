/*
 * Builds the real TShellExtServices. The probe maps the instance mutex's three states onto
 * TProbeResult. Starting prefers the pyxa program beside this executable, else the default
 * application for container files. Sending converts the request to UTF-16 and delivers it once
 * over a cAppComm client connection.
 */
#include "ShellExtServices.h"

#include "AppCommUnit.h"
#include "InstanceMutex.h"
#include "Launcher.h"
#include "support/Utf16.h"

#include <cstring>
#include <thread>
#include <unistd.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

TProbeResult ProbeWindow()
{
    switch (ProbeMutex()) {
    case TMutexProbe::Exists: return TProbeResult::Running;
    case TMutexProbe::Absent: return TProbeResult::NotRunning;
    case TMutexProbe::Failed: break;
    }
    return TProbeResult::Failed;
}

fs::path SiblingWindowProgram()
{
    std::error_code error;
    // /proc/self/exe names this executable; when it cannot be read the path stays empty and
    // StartWindow falls back to the content type.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path() / kWindowProgramName;
}

bool StartWindow()
{
    const fs::path sibling = SiblingWindowProgram();
    if (!sibling.empty() && access(sibling.c_str(), X_OK) == 0)
        return StartProgram(sibling);
    return StartDefaultApplicationForType(kContainerContentType);
}

std::vector<uint8_t> Utf16Bytes(const std::string& text)
{
    const std::u16string units = Utf8ToUtf16(text);
    // Two bytes per UTF-16 unit in host byte order: "ab" gives 4 bytes.
    std::vector<uint8_t> bytes(units.size() * sizeof(char16_t));
    std::memcpy(bytes.data(), units.data(), bytes.size());
    return bytes;
}

bool SendToWindow(const std::string& request)
{
    cAppComm channel;
    // Only a result of 1 counts as connected; any other value means the request is not sent.
    if (channel.ConnectClient() != 1)
        return false;
    channel.Data = Utf16Bytes(request);
    const bool delivered = channel.SendData() == 1;
    // The connection is closed whether or not the send succeeded.
    channel.DisconnectClient();
    return delivered;
}

}  // namespace

TShellExtServices SystemShellExtServices()
{
    return {ProbeWindow, StartWindow, [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
            SendToWindow};
}

}  // namespace pyxa
