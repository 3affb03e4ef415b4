/*
 * Finds the user's desktop folder by running xdg-user-dir, and falls back to $HOME/Desktop.
 */
#include "DesktopFolder.h"

#include <glib.h>

#include <cstdlib>

namespace pyxa {

namespace fs = std::filesystem;

fs::path UserDesktopFolder()
{
    char* output = nullptr;
    const char* argv[] = {"xdg-user-dir", "DESKTOP", nullptr};
    int status = 0;
    fs::path folder;
    // The output is used only when the tool ran, exited successfully and printed something;
    // g_strchomp drops the trailing newline.
    if (g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr,
                     &output, nullptr, &status, nullptr) &&
        g_spawn_check_wait_status(status, nullptr) && output)
        folder = g_strchomp(output);
    g_free(output);
    // A relative or empty answer is rejected, and without HOME the result is an empty path.
    if (folder.is_absolute())
        return folder;
    const char* home = std::getenv("HOME");
    return home ? fs::path(home) / "Desktop" : fs::path();
}

}  // namespace pyxa
