#pragma once
// Reading the compressed index document back: decompressed with a bound on its size and checked
// against the index CRC in the same pass.

#include "support/Results.h"

#include <cstdint>
#include <filesystem>

namespace pyxa {

// The largest index document an open accepts. At 200 to 300 bytes an item that is a catalogue of
// about four million items, while a stream of a few megabytes that inflates to gigabytes is
// stopped before it fills the disk and the memory of the XML parser.
inline constexpr int64_t kIndexDocumentLimit = int64_t {1} << 30;

// Test seam: opening accepts index documents of at most this many bytes; a negative count
// restores kIndexDocumentLimit.
void LimitIndexDocumentsTo(int64_t bytes);

// Decompresses the copied index into document. CannotDecompress when the data is damaged,
// CannotReadXml when the document would pass the limit, CrcError when its CRC-32 differs from the
// index CRC. The document is removed unless the result is Ok.
OpenResult InflateIndexDocument(const std::filesystem::path& compressed, const std::filesystem::path& document,
                                uint32_t indexCrc);

}  // namespace pyxa
