#include "codecs/MemoryCompression.h"

#include "codecs/Crc32.h"

#include <libdeflate.h>

#include <memory>

namespace pyxa {

namespace {

struct TCompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct TDecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// One codec per thread, made on first use: allocating one per item would cost more than packing a
// small file. Null when there was no memory for it.
libdeflate_compressor* ThreadCompressor()
{
    thread_local const std::unique_ptr<libdeflate_compressor, TCompressorFree> compressor(
        libdeflate_alloc_compressor(kMemoryDeflateLevel));
    return compressor.get();
}

libdeflate_decompressor* ThreadDecompressor()
{
    thread_local const std::unique_ptr<libdeflate_decompressor, TDecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

// libdeflate is handed a real address even for no bytes at all.
const uint8_t* BytesOf(const std::vector<uint8_t>& bytes)
{
    static const uint8_t kNothing = 0;
    return bytes.empty() ? &kNothing : bytes.data();
}

// The whole stream inflated by libdeflate into exactly size bytes at most; false when libdeflate
// does not read it as one whole stream that fits.
bool InflateWhole(const std::vector<uint8_t>& packed, int64_t size, std::vector<uint8_t>& output)
{
    libdeflate_decompressor* decompressor = ThreadDecompressor();
    if (!decompressor)
        return false;
    output.resize(static_cast<size_t>(size));
    uint8_t spare = 0;
    size_t used = 0;
    size_t produced = 0;
    // With the counts asked for, bytes after the stream's end are left alone, as zlib does.
    const libdeflate_result result =
        libdeflate_zlib_decompress_ex(decompressor, BytesOf(packed), packed.size(),
                                      output.empty() ? &spare : output.data(), output.size(), &used, &produced);
    if (result != LIBDEFLATE_SUCCESS)
        return false;
    output.resize(produced);
    return true;
}

}  // namespace

CompressStreamResult CompressMemory(const TMemoryStream& source, TMemoryStream& dest)
{
    libdeflate_compressor* compressor = ThreadCompressor();
    if (!compressor)
        return CompressStreamResult::CodecFailed;
    const std::vector<uint8_t>& plain = source.Data();
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor, plain.size()));
    const size_t length =
        libdeflate_zlib_compress(compressor, BytesOf(plain), plain.size(), packed.data(), packed.size());
    if (length == 0)
        return CompressStreamResult::CodecFailed;
    packed.resize(length);
    dest = TMemoryStream(std::move(packed));
    return CompressStreamResult::Ok;
}

CompressStreamResult DecompressMemoryWithin(TMemoryStream& source, TMemoryStream& dest, int64_t size,
                                            TInflated& inflated)
{
    inflated = TInflated {};
    if (size < 0)
        return CompressStreamResult::CodecFailed;
    std::vector<uint8_t> output;
    if (InflateWhole(source.Data(), size, output)) {
        inflated.Size = static_cast<int64_t>(output.size());
        inflated.Crc = ~Crc32Update(BytesOf(output), output.size(), 0xFFFFFFFFu);
        dest = TMemoryStream(std::move(output));
        return CompressStreamResult::Ok;
    }
    output = {};
    dest = TMemoryStream();
    return DecompressStreamWithin(&source, &dest, size, inflated);
}

}  // namespace pyxa
