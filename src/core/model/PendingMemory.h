#pragma once
// Packed data of pending items kept in memory instead of a temporary file each. Adding many small
// files then costs no file per item; one budget per container bounds what is held, so that adding
// a great many still cannot fill memory: past it, packed data goes to temporary files again.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace pyxa {

inline constexpr int64_t kPendingMemoryLimit = 256 * 1024 * 1024;

// The bytes held by the packed data of one container's items; claimed and released from any
// thread.
class TPendingMemory {
public:
    explicit TPendingMemory(int64_t limit) : FLimit(limit) {}
    // False, claiming nothing, when count bytes more would pass the limit.
    bool TryClaim(int64_t count);
    void Release(int64_t count) { FClaimed.fetch_sub(count); }
    int64_t Claimed() const { return FClaimed.load(); }

private:
    const int64_t FLimit;
    std::atomic<int64_t> FClaimed {0};
};

// One item's packed data; its bytes count against the budget until the last holder lets go.
class TPackedBytes {
public:
    TPackedBytes(std::vector<uint8_t> bytes, std::shared_ptr<TPendingMemory> budget);
    ~TPackedBytes();
    TPackedBytes(const TPackedBytes&) = delete;
    TPackedBytes& operator=(const TPackedBytes&) = delete;

    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    const std::vector<uint8_t> FBytes;
    const std::shared_ptr<TPendingMemory> FBudget;
};

// The bytes held within the budget, or nothing (the bytes left with the caller) when it is spent.
std::shared_ptr<const TPackedBytes> HoldPackedBytes(std::vector<uint8_t>& bytes,
                                                    const std::shared_ptr<TPendingMemory>& budget);

}  // namespace pyxa
