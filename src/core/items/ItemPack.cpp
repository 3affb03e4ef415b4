#include "items/ItemPipeline.h"

#include "codecs/AesLib.h"
#include "codecs/Compression.h"
#include "codecs/Crc32.h"
#include "codecs/MemoryCompression.h"
#include "support/FileUtil.h"

#include <optional>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// What a pack produced. It reaches the item only when the whole pack succeeded, so an item that
// fails to be packed again keeps describing the content it had.
struct TPacked {
    int64_t Size = 0;  // what was read, which may differ from what the caller saw before
    uint32_t Crc = 0;
    bool Encrypted = false;
    std::string Password;  // the one the packed data was encrypted with
    fs::path File;
    std::shared_ptr<const TPackedBytes> Data;  // the packed data when held in memory instead of File
    uint32_t FileCrc = 0;
};

void Commit(const TPacked& packed, TItemInfo& item)
{
    item.Size = packed.Size;
    item.Crc = packed.Crc;
    item.Encrypted = packed.Encrypted;
    if (packed.Encrypted)
        item.TmpPass = packed.Password;
    item.TmpCmpFile = packed.File;
    item.TmpCmpData = packed.Data;
    item.TmpCrcFile = packed.FileCrc;
}

// An item without a password of its own takes the automatic password, when one is set.
const std::string& PasswordToUse(const TContainer& container, const std::string& password)
{
    return password.empty() ? container.GlobalPassword() : password;
}

// The CRC-32 and the length of the source as one read sees them, so that both describe the same
// content even when the file changes while it is added.
bool ReadContentCrc(const fs::path& source, TPacked& packed)
{
    TFileStream file;
    if (!file.Open(source, TFileMode::Read))
        return false;
    packed.Size = file.Size();
    packed.Crc = StreamCrc32(file);
    return file.Position() == packed.Size;
}

// Packed data stays in memory while the container's budget allows, else it goes to a temporary
// file. An item beyond the in-memory limit (the file grew while it was read) always takes a file,
// as unpacking reads such items from files.
bool KeepPackedData(TContainer& container, std::vector<uint8_t> bytes, TPacked& packed)
{
    if (WithinInMemoryLimit(packed.Size)) {
        packed.Data = HoldPackedBytes(bytes, container.PendingMemory);
        if (packed.Data)
            return true;
    }
    packed.File = container.NewTempFileName();
    if (TMemoryStream(std::move(bytes)).SaveToFile(packed.File, TFileMode::CreatePrivate))
        return true;
    DeleteFileIfExists(packed.File);
    return false;
}

PackResult PackResultOf(CompressFileResult result)
{
    switch (result) {
    case CompressFileResult::Ok: return PackResult::Ok;
    case CompressFileResult::SourceNotFound: return PackResult::InputNotFound;
    case CompressFileResult::CannotOpenSource: return PackResult::CannotOpenInput;
    case CompressFileResult::CannotCreateDestination: return PackResult::CannotCreateTemporary;
    case CompressFileResult::CodecFailed: return PackResult::CannotCompress;
    }
    return PackResult::CannotCompress;
}

}  // namespace

PackResult PackItemInMemory(TContainer& container, const fs::path& source, const std::string& password, TItemInfo* item)
{
    if (!FileExists(source))
        return PackResult::InputNotFound;
    if (!item)
        return PackResult::InvalidItem;
    TMemoryStream content;
    if (!content.LoadFromFile(source))
        return PackResult::CannotOpenInput;
    TPacked packed;
    packed.Size = content.Size();
    packed.Crc = StreamCrc32(content);
    TMemoryStream compressed;
    if (CompressMemory(content, compressed) != CompressStreamResult::Ok)
        return PackResult::CannotCompress;
    content.Clear();

    TMemoryStream* result = &compressed;
    const std::string& key = PasswordToUse(container, password);
    if (!key.empty()) {
        if (EncryptStreamWithPassword(&compressed, &content, key) != 0)
            return PackResult::CannotEncrypt;
        compressed.Clear();
        result = &content;
        packed.Encrypted = true;
        packed.Password = key;
    }
    packed.FileCrc = StreamCrc32(*result);
    if (!KeepPackedData(container, result->TakeData(), packed))
        return PackResult::CannotCreateTemporary;
    Commit(packed, *item);
    return PackResult::Ok;
}

PackResult PackItemViaFiles(TContainer& container, const fs::path& source, const std::string& password, TItemInfo* item)
{
    if (!FileExists(source))
        return PackResult::InputNotFound;
    if (!item)
        return PackResult::InvalidItem;
    TPacked packed;
    if (!ReadContentCrc(source, packed))
        return PackResult::CannotOpenInput;

    const fs::path compressed = container.NewTempFileName();
    const CompressFileResult compression = CompressFile(source, compressed);
    if (compression != CompressFileResult::Ok) {
        // Only a codec failure leaves a partial file of ours behind.
        if (compression == CompressFileResult::CodecFailed)
            DeleteFileIfExists(compressed);
        return PackResultOf(compression);
    }
    packed.File = compressed;

    const std::string& key = PasswordToUse(container, password);
    if (!key.empty()) {
        packed.File = container.NewTempFileName();
        // A failed encryption removes the file it created.
        const int encrypted = EncryptFileWithPassword(compressed, packed.File, key);
        DeleteFileIfExists(compressed);
        if (encrypted != 0)
            return PackResult::CannotEncrypt;
        packed.Encrypted = true;
        packed.Password = key;
    }
    const std::optional<uint32_t> fileCrc = FileCrc32(packed.File);
    if (!fileCrc) {
        DeleteFileIfExists(packed.File);
        return PackResult::CannotCreateTemporary;
    }
    packed.FileCrc = *fileCrc;
    Commit(packed, *item);
    return PackResult::Ok;
}

}  // namespace pyxa
