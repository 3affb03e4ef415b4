/*
 * Tests TFolderHandle::OpenAt on one entry inside a held parent folder: a real folder, a symbolic
 * link to a folder, a file and a missing name, checking both the returned handle and the error
 * code.
 */
#include "support/FolderHandle.h"

#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace pyxa {
namespace {

namespace fs = std::filesystem;

using test::PrintTo;

struct EntryCase {
    const char* Name;
    std::function<void(const fs::path&)> Make;  // what stands at the name
    // errc{} has the value 0, so it means success with no error.
    std::errc Error;                            // errc{}: opened
};

class FolderHandleOpenAt : public ::testing::TestWithParam<EntryCase> {};

// Only a real folder is held: a link, even to a folder, could lead what is written elsewhere.
TEST_P(FolderHandleOpenAt, HoldsOnlyARealFolder)
{
    test::TempDir dir;
    fs::create_directory(dir / "target");
    // Make creates the entry under test, except in Missing, where it creates nothing.
    GetParam().Make(dir / "entry");
    std::error_code error;
    const auto parent = TFolderHandle::Open(dir.Path(), error);
    ASSERT_TRUE(parent) << error.message();

    const auto folder = TFolderHandle::OpenAt(*parent, "entry", error);

    // A handle comes back exactly when no error is expected.
    EXPECT_EQ(folder != nullptr, GetParam().Error == std::errc {});
    // The error is compared even on success, where it must hold 0.
    EXPECT_EQ(error.value(), static_cast<int>(GetParam().Error)) << error.message();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FolderHandleOpenAt,
    ::testing::Values(
        EntryCase {"Folder", [](const fs::path& at) { fs::create_directory(at); }, std::errc {}},
        EntryCase {"LinkToFolder",
                   [](const fs::path& at) { fs::create_directory_symlink(at.parent_path() / "target", at); },
                   std::errc::not_a_directory},
        EntryCase {"File", [](const fs::path& at) { test::WriteFile(at, "x"); }, std::errc::not_a_directory},
        EntryCase {"Missing", [](const fs::path&) {}, std::errc::no_such_file_or_directory}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace pyxa
