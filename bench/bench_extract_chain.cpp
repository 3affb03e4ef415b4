// Generates a container whose folders are nested DEPTH deep, each holding one file, then extracts
// the whole catalogue and runs the integrity test over it, reporting the time of each step.
//   bench_extract_chain [DEPTH]   (default 1000)

#include "BenchContainer.h"
#include "BenchUtil.h"
#include "container/IntegrityTest.h"
#include "container/OpenContainer.h"
#include "support/FakeHost.h"
#include "transfer/Extraction.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace pyxa;

int main(int argc, char** argv)
{
    const int depth = argc > 1 ? std::atoi(argv[1]) : 1000;
    const bench::ScratchFolder scratch("pyxa-bench-chain");
    const auto archive = scratch.Path() / "chain.pyxa";
    bench::GenerateInChild(archive, scratch.Path(),
                           [depth](TCatalogue& tree) { bench::BuildChainCatalogue(tree, depth); });

    test::FakeHost host;
    TContainer container(host);
    container.WorkingFolder.Create(scratch.Path());
    if (ReadContainer(container, archive) != OpenResult::Ok)
        return 1;
    const auto out = scratch.Path() / "out";
    std::filesystem::create_directory(out);
    auto start = std::chrono::steady_clock::now();
    const TExtractionResult extracted = ExtractItems(container, nullptr, out);
    // The error names the whole deep path: its end is what tells.
    const std::string error =
        extracted.Error.substr(extracted.Error.size() - std::min<size_t>(extracted.Error.size(), 60));
    std::printf("extract: %d of %d files in %.1f ms%s%s\n", extracted.Extracted, extracted.Total,
                bench::MillisecondsSince(start), error.empty() ? "" : "; ...", error.c_str());
    start = std::chrono::steady_clock::now();
    const TIntegrityOutcome outcome = TestPyxaFile(container);
    std::printf("test: %s, %d errors in %.1f ms\n", outcome.Passed() ? "passed" : "FAILED", outcome.Errors,
                bench::MillisecondsSince(start));
    container.CloseCatalogue(false);
    return extracted.Extracted == extracted.Total && outcome.Passed() ? 0 : 1;
}
