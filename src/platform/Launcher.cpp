/*
 * Finds the desktop's default application for a document or a content type through GIO and starts
 * it, or starts a program directly, in a session of its own. The document's type is guessed from
 * its path and its first bytes. A desktop-entry application is spawned with GLib's reaping turned
 * off, so its pid can be handed to WatchChildProcess. WatchChildProcess moves the callback to the
 * heap, and GLib's destroy notify frees it once the watch ends. TGObject and TGText release
 * GObject references and g_free'd strings at scope end.
 */
#include "Launcher.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace pyxa {

namespace {

template <typename T>
struct TGObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using TGObject = std::unique_ptr<T, TGObjectDeleter<T>>;

struct TGFree {
    void operator()(char* text) const { g_free(text); }
};
using TGText = std::unique_ptr<char, TGFree>;

// Enough of the start of a file for the MIME database's magic rules.
std::string FirstBytes(const std::filesystem::path& document)
{
    // Reads up to 4096 bytes; gcount shrinks the buffer to what was read, so a short, empty or
    // unopenable file gives fewer or no bytes and the guess rests more on the path.
    std::string bytes(4096, '\0');
    std::ifstream file(document, std::ios::binary);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

TGObject<GAppInfo> DefaultApplicationFor(const std::filesystem::path& document)
{
    const std::string bytes = FirstBytes(document);
    const TGText type(
        g_content_type_guess(document.c_str(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr));
    // FALSE does not require the application to accept URIs; the returned reference, or null, is
    // owned by the wrapper.
    return TGObject<GAppInfo>(type ? g_app_info_get_default_for_type(type.get(), FALSE) : nullptr);
}

// Called by the launch for each spawned process; data points at the result's Pid.
void KeepPid(GDesktopAppInfo*, GPid pid, gpointer data)
{
    *static_cast<int*>(data) = pid;
}

void ChildEnded(GPid pid, gint, gpointer data)
{
    // The pid is closed before the callback runs, since the watch has already reaped the child.
    g_spawn_close_pid(pid);
    (*static_cast<std::function<void()>*>(data))();
}

void DeleteCallback(gpointer data)
{
    // GLib's destroy notify for the watch, called after the single ChildEnded, so the heap
    // std::function is freed once.
    delete static_cast<std::function<void()>*>(data);
}

void NewSession(gpointer)
{
    // Runs in the child before exec: setsid takes it out of the starter's session.
    setsid();
}

}  // namespace

TLaunchResult LaunchDefaultProgram(const std::filesystem::path& document)
{
    const TGObject<GAppInfo> application = DefaultApplicationFor(document);
    if (!application)
        return {};
    const TGObject<GFile> file(g_file_new_for_path(document.c_str()));
    const TGText uri(g_file_get_uri(file.get()));
    // A one-element list on the stack; the URI string stays owned by uri, which lives until the
    // launch returns.
    GList uris {uri.get(), nullptr, nullptr};
    const TGObject<GAppLaunchContext> context(g_app_launch_context_new());
    GError* error = nullptr;
    TLaunchResult result;
    if (G_IS_DESKTOP_APP_INFO(application.get())) {
        // Not reaped by GLib, so that the pid stays ours to wait for.
        result.Started = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(application.get()), &uris, context.get(),
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, KeepPid,
            &result.Pid, &error);
    } else {
        // Other GAppInfo kinds give no pid, so Pid stays 0 and there is nothing to wait for.
        result.Started = g_app_info_launch_uris(application.get(), &uris, context.get(), &error);
    }
    g_clear_error(&error);
    // When the launch reports failure but a process was spawned, that process is still watched so
    // that it gets reaped, and Pid is reset so callers see no process.
    if (!result.Started && result.Pid > 0) {
        WatchChildProcess(result.Pid, [] {});
        result.Pid = 0;
    }
    return result;
}

bool StartProgram(const std::filesystem::path& program)
{
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD, GLib reaps the child itself; without G_SPAWN_SEARCH_PATH,
    // program must be a usable path.
    const bool started = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, NewSession, nullptr, nullptr, &error);
    g_clear_error(&error);
    return started;
}

bool StartDefaultApplicationForType(const std::string& contentType)
{
    const TGObject<GAppInfo> application(g_app_info_get_default_for_type(contentType.c_str(), FALSE));
    if (!application)
        return false;
    const TGObject<GAppLaunchContext> context(g_app_launch_context_new());
    GError* error = nullptr;
    // A null file list starts the application without a document.
    const bool started = g_app_info_launch(application.get(), nullptr, context.get(), &error);
    g_clear_error(&error);
    return started;
}

void WatchChildProcess(int pid, std::function<void()> ended)
{
    // The callback is copied to the heap because GLib keeps only a pointer; DeleteCallback frees
    // it when the source is removed.
    g_child_watch_add_full(G_PRIORITY_DEFAULT, pid, ChildEnded, new std::function<void()>(std::move(ended)),
                           DeleteCallback);
}

}  // namespace pyxa
