#pragma once
// Bytes for the stream tests: reproducible random content, and memory streams to and from text.

#include "support/Stream.h"

#include <cstdint>
#include <random>
#include <string>

namespace pyxa::test {

inline std::string RandomBytes(size_t size, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// A stream holding bytes, positioned at its start.
inline TMemoryStream MemoryOf(const std::string& bytes)
{
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.Seek(0);
    return stream;
}

inline std::string ContentOf(const TMemoryStream& stream)
{
    return std::string(stream.Data().begin(), stream.Data().end());
}

}  // namespace pyxa::test
