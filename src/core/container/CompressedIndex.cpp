/*
 * Builds the compressed index block for a save and reads it back on open. BuildCompressedIndex
 * writes the catalogue tree as an index document to a temporary file, compresses it into
 * index.File together with its CRC-32, and records the length and CRC in index.Header.
 * WriteIndexBlock then copies that header and exactly CompressedLength bytes of index.File into
 * the container stream, so it must follow a successful build. The destructor removes index.File.
 * On open, InflateIndexDocument decompresses under gIndexDocumentLimit, which
 * LimitIndexDocumentsTo sets, and compares the CRC.
 */
#include "container/CompressedIndex.h"

#include "codecs/Compression.h"
#include "codecs/Crc32.h"
#include "codecs/MemoryCompression.h"
#include "container/SaveSteps.h"
#include "format/IndexDocument.h"
#include "items/ItemPipeline.h"
#include "support/FileUtil.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>

namespace pyxa {

TCompressedIndex::~TCompressedIndex()
{
    // Runs after a failed build too, so a partly written compressed file from BuildCompressedIndex
    // does not stay behind.
    DeleteFileIfExists(File);
}

namespace {

// Atomic, so LimitIndexDocumentsTo and a concurrent open can write and read it without a data
// race.
std::atomic<int64_t> gIndexDocumentLimit {kIndexDocumentLimit};

// The default case covers CodecFailed and any other result.
const char* CompressFailureText(CompressFileResult result)
{
    switch (result) {
    case CompressFileResult::SourceNotFound: return "Input file not found";
    case CompressFileResult::CannotOpenSource: return "Cannot open input file";
    case CompressFileResult::CannotCreateDestination: return "Cannot create output file";
    default: return "Cannot compress file";
    }
}

// Compresses the document into dest and gives its CRC-32. A document within the in-memory limit
// is compressed whole by libdeflate, a larger one streams through zlib so that memory stays
// bounded; the results are those of CompressFile either way.
CompressFileResult CompressDocument(const std::filesystem::path& document, const std::filesystem::path& dest,
                                    std::optional<uint32_t>& crc)
{
    // The large path reads the file twice, once for the CRC and once to compress it; an empty CRC
    // means the first read failed, and that is reported as an unopenable source.
    if (!WithinInMemoryLimit(FileSizeOf(document))) {
        crc = FileCrc32(document);
        return crc ? CompressFile(document, dest) : CompressFileResult::CannotOpenSource;
    }
    TMemoryStream plain;
    if (!plain.LoadFromFile(document))
        return CompressFileResult::CannotOpenSource;
    // The CRC is taken over the plain bytes, before compression, because InflateIndexDocument
    // compares it with the CRC of the inflated document.
    crc = StreamCrc32(plain);
    TMemoryStream packed;
    if (CompressMemory(plain, packed) != CompressStreamResult::Ok)
        return CompressFileResult::CodecFailed;
    TFileStream out;
    if (!out.Open(dest, TFileMode::CreatePrivate))
        return CompressFileResult::CannotCreateDestination;
    // Both the write and the close must succeed; otherwise the result is CodecFailed rather than
    // Ok, so a short output file is never reported as Ok.
    return out.Write(packed.Data().data(), packed.Size()) && out.Close() ? CompressFileResult::Ok
                                                                         : CompressFileResult::CodecFailed;
}

}  // namespace

SaveResult BuildCompressedIndex(TContainer& container, TCompressedIndex& index)
{
    THost& host = container.Host;
    host.SetStatusText("Generating XML index...");
    host.Display("Generating XML index", "", liInformation, false, false);
    host.ProcessMessages();

    const std::filesystem::path document = container.NewTempFileName();
    index.File = container.NewTempFileName();
    // Starts as SourceNotFound, so a failed WriteIndexDocument is reported as "Input file not
    // found".
    CompressFileResult compressed = CompressFileResult::SourceNotFound;
    std::optional<uint32_t> crc;
    if (WriteIndexDocument(container.Tree, container.Locked(), document))
        compressed = CompressDocument(document, index.File, crc);
    // The plain document is deleted on every path, whether or not compression succeeded.
    DeleteFileIfExists(document);
    const int64_t length = FileSizeOf(index.File);
    // The header stores a 32-bit length, so a compressed index of 4294967296 bytes or more cannot
    // be recorded and is treated as a codec failure.
    if (compressed == CompressFileResult::Ok && length > std::numeric_limits<uint32_t>::max())
        compressed = CompressFileResult::CodecFailed;
    if (compressed != CompressFileResult::Ok) {
        host.Display(CompressFailureText(compressed), "Temporary index file", liError, false, true);
        return SaveResult::CannotCompressIndex;
    }
    // Dereferencing crc is sound here: every Ok from CompressDocument comes after crc has been
    // set, in both branches.
    index.Header = TIndexBlockHeader {static_cast<uint32_t>(length), *crc, 0};
    return SaveResult::Ok;
}

SaveResult WriteIndexBlock(TStream& out, const TCompressedIndex& index)
{
    TFileStream in;
    if (!in.Open(index.File, TFileMode::Read))
        return SaveResult::CannotReadIndexTemporary;
    // A copy shorter than CompressedLength counts as a container write failure.
    if (!WriteIndexBlockHeader(out, index.Header) ||
        in.CopyTo(out, index.Header.CompressedLength) != static_cast<int64_t>(index.Header.CompressedLength))
        return SaveResult::CannotWriteContainer;
    return SaveResult::Ok;
}

void LimitIndexDocumentsTo(int64_t bytes)
{
    // Zero is accepted as a limit of zero bytes; only a negative count restores the default.
    gIndexDocumentLimit = bytes < 0 ? kIndexDocumentLimit : bytes;
}

OpenResult InflateIndexDocument(const std::filesystem::path& compressed, const std::filesystem::path& document,
                                uint32_t indexCrc)
{
    TInflated inflated;
    if (DecompressFileWithin(compressed, document, gIndexDocumentLimit, inflated) != CompressFileResult::Ok)
        return inflated.TooLarge ? OpenResult::CannotReadXml : OpenResult::CannotDecompress;
    if (inflated.Crc != indexCrc) {
        DeleteFileIfExists(document);
        return OpenResult::CrcError;
    }
    return OpenResult::Ok;
}

}  // namespace pyxa
