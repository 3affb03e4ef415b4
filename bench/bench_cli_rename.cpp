// pyxa-cli rename on a container holding about 1 GiB of item data: the whole process timed, as a
// script meets it, then checked: the same file (inode), the item data bytes untouched.
//   bench_cli_rename [MiB] [RUNS]   (defaults 1024 and 9)

#include "BenchUtil.h"
#include "PendingNoise.h"
#include "codecs/Crc32.h"
#include "container/SaveContainer.h"
#include "format/Layout.h"
#include "support/FakeHost.h"
#include "support/Stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace pyxa;

namespace {

// The median a rename must beat, in milliseconds; main applies it only when the container holds
// 1024 MiB or more.
constexpr double kTargetMs = 50.0;

// Writes a container of pending items of 64 MiB of noise each, so that no packing is timed.
bool MakeContainer(const std::filesystem::path& archive, const std::filesystem::path& scratch, int64_t mib)
{
    // SaveContainer takes no path: the archive path reaches it through the host's SaveTargets,
    // queued below before the save.
    test::FakeHost host;
    TContainer container(host);
    container.WorkingFolder.Create(scratch);
    // A fixed seed gives the same noise on every run; the items stay pending temp files, so the
    // save copies them instead of packing.
    bench::AddPendingNoiseItems(container, mib, 7);
    // The same flags bench_save passes for its full rewrite, whereas its index-only rename save
    // passes false as the second argument.
    container.SetModified(true, true);
    host.SaveTargets.push_back(archive.string());
    const bool saved = SaveContainer(container, false) == SaveResult::Ok;
    container.CloseCatalogue(false);
    // The pending noise files go with the working folder once the archive exists; the timed runs
    // touch only the archive.
    container.WorkingFolder.Remove();
    return saved;
}

// Fingerprint taken before and after all runs: an equal inode shows the renames rewrote the file
// in place, and an equal index offset and CRC show the item data region kept every byte.
struct TDataState {
    ino_t Inode = 0;
    // Read from the header; the item data region runs from kHeaderSize up to this offset.
    int64_t IndexOffset = 0;
    uint32_t DataCrc = 0;  // of every byte between the header and the index block
};

// When the header does not check, returns with only the inode filled and IndexOffset and DataCrc
// left at 0.
TDataState DataStateOf(const std::filesystem::path& archive)
{
    TDataState state;
    struct stat info {};
    stat(archive.c_str(), &info);
    state.Inode = info.st_ino;
    TFileStream file(archive, TFileMode::Read);
    if (ReadContainerHeader(file, state.IndexOffset) != THeaderCheck::Ok)
        return state;
    // Reading 1 MiB at a time keeps memory flat over a gigabyte of item data.
    std::vector<uint8_t> buffer(1 << 20);
    // The register starts at all ones and is inverted at the end, the usual CRC-32 framing;
    // Crc32Update carries it from chunk to chunk.
    uint32_t reg = 0xFFFFFFFFu;
    file.Seek(kHeaderSize);
    for (int64_t left = state.IndexOffset - kHeaderSize; left > 0;) {
        // The last read takes the remainder: 2.5 MiB left reads 1, 1, then 0.5 MiB.
        const int64_t chunk = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
        file.ReadExact(buffer.data(), chunk);
        reg = Crc32Update(buffer.data(), static_cast<size_t>(chunk), reg);
        left -= chunk;
    }
    state.DataCrc = ~reg;
    return state;
}

// Runs pyxa-cli rename as its own process; the milliseconds it took, or a negative number when
// it failed.
double TimedRename(const std::string& archive, const std::string& from, const std::string& to)
{
    const std::string program = PYXA_CLI_PATH;
    std::vector<std::string> words = {program, "rename", archive, from, to};
    std::vector<char*> argv;
    // argv points into the strings of words, so words must stay alive until posix_spawn returns.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to /dev/null so that terminal writes do not enter the timing.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The clock starts before the spawn, so process start and the opening of the container are
    // counted, as a script meets them.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    const bool ran = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(child, &status, 0) == child;
    const double ms = bench::MillisecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    // Negative when the spawn or the wait fails, or when the process exits abnormally or with a
    // nonzero status.
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int64_t mib = argc > 1 ? std::atoll(argv[1]) : 1024;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    bench::ScratchFolder scratch("pyxa-bench-cli-rename");
    const std::filesystem::path archive = scratch.Path() / "big.pyxa";
    if (!MakeContainer(archive, scratch.Path(), mib)) {
        std::fprintf(stderr, "cannot make the container\n");
        return 1;
    }
    const TDataState before = DataStateOf(archive);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // Runs alternate direction so each one finds its source name: even runs rename item 0.bin
        // to renamed.bin, odd runs rename it back, so with 9 runs the archive ends holding
        // renamed.bin.
        const bool forth = run % 2 == 0;
        const double ms =
            TimedRename(archive.string(), forth ? "item 0.bin" : "renamed.bin", forth ? "renamed.bin" : "item 0.bin");
        if (ms < 0) {
            std::fprintf(stderr, "pyxa-cli rename failed\n");
            return 1;
        }
        times.push_back(ms);
    }
    const TDataState after = DataStateOf(archive);
    const bool sameFile = after.Inode == before.Inode;
    const bool dataKept = after.IndexOffset == before.IndexOffset && after.DataCrc == before.DataCrc;
    std::sort(times.begin(), times.end());
    // The middle element after sorting: with 9 runs that is index 4, the fifth fastest; with 8 it
    // is index 4, the upper of the two middle ones.
    const double median = times[times.size() / 2];
    std::printf("pyxa-cli rename on %lld MiB of item data: median %.1f ms, fastest %.1f ms, slowest %.1f ms "
                "(%d runs); same inode: %s; item data untouched: %s\n",
                static_cast<long long>(mib), median, times.front(), times.back(), runs, sameFile ? "yes" : "NO",
                dataKept ? "yes" : "NO");
    // Below 1024 MiB only the inode and the data are checked, not the time.
    const bool ok = sameFile && dataKept && (mib < 1024 || median < kTargetMs);
    if (!ok)
        std::printf("FAILED: the target is under %.0f ms with the same file and its data untouched\n", kTargetMs);
    return ok ? 0 : 1;
}
