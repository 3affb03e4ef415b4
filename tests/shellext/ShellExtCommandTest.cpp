/*
 * Tests the shell extension's command side. ShellExtRequest formats the text sent for a verb and
 * its paths. ShellExtVerbOf maps command-line words to verbs. InvokeShellExtCommand probes for the
 * running program, starts it if needed, waits between probes and sends the request.
 * ScriptedServices replaces probe, start, sleep and send with lambdas driven by a SystemScript and
 * counted in a SystemLog, so each case states the message that comes back and how many starts,
 * pauses and sends happened.
 */
#include "ShellExtCommand.h"

#include "support/NamedCase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

struct RequestCase {
    std::string Name;
    TShellExtVerb Verb;
    std::vector<fs::path> Paths;
    std::string Request;
};

class ShellExtRequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(ShellExtRequestTest, TheHeaderFollowsTheEntryAndEveryPathTakesALine)
{
    EXPECT_EQ(ShellExtRequest(GetParam().Verb, GetParam().Paths), GetParam().Request);
}

// FileCount is the number of paths, and DefFolder is 1 only for AddWithin. Every line, the header
// included, ends in CRLF, and paths pass through unchanged, blanks and non-ASCII text included.
INSTANTIATE_TEST_SUITE_P(
    Entries, ShellExtRequestTest,
    testing::Values(RequestCase {"AddOneFolder",
                                 TShellExtVerb::Add,
                                 {"/home/u/photos"},
                                 "FileCount=1|DefFolder=0|Encrypt=0\r\n/home/u/photos\r\n"},
                    RequestCase {"AddWithinFolder",
                                 TShellExtVerb::AddWithin,
                                 {"/a/one", "/a/two words", "/a/été"},
                                 "FileCount=3|DefFolder=1|Encrypt=0\r\n/a/one\r\n/a/two words\r\n/a/été\r\n"},
                    RequestCase {"OpenContainer",
                                 TShellExtVerb::Open,
                                 {"/a/b.PYXA"},
                                 "FileCount=1|DefFolder=0|Encrypt=0\r\n/a/b.PYXA\r\n"}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST(ShellExtVerbTest, OnlyTheThreeEntriesAreVerbs)
{
    EXPECT_EQ(ShellExtVerbOf("add"), TShellExtVerb::Add);
    EXPECT_EQ(ShellExtVerbOf("add-within"), TShellExtVerb::AddWithin);
    EXPECT_EQ(ShellExtVerbOf("open"), TShellExtVerb::Open);
    // Matching is exact, so a different case, another word or a trailing blank is rejected.
    for (const char* word : {"", "Add", "extract", "open "})
        EXPECT_FALSE(ShellExtVerbOf(word)) << word;
}

// A system whose window comes up after a given number of probes once started.
struct SystemScript {
    bool RunningAtFirst = false;
    bool StartSucceeds = true;
    int ProbesUntilUp = 0;  // after the start; -1: never comes up
    int FailingProbe = 0;   // the probe (counted from 1) that cannot be made; 0: none
    bool ChannelTakes = true;
    bool SendThrows = false;
};

struct SystemLog {
    int Probes = 0;
    int Starts = 0;
    int Pauses = 0;
    std::vector<std::string> Sent;
};

TShellExtServices ScriptedServices(const SystemScript& script, SystemLog& log)
{
    TShellExtServices services;
    // The checks run in order: a scripted failing probe wins, then RunningAtFirst. After that the
    // program is up only once it has been started and the probe count exceeds ProbesUntilUp.
    services.ProbeProgram = [&script, &log] {
        ++log.Probes;
        if (log.Probes == script.FailingProbe)
            return TProbeResult::Failed;
        if (script.RunningAtFirst)
            return TProbeResult::Running;
        // log.Probes also counts the probe made before the start; with ProbesUntilUp=4, the fifth
        // probe is the first to report Running.
        const bool up = log.Starts > 0 && script.ProbesUntilUp >= 0 && log.Probes > script.ProbesUntilUp;
        return up ? TProbeResult::Running : TProbeResult::NotRunning;
    };
    services.StartProgram = [&script, &log] {
        ++log.Starts;
        return script.StartSucceeds;
    };
    services.Sleep = [&log](std::chrono::milliseconds pause) {
        // Every pause must be kWaitPause, so the cases only need to check the count.
        EXPECT_EQ(pause, kWaitPause);
        ++log.Pauses;
    };
    services.SendRequest = [&script, &log](const std::string& request) {
        // Throwing before logging means the UnexpectedError case records no send, which is why its
        // Sent is false.
        if (script.SendThrows)
            throw std::runtime_error("broken");
        log.Sent.push_back(request);
        return script.ChannelTakes;
    };
    return services;
}

struct InvokeCase {
    std::string Name;
    SystemScript Script;
    std::string Message;  // empty: none
    std::string Caption;
    int Starts;
    int Pauses;
    bool Sent;
};

class ShellExtInvokeTest : public testing::TestWithParam<InvokeCase> {};

TEST_P(ShellExtInvokeTest, StartsWaitsAndSendsOrNamesTheFailure)
{
    const InvokeCase& c = GetParam();
    SystemLog log;
    // Every case uses the Add verb and the same two paths; only the script differs.
    const auto message = InvokeShellExtCommand(TShellExtVerb::Add, {"/x/a", "/x/b"}, ScriptedServices(c.Script, log));
    if (c.Message.empty()) {
        // The streamed Text is evaluated only when the expectation fails, that is, when a message
        // exists.
        EXPECT_FALSE(message) << message->Text;
    } else {
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Text, c.Message);
        EXPECT_EQ(message->Caption, c.Caption);
    }
    EXPECT_EQ(log.Starts, c.Starts);
    EXPECT_EQ(log.Pauses, c.Pauses);
    EXPECT_EQ(log.Sent.size(), c.Sent ? 1u : 0u);
}

constexpr const char* kCaption = "Pyxa Shell Extension";

// ChannelRefuses still logs one send, because the request was handed over and refused;
// UnexpectedError logs none and has its own caption.
INSTANTIATE_TEST_SUITE_P(
    Systems, ShellExtInvokeTest,
    testing::Values(
        InvokeCase {"WindowRunning", {.RunningAtFirst = true}, "", "", 0, 0, true},
        InvokeCase {"WindowStartedComesUp", {.ProbesUntilUp = 4}, "", "", 1, 4, true},
        InvokeCase {"WindowUpInTheLastRound", {.ProbesUntilUp = kWaitRounds}, "", "", 1, kWaitRounds, true},
        InvokeCase {"StartFails", {.StartSucceeds = false}, "Cannot start application.", kCaption, 1, 0, false},
        InvokeCase {"NeverComesUp", {.ProbesUntilUp = -1}, "Time-out waiting for application.", kCaption, 1, 50, false},
        InvokeCase {"FirstProbeFails", {.FailingProbe = 1}, "Cannot create mutex.", kCaption, 0, 0, false},
        InvokeCase {"ProbeFailsWhileWaiting",
                    {.ProbesUntilUp = 5, .FailingProbe = 3},
                    "Cannot create mutex.",
                    kCaption,
                    1,
                    2,
                    false},
        InvokeCase {"ChannelRefuses",
                    {.RunningAtFirst = true, .ChannelTakes = false},
                    "Cannot communicate with application.",
                    kCaption,
                    0,
                    0,
                    true},
        InvokeCase {"UnexpectedError",
                    {.RunningAtFirst = true, .SendThrows = true},
                    "Error running Shell Extension Menu.",
                    "Pyxa error",
                    0,
                    0,
                    false}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST(ShellExtInvokeTest, NothingIsSentWithoutPaths)
{
    SystemLog log;
    // An empty path list gives no message and the program is not even probed.
    EXPECT_FALSE(InvokeShellExtCommand(TShellExtVerb::Add, {}, ScriptedServices({.RunningAtFirst = true}, log)));
    EXPECT_EQ(log.Probes, 0);
    EXPECT_TRUE(log.Sent.empty());
}

}  // namespace
}  // namespace pyxa
