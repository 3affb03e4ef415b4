/*
 * Unpacks an item, choosing a memory path or a file path from its Size, and splits the memory path
 * into a preparing half that reads and decrypts and a finishing half that inflates and writes.
 * ReadPackedData picks the source: the container block for a stored item, else the pending bytes
 * or the temporary file. The file path copies a stored block into a new temporary file and passes
 * it to DecodeItemFile, which deletes that copy when it is done. Decode results are mapped onto
 * UnpackResult at each boundary.
 */
#include "items/ItemPipeline.h"

#include "support/FileUtil.h"

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Maps each decode result onto the unpack result callers see; the final return covers a value
// outside the listed enumerators.
UnpackResult UnpackResultOf(DecodeResult result)
{
    switch (result) {
    case DecodeResult::Ok: return UnpackResult::Ok;
    case DecodeResult::WrongPassword: return UnpackResult::InvalidPassword;
    case DecodeResult::NoPackedInput: return UnpackResult::TemporaryNotFound;
    case DecodeResult::CannotDecompress: return UnpackResult::CannotDecompress;
    case DecodeResult::CannotDecrypt: return UnpackResult::CannotDecrypt;
    case DecodeResult::CannotSave: return UnpackResult::CannotSaveOutput;
    case DecodeResult::CrcMismatch: return UnpackResult::CrcError;
    }
    return UnpackResult::CannotDecompress;
}

// A stored item is read from its block; a pending or replaced one from its packed data in memory
// or its temporary file, which hold its newest content.
UnpackResult ReadPackedData(TContainer& container, TItemInfo& item, TMemoryStream& packed)
{
    // The block's own CRC is not checked here; the content's CRC-32 is checked after inflating.
    if (item.IsStored())
        return CopyItemBlockToStream(container, item, &packed, false);
    if (item.TmpCmpData) {
        packed = TMemoryStream(item.TmpCmpData->Bytes());
        return UnpackResult::Ok;
    }
    // A missing temporary file and one that cannot be loaded both give TemporaryNotFound.
    if (!FileExists(item.TmpCmpFile) || !packed.LoadFromFile(item.TmpCmpFile))
        return UnpackResult::TemporaryNotFound;
    return UnpackResult::Ok;
}

UnpackResult UnpackInMemory(TContainer& container, TItemInfo& item, const fs::path& destination, bool keepOnCrcError)
{
    TPreparedUnpack prepared = PrepareInMemoryUnpack(container, item);
    if (prepared.Result != UnpackResult::Ok)
        return prepared.Result;
    return FinishInMemoryUnpack(prepared, OutputPlaceOf(destination), keepOnCrcError);
}

UnpackResult UnpackViaFiles(TContainer& container, TItemInfo& item, const fs::path& destination, bool keepOnCrcError)
{
    // A pending item's temporary file is passed on as it is, and DecodeItemFile keeps it because
    // the item is not stored.
    fs::path packed = item.TmpCmpFile;
    if (item.IsStored()) {
        // A fresh name, because CopyItemBlockToFile refuses a file that already exists.
        packed = container.NewTempFileName();
        if (const UnpackResult copied = CopyItemBlockToFile(container, item, packed, false); copied != UnpackResult::Ok)
            return copied;
    } else if (!FileExists(packed)) {
        return UnpackResult::TemporaryNotFound;
    }
    return UnpackResultOf(DecodeItemFile(container, item, packed, keepOnCrcError, destination));
}

}  // namespace

TPreparedUnpack PrepareInMemoryUnpack(TContainer& container, TItemInfo& item)
{
    TPreparedUnpack prepared;
    // Size, Crc and date are taken here so that the finishing half needs neither the item nor the
    // container.
    prepared.Size = item.Size;
    prepared.Crc = item.Crc;
    prepared.Date = OutputDate(container, item);
    prepared.Result = ReadPackedData(container, item, prepared.Compressed);
    if (prepared.Result == UnpackResult::Ok)
        prepared.Result = UnpackResultOf(DecryptItemStream(container, item, prepared.Compressed));
    return prepared;
}

UnpackResult FinishInMemoryUnpack(TPreparedUnpack& prepared, const TOutputPlace& destination, bool keepOnCrcError)
{
    return UnpackResultOf(
        InflateIntoPlace(prepared.Compressed, prepared.Size, prepared.Crc, keepOnCrcError, destination, prepared.Date));
}

UnpackResult CheckItemInMemory(TContainer& container, TItemInfo& item)
{
    TPreparedUnpack prepared = PrepareInMemoryUnpack(container, item);
    if (prepared.Result != UnpackResult::Ok)
        return prepared.Result;
    TMemoryStream content;
    // The inflated content is discarded; only the result of the check is returned.
    return UnpackResultOf(InflateChecked(prepared.Compressed, prepared.Size, prepared.Crc, content));
}

bool WithinInMemoryLimit(int64_t size)
{
    // Unknown size -1 is within the limit and goes through memory; 26214401 bytes goes through
    // files.
    return size <= kInMemoryLimit;
}

UnpackResult UnpackItem(TContainer& container, TItemInfo& item, const fs::path& destination, bool keepOnCrcError)
{
    if (WithinInMemoryLimit(item.Size))
        return UnpackInMemory(container, item, destination, keepOnCrcError);
    return UnpackViaFiles(container, item, destination, keepOnCrcError);
}

}  // namespace pyxa
