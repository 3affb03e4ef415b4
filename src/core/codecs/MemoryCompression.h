#pragma once
// zlib streams of data held whole in memory, made and read by libdeflate in one call each: the
// stream format of the streamed codecs (header 78 DA, Adler-32 at the end) in a fraction of
// zlib's time, and ordinary zlib data that every zlib reads.

#include "codecs/Compression.h"

namespace pyxa {

// The libdeflate level used. On the benchmark corpora (bench_deflate_levels) level 8 packs 0.25 %
// (headers) to 0.7 % (headers with libraries) smaller than zlib at level 9, 1.3 to 2.3 times as
// fast; level 9 gains under 0.1 % more at 80 % of the speed, level 10 about 3 % at a third of
// zlib's speed. Every level from 8 up writes the header 78 DA.
inline constexpr int kMemoryDeflateLevel = 8;

// Compresses the whole of source, whatever its position, into dest, which is replaced and left at
// position 0.
CompressStreamResult CompressMemory(const TMemoryStream& source, TMemoryStream& dest);

// DecompressStreamWithin for a stream held whole in memory whose output should be size bytes
// (never negative): the output goes straight into a buffer of size bytes and never beyond it; dest
// is replaced and left at position 0. A stream libdeflate does not read whole within size bytes
// (damaged, cut short, with a preset dictionary, larger) is read again by zlib, so the result,
// TooLarge and what dest holds are those of DecompressStreamWithin with size as the limit.
CompressStreamResult DecompressMemoryWithin(TMemoryStream& source, TMemoryStream& dest, int64_t size,
                                            TInflated& inflated);

}  // namespace pyxa
