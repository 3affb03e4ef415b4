#pragma once
// Large containers for the save benchmarks: pending items of noise, written as packed data that
// the save copies without looking into it.

#include "BenchUtil.h"
#include "model/Container.h"
#include "support/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pyxa::bench {

// Adds items of 64 MiB at the top level until they hold mib MiB.
inline void AddPendingNoiseItems(TContainer& container, int64_t mib, uint64_t seed)
{
    std::vector<uint8_t> chunk(1 << 20);
    uint64_t state = seed;
    const int64_t itemMiB = 64;
    for (int64_t made = 0; made < mib; made += itemMiB) {
        auto item = std::make_unique<TItemInfo>();
        item->Name = "item " + std::to_string(made / itemMiB) + ".bin";
        item->Size = itemMiB << 20;
        item->TmpCmpFile = container.NewTempFileName();
        TFileStream out(item->TmpCmpFile, TFileMode::Create);
        for (int64_t i = 0; i < itemMiB; ++i) {
            FillNoise(chunk.data(), chunk.size(), state);
            out.Write(chunk.data(), static_cast<int64_t>(chunk.size()));
        }
        container.Tree.Add(nullptr, std::move(item));
    }
}

}  // namespace pyxa::bench
