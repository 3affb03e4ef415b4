#pragma once
// The commands of the file managers' menu entries: make sure a Pyxa window runs, then hand it the
// selected paths as one request over the channel.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pyxa {

enum class TShellExtVerb {
    Add,        // "Add to Pyxa file..."
    AddWithin,  // "Add to Pyxa (within Folder)..."
    Open,       // "Open Pyxa file..."
};

std::optional<TShellExtVerb> ShellExtVerbOf(std::string_view word);

// The request: a header line ("FileCount=N|DefFolder=0|Encrypt=0") and one path per line, each
// line ended by CR LF.
std::string ShellExtRequest(TShellExtVerb verb, const std::vector<std::filesystem::path>& paths);

enum class TProbeResult { Running, NotRunning, Failed };

// What the command needs of the system, replaceable in tests.
struct TShellExtServices {
    std::function<TProbeResult()> ProbeProgram;
    std::function<bool()> StartProgram;
    std::function<void(std::chrono::milliseconds)> Sleep;
    // false when the window's channel does not take the request.
    std::function<bool(const std::string& request)> SendRequest;
};

struct TShellExtMessage {
    std::string Caption;
    std::string Text;
};

// How long the command waits for a program it started: rounds of a pause, then a probe.
inline constexpr int kWaitRounds = 50;
inline constexpr std::chrono::milliseconds kWaitPause {100};

// Carries out the command; the message to show when it failed.
std::optional<TShellExtMessage> InvokeShellExtCommand(TShellExtVerb verb,
                                                      const std::vector<std::filesystem::path>& paths,
                                                      const TShellExtServices& services);

}  // namespace pyxa
