// Feeds arbitrary blocks to the reading of requests that other processes send to the window: the
// block as UTF-16 text (any length, unpaired surrogates included), then its header and path lines.

#include "support/Utf16.h"
#include "transfer/ChannelRequest.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const std::string text = pyxa::Utf16ToUtf8(units);
    const std::optional<pyxa::TChannelRequest> request = pyxa::ParseChannelRequest(text);
    // Every path is one line: none may hold a line break.
    if (request) {
        for (const auto& path : request->Paths) {
            if (path.string().find_first_of("\r\n") != std::string::npos)
                std::abort();
        }
    }
    std::string rest = text;
    std::string token;
    while (!rest.empty()) {
        const size_t before = rest.size();
        pyxa::SplitToken('|', rest, token);
        if (rest.size() >= before)
            std::abort();
    }
    return 0;
}
