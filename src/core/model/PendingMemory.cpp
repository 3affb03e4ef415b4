/*
 * Packed bytes are held in memory only while a shared budget allows it. HoldPackedBytes claims
 * their size first and, on success, wraps them in a TPackedBytes whose destructor gives that size
 * back.
 */
#include "model/PendingMemory.h"

namespace pyxa {

bool TPendingMemory::TryClaim(int64_t count)
{
    int64_t claimed = FClaimed.load();
    do {
        // Written as count > limit - claimed so the sum cannot overflow; a failed
        // compare_exchange_weak reloads claimed and the check repeats.
        if (count > FLimit - claimed)
            return false;
    } while (!FClaimed.compare_exchange_weak(claimed, claimed + count));
    return true;
}

TPackedBytes::TPackedBytes(std::vector<uint8_t> bytes, std::shared_ptr<TPendingMemory> budget)
    : FBytes(std::move(bytes)), FBudget(std::move(budget))
{
}

TPackedBytes::~TPackedBytes()
{
    FBudget->Release(static_cast<int64_t>(FBytes.size()));
}

std::shared_ptr<const TPackedBytes> HoldPackedBytes(std::vector<uint8_t>& bytes,
                                                    const std::shared_ptr<TPendingMemory>& budget)
{
    if (!budget->TryClaim(static_cast<int64_t>(bytes.size())))
        return nullptr;
    // Codecs leave room for the worst case; only what is held counts against the budget.
    bytes.shrink_to_fit();
    return std::make_shared<const TPackedBytes>(std::move(bytes), budget);
}

}  // namespace pyxa
