#pragma once
// Channel ends for tests: a private runtime folder, and an end served on a thread of its own.

#include "AppCommUnit.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>

namespace pyxa::test {

// Answers the messages of one channel end on a thread of its own, as another process would.
class TServing {
public:
    explicit TServing(cAppComm& end)
        : FThread([this, &end] {
              while (!FStop) {
                  pollfd wait {end.Socket(), POLLIN, 0};
                  if (poll(&wait, 1, 20) > 0)
                      end.ProcessMessages();
              }
          })
    {
    }
    ~TServing()
    {
        FStop = true;
        FThread.join();
    }
    TServing(const TServing&) = delete;
    TServing& operator=(const TServing&) = delete;

private:
    std::atomic<bool> FStop {false};
    std::thread FThread;
};

// Points XDG_RUNTIME_DIR somewhere for one test.
class ScopedRuntimeFolder {
public:
    explicit ScopedRuntimeFolder(const std::filesystem::path& folder)
    {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            FOld = old;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~ScopedRuntimeFolder()
    {
        if (FOld)
            setenv("XDG_RUNTIME_DIR", FOld->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    ScopedRuntimeFolder(const ScopedRuntimeFolder&) = delete;
    ScopedRuntimeFolder& operator=(const ScopedRuntimeFolder&) = delete;

private:
    std::optional<std::string> FOld;
};

}  // namespace pyxa::test
