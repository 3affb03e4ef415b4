// pyxa-cli list on chains of nested folders, each holding one file: the output grows with the
// square of the depth, so the time per MB must stay the same from one depth to the next when each
// line costs its own length.
//   bench_cli_list [DEPTH...]   (default 5000 10000)

#include "BenchContainer.h"
#include "BenchUtil.h"

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace pyxa;

namespace {

struct TListRun {
    bool Ok = false;
    int64_t Bytes = 0;
    double Ms = 0;
};

// Reads the child's standard output to its end; the bytes read.
int64_t DrainPipe(int fd)
{
    std::vector<char> buffer(1 << 20);
    int64_t total = 0;
    for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) != 0;) {
        if (got > 0)
            total += got;
        else if (errno != EINTR)
            break;
    }
    return total;
}

// pyxa-cli list with the options given, run as its own process with its output read from a pipe.
TListRun TimedList(const std::string& archive, const std::vector<std::string>& options)
{
    const std::string program = PYXA_CLI_PATH;
    std::vector<std::string> words = {program, "list"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(archive);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    TListRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    close(fds[1]);
    run.Bytes = spawned ? DrainPipe(fds[0]) : 0;
    int status = 0;
    run.Ok = spawned && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.Ms = bench::MillisecondsSince(start);
    close(fds[0]);
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

bool ListChain(const bench::ScratchFolder& scratch, int depth)
{
    const auto archive = scratch.Path() / ("chain" + std::to_string(depth) + ".pyxa");
    bench::GenerateInChild(archive, scratch.Path(),
                           [depth](TCatalogue& tree) { bench::BuildChainCatalogue(tree, depth); });
    const std::vector<std::pair<const char*, std::vector<std::string>>> modes = {
        {"plain", {}}, {"--long", {"--long"}}, {"--json", {"--json"}}};
    bool ok = true;
    for (const auto& [label, options] : modes) {
        const TListRun run = TimedList(archive.string(), options);
        const double mb = static_cast<double>(run.Bytes) / 1e6;
        std::printf("depth %6d  %-7s %9.1f MB in %9.1f ms: %7.1f MB/s, %7.2f ms per MB%s\n", depth, label, mb, run.Ms,
                    mb / (run.Ms / 1000.0), run.Ms / mb, run.Ok ? "" : "  FAILED");
        ok = ok && run.Ok;
    }
    std::filesystem::remove(archive);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> depths;
    for (int i = 1; i < argc; ++i)
        depths.push_back(std::atoi(argv[i]));
    if (depths.empty())
        depths = {5000, 10000};
    const bench::ScratchFolder scratch("pyxa-bench-cli-list");
    bool ok = true;
    for (int depth : depths)
        ok = ListChain(scratch, depth) && ok;
    return ok ? 0 : 1;
}
