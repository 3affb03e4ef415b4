/*
 * Drives a CliHost directly, with both streams captured and its clock replaced by a value the test
 * sets, to check how the single progress line on standard error is drawn, throttled and cleared.
 * At moves the clock and reports one progress step, and Redraws counts the clear sequences that
 * begin each drawing. The tests cover the redraw rate, per-run rate and time left, warnings and
 * status texts that interrupt the line, and a host with Progress off.
 */
#include "CliHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace pyxa::cli {
namespace {

using namespace std::chrono_literals;

// Carriage return followed by the erase-to-end-of-line escape; every drawing or clearing of the
// line starts with it, so counting it counts redraws.
const std::string kClear = "\r\033[K";

// A host whose clock only moves when the test says so.
class CliProgressTest : public ::testing::Test {
protected:
    CliProgressTest()
    {
        Host.Progress = true;
        // The lambda captures this and reads Now on each call, so a test moves time only by
        // assigning Now.
        Host.Clock = [this] { return Now; };
    }

    void At(std::chrono::milliseconds elapsed, int64_t done, int64_t total = 2048,
            TProgressPhase phase = TProgressPhase::Adding)
    {
        Now = std::chrono::steady_clock::time_point {} + elapsed;
        Host.ReportProgress(phase, done, total);
    }

    // How often the line was drawn or cleared.
    size_t Redraws() const
    {
        size_t count = 0;
        for (size_t at = Err.str().find(kClear); at != std::string::npos; at = Err.str().find(kClear, at + 1))
            ++count;
        return count;
    }

    std::ostringstream Out;
    std::ostringstream Err;
    CliHost Host {Out, Err};
    std::chrono::steady_clock::time_point Now;
};

TEST_F(CliProgressTest, DrawsAtMostTenTimesASecondAndAlwaysTheEnd)
{
    At(0ms, 0);
    At(30ms, 100);
    At(60ms, 200);
    At(99ms, 300);
    // The first report draws at once; those at 30, 60 and 99 ms fall within 100 ms of it and are
    // skipped.
    EXPECT_EQ(Redraws(), 1u) << Err.str();
    At(100ms, 400);
    At(150ms, 500);
    EXPECT_EQ(Redraws(), 2u) << Err.str();
    // Reaching the total is drawn at 160 ms though only 60 ms after the last drawing, and the
    // repeated final report at 170 ms is not drawn again.
    At(160ms, 2048);
    At(170ms, 2048);
    // 400 of 2048 is 19.5%, shown as 19, so the percentage is rounded down.
    EXPECT_EQ(Err.str(), kClear + "Adding       0%       0 B of 2.0 KB          --  -- left" + kClear +
                             "Adding      19%     400 B of 2.0 KB          --  -- left" + kClear +
                             "Adding     100%    2.0 KB of 2.0 KB          --  0:00 left");
    // The run's end leaves a clean line for the texts that follow.
    Host.SetBusy(false, false);
    EXPECT_EQ(Err.str().substr(Err.str().size() - kClear.size()), kClear);
}

TEST_F(CliProgressTest, RateAndTimeLeftCountFromTheStartOfEachRun)
{
    At(0ms, 0, 4 * 1024 * 1024);
    At(1000ms, 1024 * 1024, 4 * 1024 * 1024);
    EXPECT_NE(Err.str().find("Adding      25%    1.0 MB of 4.0 MB    1.0 MB/s  0:03 left"), std::string::npos)
        << Err.str();
    // A save starts after the add: its start replaces the add's line at once, and its rate counts
    // only its own time and bytes.
    At(1020ms, 0, 8 * 1024 * 1024, TProgressPhase::Saving);
    At(3020ms, 4 * 1024 * 1024, 8 * 1024 * 1024, TProgressPhase::Saving);
    EXPECT_NE(Err.str().find("Saving       0%       0 B of 8.0 MB          --  -- left"), std::string::npos)
        << Err.str();
    // The save's 4 MB took 2000 ms from its own start at 1020 ms, giving 2.0 MB/s and 0:02 for the
    // 4 MB left.
    EXPECT_NE(Err.str().find("Saving      50%    4.0 MB of 8.0 MB    2.0 MB/s  0:02 left"), std::string::npos)
        << Err.str();
}

TEST_F(CliProgressTest, AWarningGetsALineOfItsOwnAndTheProgressLineComesBack)
{
    At(0ms, 0);
    At(500ms, 1024);
    Err.str("");
    Now += 10ms;
    Host.Display("CRC error on file", "b.txt", liWarning, true, true);
    EXPECT_EQ(Err.str(), kClear + "warning: CRC error on file: b.txt\n" + kClear +
                             "Adding      50%    1.0 KB of 2.0 KB    2.0 KB/s  0:01 left");
}

TEST_F(CliProgressTest, ItemNamesStayOffTheLineDuringARun)
{
    Host.SetStatusText("Saving file, please wait...");
    EXPECT_EQ(Err.str(), kClear + "Saving file, please wait...");
    At(0ms, 0);
    Err.str("");
    Host.SetStatusText("Adding \"a.txt\", please wait...");
    EXPECT_EQ(Err.str(), "");
    EXPECT_EQ(Host.LastStatus(), "Adding \"a.txt\", please wait...");
    // Between runs status texts show again.
    Host.SetBusy(false, false);
    Err.str("");
    Host.SetStatusText("Generating XML index...");
    EXPECT_EQ(Err.str(), kClear + "Generating XML index...");
}

TEST_F(CliProgressTest, NothingOfTheLineWithoutATerminal)
{
    Host.Progress = false;
    At(0ms, 0);
    Host.SetStatusText("Adding \"a.txt\", please wait...");
    At(500ms, 1024);
    Host.Display("CRC error on file", "b.txt", liWarning, true, true);
    At(1000ms, 2048);
    Host.SetBusy(false, false);
    Host.EndProgress();
    EXPECT_EQ(Err.str(), "warning: CRC error on file: b.txt\n");
    EXPECT_EQ(Out.str(), "");
}

}  // namespace
}  // namespace pyxa::cli
