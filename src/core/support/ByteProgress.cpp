/*
 * Keeps a running byte total and reports it with the fixed total to the host, starting from zero
 * when constructed.
 */
#include "support/ByteProgress.h"

namespace pyxa {

TByteProgress::TByteProgress(THost& host, TProgressPhase phase, int64_t totalBytes)
    : FHost(host), FPhase(phase), FTotal(totalBytes)
{
    FHost.ReportProgress(FPhase, 0, FTotal);
}

void TByteProgress::Add(int64_t bytes)
{
    FDone += bytes;
    FHost.ReportProgress(FPhase, FDone, FTotal);
}

}  // namespace pyxa
