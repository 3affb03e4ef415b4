#pragma once
// Paths to remove when an interrupt or termination signal ends the process (StartSignalCleanup):
// the working folder, a partial file under construction. A registration lasts as long as its
// object, so a scratch file registers beside its own owner:
//
//     TScratchFile partial(name);
//     TRemoveOnSignal removal(partial.Path());
//
// A folder goes with everything in it; a link goes itself, never its target.

#include <cstdint>
#include <filesystem>

namespace pyxa {

class TRemoveOnSignal {
public:
    explicit TRemoveOnSignal(std::filesystem::path path);
    ~TRemoveOnSignal();
    TRemoveOnSignal(const TRemoveOnSignal&) = delete;
    TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;

private:
    uint64_t FId;
};

// Removes every path registered now; failures are ignored.
void RemoveRegisteredPaths();

}  // namespace pyxa
