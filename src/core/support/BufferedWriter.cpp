/*
 * Small writes are gathered in a byte vector and passed to the target in one call when the next
 * write would overflow the capacity. FPosition counts buffered bytes too, and a failed target
 * write sets FFailed for good.
 */
#include "support/BufferedWriter.h"

#include <algorithm>

namespace pyxa {

TBufferedWriter::TBufferedWriter(TStream& target, size_t capacity)
    : FTarget(target), FCapacity(capacity), FPosition(target.Position())
{
    FBuffer.reserve(capacity);
}

bool TBufferedWriter::Write(const void* buffer, int64_t count)
{
    if (FFailed || count < 0)
        return false;
    const auto length = static_cast<size_t>(count);
    if (FBuffer.size() + length > FCapacity && !Flush())
        return false;
    // Writes at least as large as the capacity skip the buffer. With a 1 MiB capacity, 10 bytes
    // buffered and a 2 MiB write, the flush sends the 10 bytes first and then the 2 MiB go
    // straight through, so their order on the target is kept.
    if (length >= FCapacity) {
        FFailed = !FTarget.Write(buffer, count);
    } else {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        FBuffer.insert(FBuffer.end(), bytes, bytes + length);
    }
    FPosition += FFailed ? 0 : count;
    return !FFailed;
}

bool TBufferedWriter::Seek(int64_t position)
{
    if (!Flush() || !FTarget.Seek(position))
        return false;
    FPosition = position;
    return true;
}

int64_t TBufferedWriter::Size() const
{
    return std::max(FTarget.Size(), FPosition);
}

bool TBufferedWriter::Flush()
{
    if (!FFailed && !FBuffer.empty())
        FFailed = !FTarget.Write(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
    FBuffer.clear();
    return !FFailed;
}

}  // namespace pyxa
