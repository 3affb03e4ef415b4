#pragma once
// Items put straight into a catalogue as adding leaves them: folders, and files packed by the
// engine from a source file written for the purpose, not yet stored in any container.

#include "items/ItemPipeline.h"
#include "model/Container.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace pyxa::test {

inline TTreeNode* AddFolderItem(TContainer& container, TTreeNode* parent, const std::string& name)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = true;
    return container.Tree.Add(parent, std::move(item));
}

// Pending data goes to temporary files instead of memory, for tests that remove or damage them.
inline void KeepPendingDataInFiles(TContainer& container)
{
    container.PendingMemory = std::make_shared<TPendingMemory>(0);
}

// A pending file of content packed from source (written here) through the pipeline its size
// chooses. The password is forgotten afterwards: a fresh session has to find it again.
inline TTreeNode* AddPendingFile(TContainer& container, TTreeNode* parent, const std::filesystem::path& source,
                                 const std::string& name, const std::string& content, const std::string& password = "")
{
    WriteFile(source, content);
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->Size = static_cast<int64_t>(content.size());
    const PackResult packed = WithinInMemoryLimit(item->Size)
                                  ? PackItemInMemory(container, source, password, item.get())
                                  : PackItemViaFiles(container, source, password, item.get());
    EXPECT_EQ(packed, PackResult::Ok);
    item->TmpPass.clear();
    return container.Tree.Add(parent, std::move(item));
}

// A catalogue with a scripted host and its working folder in a temporary folder, filled with the
// builders above; each file gets a source file of its own.
class TPendingCatalogue {
protected:
    TPendingCatalogue() { Container.WorkingFolder.Create(Dir.Path()); }

    TTreeNode* AddFolder(TTreeNode* parent, const std::string& name) { return AddFolderItem(Container, parent, name); }

    TTreeNode* AddFile(TTreeNode* parent, const std::string& name, const std::string& content,
                       const std::string& password = "")
    {
        return AddPendingFile(Container, parent, Dir / ("source" + std::to_string(++Sources)), name, content, password);
    }

    TempDir Dir;
    FakeHost Host;
    TContainer Container {Host};
    int Sources = 0;
};

}  // namespace pyxa::test
