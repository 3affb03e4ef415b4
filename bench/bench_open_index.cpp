// Generates a container whose index holds many items in nested folders, then measures how long
// opening it takes and how much memory the opening process needs at its peak. At the default size
// the run fails when opening takes 3 s or more, or 1 GiB of memory or more.
//   bench_open_index [ITEMS]   (default 1000000)

#include "BenchContainer.h"
#include "BenchUtil.h"
#include "container/OpenContainer.h"
#include "support/FakeHost.h"

#include <cstdio>
#include <cstdlib>

using namespace pyxa;

namespace {

constexpr int kBoundItems = 1000000;
constexpr double kBoundMilliseconds = 3000;
constexpr double kBoundMiB = 1024;

}  // namespace

int main(int argc, char** argv)
{
    const int items = argc > 1 ? std::atoi(argv[1]) : kBoundItems;
    const bench::ScratchFolder scratch("pyxa-bench-open");
    const auto archive = bench::GenerateWideContainer(scratch.Path(), items);

    test::FakeHost host;
    TContainer container(host);
    container.WorkingFolder.Create(scratch.Path());
    const double before = bench::PeakRssMiB();
    const auto start = std::chrono::steady_clock::now();
    const OpenResult result = ReadContainer(container, archive);
    const double elapsed = bench::MillisecondsSince(start);
    const double peak = bench::PeakRssMiB();
    std::printf("open: %s, %d nodes in %.1f ms; peak RSS %.1f MiB (%.1f MiB before opening)\n",
                ResultMessage(result).c_str(), container.Tree.Count(), elapsed, peak, before);
    container.CloseCatalogue(false);
    if (result != OpenResult::Ok)
        return 1;
    if (items != kBoundItems)
        return 0;
    const bool met = elapsed < kBoundMilliseconds && peak < kBoundMiB;
    std::printf("bound for %d items (< %.0f ms, < %.0f MiB): %s\n", kBoundItems, kBoundMilliseconds, kBoundMiB,
                met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
