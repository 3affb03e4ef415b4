#pragma once
// The text of the progress line that a run shows on a terminal: what it does, how far it is in
// bytes, how fast it goes and how long it still needs. Fields keep their width while a run goes
// on, so that the line does not jump as it is redrawn.

#include "support/Host.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pyxa::cli {

// "0 B", "999 B", "1.0 KB", "105.2 MB": units of 1024, at most three digits before the point.
std::string ByteCountText(int64_t bytes);
// "0:03", "59:59", "1:00:00"; "--" beyond 99 hours.
std::string TimeLeftText(int64_t seconds);
// The rate of bytes done in a time; nothing until the run has gone on long enough, and done
// something, for a rate to mean anything.
std::optional<double> BytesPerSecond(int64_t bytes, double elapsedSeconds);
// e.g. "Adding      42%  105.2 MB of 250.3 MB   48.1 MB/s  0:03 left"; without a rate, "--" stands
// for the rate and the time left.
std::string ProgressLineText(TProgressPhase phase, int64_t doneBytes, int64_t totalBytes,
                             std::optional<double> bytesPerSecond);

}  // namespace pyxa::cli
