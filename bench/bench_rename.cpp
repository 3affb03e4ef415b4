// Renames the first top-level item of a container and saves: the index-only rewrite as a user
// meets it, opening included.
//   bench_rename ARCHIVE

#include "BenchUtil.h"
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "support/FakeHost.h"

#include <cstdio>

using namespace pyxa;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    test::FakeHost host;
    TContainer container(host);
    // Where pyxa-cli keeps its own, so that a run killed by bench/crashloop is swept like one of those.
    container.WorkingFolder.Create(SystemTempFolder());
    const auto start = std::chrono::steady_clock::now();
    const bool opened = ReadContainer(container, argv[1]) == OpenResult::Ok && !container.Tree.Empty();
    const double openMs = bench::MillisecondsSince(start);
    bool saved = false;
    if (opened) {
        container.Tree.TopLevel(0)->Item().Name += " renamed";
        container.SetModified(true, false);
        const auto saveStart = std::chrono::steady_clock::now();
        saved = SaveContainer(container, false) == SaveResult::Ok;
        if (saved)
            std::printf("open %.1f ms, rename and index-only save %.1f ms\n", openMs,
                        bench::MillisecondsSince(saveStart));
    }
    container.CloseCatalogue(false);
    container.WorkingFolder.Remove();
    return saved ? 0 : 1;
}
