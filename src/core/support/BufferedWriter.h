#pragma once
// Writes to another stream through a buffer, so that many small writes (the blocks of a container
// of small items) become a few large ones. Flush before the stream below is used directly.

#include "support/Stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pyxa {

class TBufferedWriter : public TStream {
public:
    static constexpr size_t kDefaultCapacity = 1 << 20;

    explicit TBufferedWriter(TStream& target, size_t capacity = kDefaultCapacity);

    int64_t Read(void*, int64_t) override { return -1; }
    // A failed write below fails this and every later write.
    bool Write(const void* buffer, int64_t count) override;
    bool Seek(int64_t position) override;
    int64_t Position() const override { return FPosition; }
    int64_t Size() const override;

    // Writes what is buffered; false when that or an earlier write failed.
    bool Flush();

private:
    TStream& FTarget;
    const size_t FCapacity;
    std::vector<uint8_t> FBuffer;
    int64_t FPosition;
    bool FFailed = false;
};

}  // namespace pyxa
