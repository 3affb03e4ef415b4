// A container holding about 1 GiB of item data: the time of a full rewrite, then of the
// index-only rewrite after one rename.
//   bench_save [MiB]   (default 1024)

#include "BenchUtil.h"
#include "PendingNoise.h"
#include "container/SaveContainer.h"
#include "support/FakeHost.h"

#include <cstdio>
#include <cstdlib>

using namespace pyxa;

int main(int argc, char** argv)
{
    const int64_t mib = argc > 1 ? std::atoll(argv[1]) : 1024;
    bench::ScratchFolder scratch("pyxa-bench-save");
    test::FakeHost host;
    TContainer container(host);
    container.WorkingFolder.Create(scratch.Path());

    // Noise from a fixed seed barely compresses, and the pending items make the first save copy
    // data rather than pack it.
    bench::AddPendingNoiseItems(container, mib, 42);
    container.SetModified(true, true);
    // The save takes its target path from the host.
    host.SaveTargets.push_back((scratch.Path() / "big.pyxa").string());

    // With item data marked modified, this first save writes every byte.
    auto start = std::chrono::steady_clock::now();
    if (SaveContainer(container, false) != SaveResult::Ok)
        return 1;
    const double fullMs = bench::MillisecondsSince(start);

    container.Tree.TopLevel(0)->Item().Name = "renamed.bin";
    // Only the index is marked modified this time, so the second save rewrites just the index.
    container.SetModified(true, false);
    start = std::chrono::steady_clock::now();
    if (SaveContainer(container, false) != SaveResult::Ok)
        return 1;
    const double indexMs = bench::MillisecondsSince(start);
    std::printf("container of %lld MiB: full rewrite %.0f ms, index-only rewrite after a rename %.1f ms\n",
                static_cast<long long>(mib), fullMs, indexMs);
    return 0;
}
