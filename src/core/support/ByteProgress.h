#pragma once
// Counts the bytes of a run's items as each one finishes and tells the host, so that a front end
// can show how far the run is; the start of the run is told as nothing done.

#include "support/Host.h"

#include <cstdint>

namespace pyxa {

class TByteProgress {
public:
    TByteProgress(THost& host, TProgressPhase phase, int64_t totalBytes);

    // One more item finished, whatever its outcome.
    void Add(int64_t bytes);

private:
    THost& FHost;
    TProgressPhase FPhase;
    int64_t FTotal;
    int64_t FDone = 0;
};

}  // namespace pyxa
