/*
 * Starts the default program for a file through LaunchDefaultProgram and checks that
 * WatchChildProcess calls back once that process ends, which needs the GLib main context to be
 * iterated. A type with no program, or a missing file, must start nothing.
 */
#include "DesktopEnvironment.h"
#include "Launcher.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>

namespace pyxa {
namespace {

TEST(Launcher, StartsTheDefaultProgramAndTellsWhenItsProcessEnded)
{
    test::TempDir dir;
    test::WriteFile(dir / "note.txt", "text");
    const TLaunchResult launch = LaunchDefaultProgram(dir / "note.txt");
    ASSERT_TRUE(launch.Started);
    ASSERT_GT(launch.Pid, 0);

    bool ended = false;
    WatchChildProcess(launch.Pid, [&] { ended = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Non-blocking iterations keep polling until the callback fires or ten seconds pass.
    while (!ended && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, FALSE);
    EXPECT_TRUE(ended);
}

TEST(Launcher, ATypeWithoutProgramStartsNothing)
{
    test::TempDir dir;
    test::WriteFile(dir / "data.pyxaorphan", "x");
    EXPECT_FALSE(LaunchDefaultProgram(dir / "data.pyxaorphan").Started);
    EXPECT_FALSE(LaunchDefaultProgram(dir / "missing.pyxaorphan").Started);
}

}  // namespace
}  // namespace pyxa
