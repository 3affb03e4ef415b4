/*
 * Turns a verb word and paths into the request for the Pyxa window and carries out the command. It
 * checks the instance mutex, starts the program when none runs and waits for it, then sends the
 * request. Each step is one of the injected TShellExtServices. A failure inside is thrown as
 * TCommandFailure and turned into the message the caller shows.
 */
#include "ShellExtCommand.h"

#include <exception>

namespace pyxa {

namespace {

constexpr const char* kCaption = "Pyxa Shell Extension";
constexpr const char* kErrorCaption = "Pyxa error";

// Raised inside the command to end it with one message.
struct TCommandFailure {
    const char* Text;
};

void StartAndWait(const TShellExtServices& services)
{
    if (!services.StartProgram())
        throw TCommandFailure {"Cannot start application."};
    // A pause comes before each probe: 50 rounds of 100 ms give a started program about 5 seconds
    // to create its mutex.
    for (int round = 0; round < kWaitRounds; ++round) {
        services.Sleep(kWaitPause);
        switch (services.ProbeProgram()) {
        case TProbeResult::Running: return;
        case TProbeResult::Failed: throw TCommandFailure {"Cannot create mutex."};
        case TProbeResult::NotRunning: break;
        }
    }
    throw TCommandFailure {"Time-out waiting for application."};
}

void EnsureProgramRuns(const TShellExtServices& services)
{
    // A probe that fails outright ends the command; only NotRunning leads to starting a program.
    switch (services.ProbeProgram()) {
    case TProbeResult::Failed: throw TCommandFailure {"Cannot create mutex."};
    case TProbeResult::NotRunning: StartAndWait(services); break;
    case TProbeResult::Running: break;
    }
}

}  // namespace

std::optional<TShellExtVerb> ShellExtVerbOf(std::string_view word)
{
    if (word == "add")
        return TShellExtVerb::Add;
    if (word == "add-within")
        return TShellExtVerb::AddWithin;
    if (word == "open")
        return TShellExtVerb::Open;
    return std::nullopt;
}

std::string ShellExtRequest(TShellExtVerb verb, const std::vector<std::filesystem::path>& paths)
{
    // For Add with paths /a and /b this yields
    // "FileCount=2|DefFolder=0|Encrypt=0\r\n/a\r\n/b\r\n"; only AddWithin sets DefFolder=1, so Add
    // and Open build the same request.
    std::string request = "FileCount=" + std::to_string(paths.size()) +
                          (verb == TShellExtVerb::AddWithin ? "|DefFolder=1" : "|DefFolder=0") + "|Encrypt=0\r\n";
    for (const std::filesystem::path& path : paths)
        request += path.string() + "\r\n";
    return request;
}

std::optional<TShellExtMessage> InvokeShellExtCommand(TShellExtVerb verb,
                                                      const std::vector<std::filesystem::path>& paths,
                                                      const TShellExtServices& services)
{
    // With no paths nothing is probed or started, and no message is returned.
    if (paths.empty())
        return std::nullopt;
    try {
        EnsureProgramRuns(services);
        if (!services.SendRequest(ShellExtRequest(verb, paths)))
            return TShellExtMessage {kCaption, "Cannot communicate with application."};
    } catch (const TCommandFailure& failure) {
        return TShellExtMessage {kCaption, failure.Text};
    } catch (const std::exception&) {
        return TShellExtMessage {kErrorCaption, "Error running Shell Extension Menu."};
    }
    return std::nullopt;
}

}  // namespace pyxa
