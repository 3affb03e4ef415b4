// The full rewrite: a new container is built beside the target and renamed into place. Nothing
// of the catalogue changes until the new file is in place, so a failed save loses nothing. Stored
// items are copied from the file the catalogue was read from, even when another program has
// since replaced it.

#include "codecs/Crc32.h"
#include "container/SaveSteps.h"
#include "model/StoredData.h"
#include "support/BufferedWriter.h"
#include "support/ByteProgress.h"
#include "support/FileUtil.h"
#include "support/RemoveOnSignal.h"
#include "support/ScratchFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Where one file item's block lands in the new container.
struct TPlacedItem {
    TItemInfo* Item;
    int64_t NewIndex;
    uint32_t BlockCrc;
};

// Copies length bytes and returns the CRC-32 of what was copied, or nothing on an error.
std::optional<uint32_t> CopyWithCrc(TStream& in, TStream& out, int64_t length)
{
    std::vector<uint8_t> buffer(65536);
    uint32_t reg = 0xFFFFFFFFu;
    while (length > 0) {
        const int64_t want = std::min<int64_t>(length, static_cast<int64_t>(buffer.size()));
        if (!in.ReadExact(buffer.data(), want) || !out.Write(buffer.data(), want))
            return std::nullopt;
        reg = Crc32Update(buffer.data(), static_cast<size_t>(want), reg);
        length -= want;
    }
    return ~reg;
}

// A pending or replaced item: its packed data comes from memory or from its temporary file.
SaveResult CopyPendingItem(TItemInfo& item, TStream& out, TPlacedItem& placed)
{
    placed.BlockCrc = item.TmpCrcFile;
    if (item.TmpCmpData) {
        const std::vector<uint8_t>& bytes = item.TmpCmpData->Bytes();
        const auto length = static_cast<int64_t>(bytes.size());
        if (!WriteItemBlockHead(out, {length, item.TmpCrcFile}) || !out.Write(bytes.data(), length))
            return SaveResult::CannotWriteContainer;
        return SaveResult::Ok;
    }
    TFileStream in;
    if (!in.Open(item.TmpCmpFile, TFileMode::Read))
        return SaveResult::CannotOpenItemTemporary;
    const int64_t length = in.Size();
    if (!WriteItemBlockHead(out, {length, item.TmpCrcFile}) || in.CopyTo(out, length) != length)
        return SaveResult::CannotWriteContainer;
    return SaveResult::Ok;
}

// A stored, unchanged item: its block is copied straight from the old container.
SaveResult CopyStoredItem(TContainer& container, TItemInfo& item, TStream& old, TStream& out, TPlacedItem& placed)
{
    TItemBlockHead head;
    if (!ReadItemBlockHead(old, item.Index, head)) {
        container.Host.Display("File signature error", item.Name, liError, false, true);
        return SaveResult::CannotOpenContainer;
    }
    if (!WriteItemBlockHead(out, head))
        return SaveResult::CannotWriteContainer;
    const std::optional<uint32_t> copiedCrc = CopyWithCrc(old, out, head.Length);
    if (!copiedCrc)
        return SaveResult::CannotWriteContainer;
    // A damaged block is kept as it is, with its old CRC, so that nothing more is lost.
    if (*copiedCrc != head.Crc)
        container.Host.Display("CRC error (in temporary file)", item.Name, liError, false, true);
    placed.BlockCrc = head.Crc;
    return SaveResult::Ok;
}

bool NeedsOldContainer(const std::vector<TTreeNode*>& nodes)
{
    for (const TTreeNode* node : nodes) {
        if (node->Item().IsStored())
            return true;
    }
    return false;
}

void ShowSavingStatus(THost& host, size_t i, size_t count)
{
    if (i % 10 != 0)
        return;
    host.SetStatusText("Saving " + std::to_string(i * 100 / count) + "%...");
    host.ProcessMessages();
}

SaveResult WriteItemBlocks(TContainer& container, const std::vector<TTreeNode*>& nodes, TStream& out,
                           std::vector<TPlacedItem>& placed)
{
    std::optional<TStoredData> old;
    if (NeedsOldContainer(nodes)) {
        if (container.FileName().empty() || !FileExists(container.FileName()))
            return SaveResult::ContainerMissing;
        if (!old.emplace(container).IsOpen())
            return SaveResult::CannotOpenContainer;
    }
    container.Host.Display("Saving " + std::to_string(nodes.size()) + " items", "", liInformation, false, false);
    TByteProgress progress(container.Host, TProgressPhase::Saving, FileBytes(nodes));
    SaveResult result = SaveResult::Ok;
    for (size_t i = 0; i < nodes.size() && result == SaveResult::Ok; ++i) {
        TItemInfo& item = nodes[i]->Item();
        if (!item.IsFolder) {
            TPlacedItem place {&item, out.Position(), 0};
            if (!item.TmpCmpFile.empty() || item.TmpCmpData)
                result = CopyPendingItem(item, out, place);
            else if (item.Index > 0)
                result = CopyStoredItem(container, item, old->Stream(), out, place);
            else
                result = SaveResult::CannotOpenItemTemporary;  // a pending item whose data is gone
            if (result == SaveResult::CannotOpenItemTemporary)
                container.Host.Display(ResultMessage(result), item.Name, liError, false, true);
            placed.push_back(place);
            progress.Add(item.Size);
        }
        ShowSavingStatus(container.Host, i, nodes.size());
    }
    return result;
}

// The index lists the new offsets; the records keep the old ones until the file is in place.
SaveResult BuildIndexForNewOffsets(TContainer& container, std::vector<TPlacedItem>& placed, TCompressedIndex& index)
{
    for (TPlacedItem& place : placed)
        std::swap(place.Item->Index, place.NewIndex);
    const SaveResult result = BuildCompressedIndex(container, index);
    for (TPlacedItem& place : placed)
        std::swap(place.Item->Index, place.NewIndex);
    return result;
}

// The process's umask, read without changing it (the umask call would, for every thread).
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

// The new file gets the mode of the file it replaces, read-only included; a new name gets the
// mode any new file would.
void SetPermissions(const TFileStream& created, const fs::path& target)
{
    struct stat info {};
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? info.st_mode & 07777 : 0666 & ~CurrentUmask();
    ::fchmod(created.Handle(), mode);
}

// A link is saved through: the file it leads to is the one replaced.
fs::path ResolvedTarget(const fs::path& target)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(target, error);
    return error ? target : resolved;
}

// A new container under a name: removed on every failure, and by the signal clean-up when the
// process is interrupted.
struct TNamedPartial {
    explicit TNamedPartial(const fs::path& path) : File(path), Removal(path) {}
    TScratchFile File;
    TRemoveOnSignal Removal;
};

// The new container, unnamed where the file system allows it, so that an interrupted save leaves
// nothing behind; elsewhere under a random name that is removed on every failure.
bool CreateNewContainer(const fs::path& folder, TFileStream& out, std::optional<TNamedPartial>& named)
{
    if (out.OpenUnnamed(folder))
        return true;
    named.emplace(NewTempFileName(folder));
    return out.Open(named->File.Path(), TFileMode::CreateNew);
}

// Gives an unnamed new container the random name it is renamed from.
bool NameNewContainer(TFileStream& out, const fs::path& folder, std::optional<TNamedPartial>& named)
{
    if (named)
        return true;
    const fs::path name = NewTempFileName(folder);
    if (!out.LinkAs(name))
        return false;
    named.emplace(name);
    return true;
}

void SyncFolder(const fs::path& folder)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}

void CommitPlacedItems(std::vector<TPlacedItem>& placed)
{
    for (TPlacedItem& place : placed) {
        DeleteFileIfExists(place.Item->TmpCmpFile);
        place.Item->TmpCmpFile.clear();
        place.Item->TmpCmpData.reset();
        place.Item->Index = place.NewIndex;
        place.Item->TmpCrcFile = place.BlockCrc;
    }
}

// The target could not be replaced: keep the data under the new file's own name with ".pyxa".
void KeepUnderFallbackName(TContainer& container, TScratchFile& created)
{
    fs::path saved = created.Release();
    fs::path fallback = saved;
    fallback.replace_extension(".pyxa");
    // Never over an existing file of that name.
    if (::renameat2(AT_FDCWD, saved.c_str(), AT_FDCWD, fallback.c_str(), RENAME_NOREPLACE) == 0)
        saved = fallback;
    container.Host.TaskMessageBox("The renaming operation could not be completed.",
                                  "Your file was saved to \"" + saved.string() + "\"", miWarning, mbOK);
}

}  // namespace

SaveResult WriteFullContainer(TContainer& container, const TSaveStepHook& afterStep, int& systemError)
{
    const fs::path target = ResolvedTarget(container.FileNameTmp);
    const fs::path folder = target.parent_path();
    std::optional<TNamedPartial> named;
    TFileStream out;
    if (!CreateNewContainer(folder, out, named)) {
        systemError = errno;
        return SaveResult::CannotCreateContainer;
    }
    if (!WriteSignature(out, TBlockKind::Header) || !WriteInt64(out, 0)) {
        systemError = errno;
        return SaveResult::CannotWriteContainer;
    }

    const std::vector<TTreeNode*> nodes = container.Tree.Nodes();
    std::vector<TPlacedItem> placed;
    TBufferedWriter buffered(out);
    if (const SaveResult written = WriteItemBlocks(container, nodes, buffered, placed); written != SaveResult::Ok) {
        systemError = written == SaveResult::CannotWriteContainer ? errno : 0;
        return written;
    }

    TCompressedIndex index;
    if (const SaveResult built = BuildIndexForNewOffsets(container, placed, index); built != SaveResult::Ok)
        return built;
    const int64_t indexOffset = buffered.Position();
    if (WriteIndexBlock(buffered, index) != SaveResult::Ok || !buffered.Flush() || !out.Seek(kIndexOffsetPosition) ||
        !WriteInt64(out, indexOffset) || !out.Sync()) {
        systemError = errno;
        return SaveResult::CannotWriteContainer;
    }
    SetPermissions(out, target);
    if (afterStep)
        afterStep("new container written");
    if (!NameNewContainer(out, folder, named) || !out.Close()) {
        systemError = errno;
        return SaveResult::CannotWriteContainer;
    }

    if (::rename(named->File.Path().c_str(), target.c_str()) != 0) {
        KeepUnderFallbackName(container, named->File);
        return SaveResult::Ok;
    }
    named->File.Release();
    SyncFolder(folder);
    if (afterStep)
        afterStep("new container in place");
    CommitPlacedItems(placed);
    container.SetModified(false, false);
    container.SetFileName(container.FileNameTmp);
    container.Source.Open(container.FileName());
    return SaveResult::Ok;
}

}  // namespace pyxa
