// Sizes and single-core speeds of the zlib streams of every file within the in-memory limit under
// the given folders: zlib at level 9 (the streamed codec; "today" is CompressStream, which cuts
// inputs of 4 MiB and more into chunks on every core), against libdeflate at levels 8, 9 and 10 (11 and 12 are several
// times slower than zlib). Picks the libdeflate level for items held in memory: the fastest whose output is no larger.
//   bench_deflate_levels FOLDER...

#include "BenchUtil.h"
#include "codecs/Compression.h"
#include "items/ItemPipeline.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

using namespace pyxa;
namespace fs = std::filesystem;

namespace {

// Sums for one codec over every file of one folder; index 0 is zlib, the others libdeflate.
struct TTally {
    const char* Name;
    int Level;  // libdeflate's; 0 for zlib
    int64_t Out = 0;
    double CompressMs = 0;
    double InflateMs = 0;
};

// One-shot compress2 into a buffer of compressBound bytes, shrunk to the length compress2 reports.
std::vector<uint8_t> ZlibLevel9(const std::vector<uint8_t>& plain)
{
    uLongf size = compressBound(plain.size());
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, plain.data(), plain.size(), 9);
    out.resize(size);
    return out;
}

// Zlib-wrapped libdeflate output, so its size counts the same header and checksum trailer as
// zlib's and the two compare byte for byte.
std::vector<uint8_t> Libdeflate(libdeflate_compressor* compressor, const std::vector<uint8_t>& plain)
{
    std::vector<uint8_t> out(libdeflate_zlib_compress_bound(compressor, plain.size()));
    out.resize(libdeflate_zlib_compress(compressor, plain.data(), plain.size(), out.data(), out.size()));
    return out;
}

// For each codec in turn, times the compression of plain and then the decompression of that
// output, adding both times and the packed size to its tally; slot 0 runs zlib, the others use the
// compressor at the same index.
void Measure(const std::vector<uint8_t>& plain, std::vector<TTally>& tallies,
             std::vector<libdeflate_compressor*>& compressors, libdeflate_decompressor* decompressor)
{
    // One output buffer serves every codec's round trip.
    std::vector<uint8_t> back(plain.size() + 1);
    for (size_t i = 0; i < tallies.size(); ++i) {
        auto start = std::chrono::steady_clock::now();
        const std::vector<uint8_t> packed = i == 0 ? ZlibLevel9(plain) : Libdeflate(compressors[i], plain);
        tallies[i].CompressMs += bench::MillisecondsSince(start);
        tallies[i].Out += static_cast<int64_t>(packed.size());
        start = std::chrono::steady_clock::now();
        if (i == 0) {
            uLongf size = back.size();
            uncompress(back.data(), &size, packed.data(), packed.size());
        } else {
            // With no actual-size pointer, libdeflate requires the output to fill exactly
            // plain.size() bytes.
            libdeflate_zlib_decompress(decompressor, packed.data(), packed.size(), back.data(), plain.size(), nullptr);
        }
        tallies[i].InflateMs += bench::MillisecondsSince(start);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (int arg = 1; arg < argc; ++arg) {
        // Fresh tallies for each folder argument, so each report covers one folder alone.
        std::vector<TTally> tallies = {{"zlib 9", 0}, {"libdeflate 8", 8}, {"libdeflate 9", 9}, {"libdeflate 10", 10}};
        std::vector<libdeflate_compressor*> compressors;
        for (const TTally& tally : tallies)
            compressors.push_back(tally.Level ? libdeflate_alloc_compressor(tally.Level) : nullptr);
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        int64_t in = 0;
        int64_t today = 0;
        int64_t files = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argv[arg])) {
            // Symlinks and files over the in-memory limit are skipped; only files that would be
            // held in memory are measured.
            if (!entry.is_regular_file() || entry.is_symlink() || !WithinInMemoryLimit(entry.file_size()))
                continue;
            TMemoryStream content;
            if (!content.LoadFromFile(entry.path()))
                continue;
            TMemoryStream packed;
            // Only the size of today's CompressStream output is kept, as the "vs today" baseline;
            // its time is not measured.
            CompressStream(&content, &packed);
            today += packed.Size();
            in += content.Size();
            ++files;
            Measure(content.Data(), tallies, compressors, decompressor);
        }
        std::printf("== %s: %lld files, %lld bytes; zlib 9 as packed today: %lld bytes\n", argv[arg],
                    static_cast<long long>(files), static_cast<long long>(in), static_cast<long long>(today));
        std::printf("%-14s %12s %9s %9s %11s %11s\n", "codec", "bytes", "vs zlib", "vs today", "pack MB/s",
                    "unpack MB/s");
        for (const TTally& tally : tallies)
            std::printf("%-14s %12lld %8.3f%% %8.3f%% %11.1f %11.1f\n", tally.Name, static_cast<long long>(tally.Out),
                        100.0 * (tally.Out - tallies[0].Out) / tallies[0].Out, 100.0 * (tally.Out - today) / today,
                        in / 1e3 / tally.CompressMs, in / 1e3 / tally.InflateMs);
        for (libdeflate_compressor* compressor : compressors)
            libdeflate_free_compressor(compressor);
        libdeflate_free_decompressor(decompressor);
    }
    return 0;
}
