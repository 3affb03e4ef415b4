// Generates a container of many file items in nested folders, opens it and runs the integrity
// test over it, reporting the time of each step and the peak memory.
//   bench_test_container [ITEMS]   (default 1000000)

#include "BenchContainer.h"
#include "BenchUtil.h"
#include "container/IntegrityTest.h"
#include "container/OpenContainer.h"
#include "support/FakeHost.h"

#include <cstdio>
#include <cstdlib>

using namespace pyxa;

int main(int argc, char** argv)
{
    const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const bench::ScratchFolder scratch("pyxa-bench-test");
    const auto archive = bench::GenerateWideContainer(scratch.Path(), items);

    test::FakeHost host;
    TContainer container(host);
    container.WorkingFolder.Create(scratch.Path());
    auto start = std::chrono::steady_clock::now();
    if (ReadContainer(container, archive) != OpenResult::Ok)
        return 1;
    std::printf("open: %d nodes in %.1f ms\n", container.Tree.Count(), bench::MillisecondsSince(start));
    start = std::chrono::steady_clock::now();
    const TIntegrityOutcome outcome = TestPyxaFile(container);
    std::printf("test: %s, %d errors in %.1f ms; peak RSS %.1f MiB\n", outcome.Passed() ? "passed" : "FAILED",
                outcome.Errors, bench::MillisecondsSince(start), bench::PeakRssMiB());
    container.CloseCatalogue(false);
    return outcome.Passed() ? 0 : 1;
}
