// Feeds arbitrary bytes to the AES stream decoder. The first byte picks the password, and so the key
// mode; the kept corpus holds streams written by another implementation under these passwords.

#include "codecs/AesLib.h"

#include <cstdint>
#include <string>

namespace {

const std::string kPasswords[] = {
    "pyxa-fixture-128",
    "pyxa fixture: the 192-bit key mode",
    "pyxa fixture: the 256-bit key mode, with a password of 99 bytes, the most that 7-Zip would take in.",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string& password = kPasswords[data[0] % 3];
    pyxa::TMemoryStream source;
    source.Write(data + 1, static_cast<int64_t>(size - 1));
    source.Seek(0);
    pyxa::TMemoryStream plain;
    pyxa::DecryptStreamWithPassword(&source, &plain, password);
    return 0;
}
