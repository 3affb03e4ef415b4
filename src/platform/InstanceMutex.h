#pragma once
// The named mutex by which helpers find a running instance that takes requests: a lock file of
// that name in the user's runtime folder, never unlinked. Every instance holds a shared lock on
// it for its life; the kernel drops the lock when the process ends, however it ends.

#include <string>

namespace pyxa {

inline constexpr const char* kInstanceMutexName = "MUTEXPYXASE";

class TInstanceMutex {
public:
    TInstanceMutex() = default;
    ~TInstanceMutex();
    TInstanceMutex(const TInstanceMutex&) = delete;
    TInstanceMutex& operator=(const TInstanceMutex&) = delete;

    // Takes this process's share of the mutex; false when the file cannot be made or locked.
    bool Create(const std::string& name = kInstanceMutexName);

private:
    int FHandle = -1;
};

enum class TMutexProbe {
    Exists,  // some live process holds the mutex
    Absent,
    Failed,  // the mutex file cannot be made (no usable runtime folder)
};

TMutexProbe ProbeMutex(const std::string& name = kInstanceMutexName);

}  // namespace pyxa
