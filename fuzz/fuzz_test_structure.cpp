// Feeds arbitrary bytes to the integrity test's walk over the chain of blocks, as a whole file.

#include "container/IntegrityTest.h"
#include "support/FakeHost.h"
#include "support/Stream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct FuzzState {
    FuzzState()
    {
        folder = std::filesystem::temp_directory_path() / ("pyxa-fuzz-walk-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        container.WorkingFolder.Create(folder);
        container.SetFileName(folder / "input.pyxa");
    }
    std::filesystem::path folder;
    pyxa::test::FakeHost host;
    pyxa::TContainer container {host};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzState state;
    {
        pyxa::TFileStream file(state.container.FileName(), pyxa::TFileMode::Create);
        file.Write(data, static_cast<int64_t>(size));
    }
    pyxa::TestStructure(state.container);
    return 0;
}
