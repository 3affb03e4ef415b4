#pragma once
// Generated containers for the benchmarks: a catalogue built in memory and written with the
// engine's own index writer. Every file item points at one shared item block, so that a catalogue
// of millions of files stays a small file and every item still unpacks.

#include "codecs/Compression.h"
#include "codecs/Crc32.h"
#include "format/IndexDocument.h"
#include "format/Layout.h"
#include "support/ContainerBytes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace pyxa::bench {

inline const std::string kSharedContent = "benchmark item content\n";

inline std::unique_ptr<TItemInfo> SharedFileItem(const std::string& name)
{
    auto file = std::make_unique<TItemInfo>();
    file->Name = name;
    file->Size = static_cast<int64_t>(kSharedContent.size());
    file->Added = file->Original = NowDateTimeZ();
    file->Index = kHeaderSize;
    file->Crc = test::ZlibCrc(kSharedContent);
    return file;
}

inline std::unique_ptr<TItemInfo> FolderItem(const std::string& name)
{
    auto folder = std::make_unique<TItemInfo>();
    folder->Name = name;
    folder->IsFolder = true;
    folder->Added = folder->Original = NowDateTimeZ();
    return folder;
}

// Top folders of 10 subfolders of 1,000 files each, until the catalogue holds items items.
inline void BuildWideCatalogue(TCatalogue& tree, int items)
{
    int made = 0;
    for (int top = 0; made < items; ++top) {
        TTreeNode* topNode = tree.Add(nullptr, FolderItem("Folder " + std::to_string(top)));
        ++made;
        for (int sub = 0; sub < 10 && made < items; ++sub) {
            TTreeNode* subNode = tree.Add(topNode, FolderItem("Sub " + std::to_string(sub)));
            ++made;
            for (int f = 0; f < 1000 && made < items; ++f, ++made)
                tree.Add(subNode, SharedFileItem("document " + std::to_string(f) + ".txt"));
        }
    }
}

// depth folders nested in one another, each holding one file before its subfolder.
inline void BuildChainCatalogue(TCatalogue& tree, int depth)
{
    TTreeNode* parent = nullptr;
    for (int level = 0; level < depth; ++level) {
        parent = tree.Add(parent, FolderItem("d"));
        tree.Add(parent, SharedFileItem("f"));
    }
}

// Header, the shared item block, then the index block of tree. Exits on failure.
inline void WriteContainer(const TCatalogue& tree, const std::filesystem::path& archive,
                           const std::filesystem::path& scratch)
{
    const std::filesystem::path document = scratch / "index.xml";
    const std::filesystem::path compressed = scratch / "index.z";
    if (!WriteIndexDocument(tree, false, document) || CompressFile(document, compressed) != CompressFileResult::Ok)
        std::exit(1);
    const std::string block = test::ItemBlockBytes(test::ZlibCompress(kSharedContent));
    TFileStream out(archive, TFileMode::Create);
    TFileStream in(compressed, TFileMode::Read);
    TIndexBlockHeader header {static_cast<uint32_t>(in.Size()), *FileCrc32(document), 0};
    if (!WriteSignature(out, TBlockKind::Header) ||
        !WriteInt64(out, kHeaderSize + static_cast<int64_t>(block.size())) ||
        !out.Write(block.data(), static_cast<int64_t>(block.size())) || !WriteIndexBlockHeader(out, header) ||
        in.CopyTo(out, -1) < 0)
        std::exit(1);
    std::printf("generated %d items, index %lld bytes compressed from %lld\n", tree.Count(),
                static_cast<long long>(in.Size()), static_cast<long long>(std::filesystem::file_size(document)));
    std::filesystem::remove(document);
    std::filesystem::remove(compressed);
}

// Builds the catalogue and writes the container in a child process, so that the caller's peak
// memory is its own work alone. Exits when the child failed.
template <typename Build>
void GenerateInChild(const std::filesystem::path& archive, const std::filesystem::path& scratch, Build build)
{
    std::fflush(stdout);  // else the child flushes the parent's pending output a second time
    const pid_t child = fork();
    if (child == 0) {
        TCatalogue tree;
        build(tree);
        WriteContainer(tree, archive, scratch);
        std::exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::exit(1);
}

// A container of items in the wide catalogue's shape, written in a child, in the scratch folder.
inline std::filesystem::path GenerateWideContainer(const std::filesystem::path& scratch, int items)
{
    const std::filesystem::path archive = scratch / "big.pyxa";
    GenerateInChild(archive, scratch, [items](TCatalogue& tree) { BuildWideCatalogue(tree, items); });
    return archive;
}

}  // namespace pyxa::bench
