// Feeds arbitrary text to the ShuffledBase64 decoders, and checks that the encoding of the same
// bytes decodes back to them.

#include "format/ShuffledBase64.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    pyxa::ShuffledBase64Decode(bytes);
    pyxa::DecodeFolderPassword(bytes);
    if (pyxa::ShuffledBase64Decode(pyxa::ShuffledBase64Encode(bytes)) != bytes)
        std::abort();
    return 0;
}
