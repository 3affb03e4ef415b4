#pragma once
// The container state a fuzz target feeds: a working folder of its own and a container file name
// in it, for the input of each run.

#include "model/Container.h"
#include "support/FakeHost.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace pyxa::fuzz {

struct TFuzzContainer {
    explicit TFuzzContainer(const std::string& name)
    {
        Folder = std::filesystem::temp_directory_path() / ("pyxa-fuzz-" + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
        Container.WorkingFolder.Create(Folder);
        Container.SetFileName(Folder / "input.pyxa");
    }
    std::filesystem::path Folder;
    test::FakeHost Host;
    TContainer Container {Host};
};

}  // namespace pyxa::fuzz
