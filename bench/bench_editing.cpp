// The catalogue editing commands on a large catalogue, engine time only: find with a mask, sort of
// the whole tree with its subfolders, and delete of a branch of half the items; then the same
// commands on a chain of nested folders, where a walk that is quadratic in the depth would show.
//   bench_editing [ITEMS] [DEPTH]
// Bounds at the default sizes (1,000,000 items): find < 0.5 s, sort < 1 s, delete < 0.5 s.

#include "BenchUtil.h"
#include "editing/DeleteItems.h"
#include "editing/Find.h"
#include "editing/Sort.h"
#include "support/FakeHost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace pyxa;

namespace {

std::unique_ptr<TItemInfo> Item(const std::string& name, bool folder)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = folder;
    item->Size = folder ? 0 : 1000;
    return item;
}

// Two top-level branches of items / 2 nodes each: 500 folders per branch, files in reverse order
// of their names so that sorting has work to do.
TTreeNode* BuildWide(TCatalogue& tree, int items)
{
    const int perBranch = items / 2;
    const int folders = 500;
    const int filesPerFolder = perBranch / folders - 1;
    TTreeNode* first = nullptr;
    for (const char* branch : {"Half one", "Half two"}) {
        TTreeNode* top = tree.Add(nullptr, Item(branch, true));
        first = first ? first : top;
        for (int f = folders - 1; f >= 0; --f) {
            TTreeNode* folder = tree.Add(top, Item("Folder " + std::to_string(f), true));
            for (int i = filesPerFolder - 1; i >= 0; --i)
                tree.Add(folder, Item("file " + std::to_string(i) + (i % 3 ? ".txt" : ".dat"), false));
        }
    }
    return first;
}

TTreeNode* BuildChain(TCatalogue& tree, int depth)
{
    TTreeNode* top = tree.Add(nullptr, Item("level 0", true));
    TTreeNode* parent = top;
    for (int level = 1; level < depth; ++level) {
        tree.Add(parent, Item("b" + std::to_string(level) + ".txt", false));
        parent = tree.Add(parent, Item("level " + std::to_string(level), true));
    }
    return top;
}

struct TTimes {
    double Find = 0;
    double Sort = 0;
    double Delete = 0;
};

TTimes Measure(TContainer& container, TTreeNode* branch, const char* what)
{
    TTimes times;
    auto start = std::chrono::steady_clock::now();
    const std::optional<TFindResult> found = FindItems(container, nullptr, "*7*.t?t", false);
    times.Find = bench::MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    container.SetSelectedItem(nullptr);
    SortCommand(container, true);
    times.Sort = bench::MillisecondsSince(start);
    const int total = container.Tree.Count();
    start = std::chrono::steady_clock::now();
    const TDeleteCounts deleted = DeleteBranch(container, branch);
    times.Delete = bench::MillisecondsSince(start);
    std::printf("%s, %d items: find %.0f ms (%zu found), sort with subfolders %.0f ms, delete of %d items %.0f ms\n",
                what, total, times.Find, found ? found->Found.size() : 0, times.Sort, deleted.Total(), times.Delete);
    return times;
}

}  // namespace

int main(int argc, char** argv)
{
    const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int depth = argc > 2 ? std::atoi(argv[2]) : 100000;
    test::FakeHost host;
    TContainer container(host);
    const TTimes wide = Measure(container, BuildWide(container.Tree, items), "wide catalogue");
    container.CloseCatalogue(false);
    Measure(container, BuildChain(container.Tree, depth), "chain of nested folders");
    container.CloseCatalogue(false);
    std::printf("peak memory %.0f MiB\n", bench::PeakRssMiB());
    const bool defaults = argc == 1;
    const bool withinBounds = wide.Find < 500 && wide.Sort < 1000 && wide.Delete < 500;
    if (defaults && !withinBounds)
        std::printf("FAILED: a command exceeded its bound\n");
    return defaults && !withinBounds ? 1 : 0;
}
