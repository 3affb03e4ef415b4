#pragma once
// Starting the desktop's default program for a document, and learning when its process ends.
// A process is only a hint: a program activated over D-Bus has none of its own, and many hand
// the document to an instance already running and exit at once.

#include <filesystem>
#include <functional>
#include <string>

namespace pyxa {

struct TLaunchResult {
    bool Started = false;
    int Pid = 0;  // 0: no process of its own to wait for
};

// Starts the default application of the document's type (guessed from its name and its first
// bytes) on the document. Not started when the type has no application or the start failed.
TLaunchResult LaunchDefaultProgram(const std::filesystem::path& document);

// Starts a program without arguments in a session of its own, so that it outlives its starter.
bool StartProgram(const std::filesystem::path& program);

// Starts the default application of a content type without a document.
bool StartDefaultApplicationForType(const std::string& contentType);

// Calls ended once the child process pid has ended, and reaps it. The call comes from GLib's
// main context, which Qt's event loop runs on Linux.
void WatchChildProcess(int pid, std::function<void()> ended);

}  // namespace pyxa
