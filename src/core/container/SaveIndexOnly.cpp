// The index-only rewrite. The header points at a whole index block at every instant: the new
// block is appended as a copy past everything, the header is pointed at the copy, the copy is
// moved down to the end of the item data, the header is pointed back and the file is cut. The
// copy starts a multiple of 5 bytes after the data, so that the structure walk, which steps over
// unknown bytes 5 at a time, reaches it while a save is under way. A save that was stopped half
// way is finished by the next open or save: it moves the block the header points at down to the
// end of the data and cuts the file after it.

#include "container/SaveSteps.h"
#include "support/FileStamp.h"
#include "support/FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace pyxa {

namespace {

constexpr int64_t kWalkStep = kSignatureSize;

bool WritableByOwner(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

bool PointHeaderAt(TFileStream& file, int64_t offset)
{
    return file.Seek(kIndexOffsetPosition) && WriteInt64(file, offset) && file.Sync();
}

void Step(const TSaveStepHook& afterStep, const char* name)
{
    if (afterStep)
        afterStep(name);
}

bool IndexSignatureAt(TFileStream& file, int64_t offset)
{
    return file.Seek(offset) && ReadSignature(file, TBlockKind::Index);
}

// The length of the index block at offset, or 0 when there is none that fits in the file.
int64_t IndexBlockSizeAt(TFileStream& file, int64_t offset)
{
    TIndexBlockHeader header;
    if (!IndexSignatureAt(file, offset) || !ReadIndexBlockHeader(file, header))
        return 0;
    const int64_t size = kIndexBlockHeaderSize + header.CompressedLength;
    return offset + size <= file.Size() ? size : 0;
}

// Where the item data ends: after the last block the catalogue refers to. Between there and the
// header's index offset only the stale index block of a stopped save is dropped; anything else
// found there is kept, as it would be without a catalogue to judge it.
int64_t DataEnd(const TContainer& container, TFileStream& file, int64_t indexOffset)
{
    int64_t last = 0;
    for (const TTreeNode* node : container.Tree.Nodes()) {
        if (!node->Item().IsFolder)
            last = std::max(last, node->Item().Index);
    }
    int64_t end = kHeaderSize;
    if (last > 0) {
        TItemBlockHead head;
        if (!ReadItemBlockHead(file, last, head))
            return indexOffset;
        end = last + kItemBlockHeaderSize + head.Length;
    }
    return end < indexOffset && IndexSignatureAt(file, end) ? end : indexOffset;
}

// Copies length bytes from one place of the file to another that does not overlap it.
bool CopyWithinFile(TFileStream& file, int64_t from, int64_t to, int64_t length)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(length, 1 << 20)));
    for (int64_t done = 0; done < length;) {
        const int64_t chunk = std::min<int64_t>(length - done, static_cast<int64_t>(buffer.size()));
        if (!file.Seek(from + done) || !file.ReadExact(buffer.data(), chunk) || !file.Seek(to + done) ||
            !file.Write(buffer.data(), chunk))
            return false;
        done += chunk;
    }
    return file.Sync();
}

// Moves the index block the header points at down to the end of the data and cuts the file
// after it. Each step leaves the header pointing at a whole index block.
bool SettleIndexBlock(TFileStream& file, int64_t dataEnd, int64_t indexOffset, int64_t blockSize,
                      const TSaveStepHook& afterStep)
{
    if (dataEnd != indexOffset) {
        if (dataEnd + blockSize > indexOffset || !CopyWithinFile(file, indexOffset, dataEnd, blockSize))
            return false;
        Step(afterStep, "index written in place");
        if (!PointHeaderAt(file, dataEnd))
            return false;
        Step(afterStep, "header points back");
    }
    if (file.Size() != dataEnd + blockSize) {
        if (!file.Truncate(dataEnd + blockSize) || !file.Sync())
            return false;
        Step(afterStep, "file cut");
    }
    return true;
}

// The first offset at or after minimum that lies a whole number of walk steps after the data.
int64_t AlignedAfter(int64_t dataEnd, int64_t minimum)
{
    return dataEnd + (minimum - dataEnd + kWalkStep - 1) / kWalkStep * kWalkStep;
}

// Whether the bytes after the index block hold the copy a stopped save appended: the start of an
// index block, a whole number of walk steps after the data, that reaches the end of the file or
// would have, had the save not been stopped while writing it. Nothing else is cut away.
bool EndsWithAppendedCopy(TFileStream& file, int64_t dataEnd, int64_t from)
{
    constexpr int64_t kLargestTail = int64_t {1} << 30;
    const int64_t fileSize = file.Size();
    if (fileSize - from > kLargestTail)
        return false;
    std::vector<uint8_t> tail(static_cast<size_t>(fileSize - from));
    if (!file.Seek(from) || !file.ReadExact(tail.data(), static_cast<int64_t>(tail.size())))
        return false;
    const TSignature signature = BlockSignature(TBlockKind::Index);
    for (int64_t offset = AlignedAfter(dataEnd, from); offset + kSignatureSize <= fileSize; offset += kWalkStep) {
        const uint8_t* block = tail.data() + (offset - from);
        if (!std::equal(signature.begin(), signature.end(), block))
            continue;
        // The head is written in parts too: a copy stopped inside it ends the file there.
        if (offset + kIndexBlockHeaderSize > fileSize ||
            offset + kIndexBlockHeaderSize + GetUInt32(block + kSignatureSize) >= fileSize)
            return true;
    }
    return false;
}

bool OpenForRewrite(const std::filesystem::path& target, TFileStream& file)
{
    // A file without write permission is read-only for everybody, its owner and root included.
    if (!WritableByOwner(target)) {
        errno = EACCES;
        return false;
    }
    return file.Open(target, TFileMode::ReadWrite);
}

}  // namespace

SaveResult RewriteIndexOnly(TContainer& container, const TSaveStepHook& afterStep, int& systemError)
{
    const std::filesystem::path& target = container.FileNameTmp;
    TFileStream file;
    if (!OpenForRewrite(target, file)) {
        systemError = errno;
        return SaveResult::CannotOpenContainer;
    }
    int64_t indexOffset = 0;
    const int64_t fileSize = file.Size();
    if (ReadContainerHeader(file, indexOffset) != THeaderCheck::Ok)
        return SaveResult::MainSignatureError;
    const int64_t dataEnd = DataEnd(container, file, indexOffset);

    TCompressedIndex index;
    if (const SaveResult built = BuildCompressedIndex(container, index); built != SaveResult::Ok)
        return built;

    const int64_t copyOffset = AlignedAfter(dataEnd, std::max(fileSize, dataEnd + index.BlockSize()));
    if (!file.Seek(copyOffset) || WriteIndexBlock(file, index) != SaveResult::Ok || !file.Sync()) {
        systemError = errno;
        file.Truncate(fileSize);
        return SaveResult::CannotWriteContainer;
    }
    Step(afterStep, "index copy appended");
    if (!PointHeaderAt(file, copyOffset)) {
        systemError = errno;
        return SaveResult::CannotWriteContainer;
    }
    Step(afterStep, "header points at the copy");
    if (!SettleIndexBlock(file, dataEnd, copyOffset, index.BlockSize(), afterStep)) {
        systemError = errno;
        return SaveResult::CannotWriteContainer;
    }
    container.SetModified(false, false);
    container.Source.Restamp();
    return SaveResult::Ok;
}

void FinishStoppedSave(TContainer& container)
{
    TFileStream file;
    int64_t indexOffset = 0;
    if (FileStampOf(container.FileName()) != container.Source.Stamp() || !OpenForRewrite(container.FileName(), file) ||
        ReadContainerHeader(file, indexOffset) != THeaderCheck::Ok)
        return;
    const int64_t blockSize = IndexBlockSizeAt(file, indexOffset);
    const int64_t dataEnd = DataEnd(container, file, indexOffset);
    const int64_t blockEnd = indexOffset + blockSize;
    const bool stale =
        dataEnd != indexOffset || (file.Size() != blockEnd && EndsWithAppendedCopy(file, dataEnd, blockEnd));
    if (blockSize > 0 && stale && SettleIndexBlock(file, dataEnd, indexOffset, blockSize, {}))
        container.Source.Restamp();
}

}  // namespace pyxa
