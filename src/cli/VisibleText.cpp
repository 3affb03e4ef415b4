#include "VisibleText.h"

namespace pyxa::cli {

namespace {

struct TCodePoint {
    char32_t Value = 0;
    size_t Length = 0;  // 0: the byte at the position starts no valid sequence
};

// The continuation bytes of a sequence are 80-BF, except that the second byte of some leads is
// narrower, which rules out overlong forms, surrogates and values above U+10FFFF.
bool SecondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
    }
}

size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

TCodePoint DecodeAt(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = SequenceLength(lead);
    if (length == 0 || at + length > text.size())
        return {};
    if (length == 1)
        return {lead, 1};
    char32_t value = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (i == 1 ? !SecondByteFits(lead, next) : (next & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

bool InRange(char32_t value, char32_t first, char32_t last)
{
    return value >= first && value <= last;
}

// Controls, separators that break lines, characters that draw nothing but change how the text
// around them reads, and noncharacters.
bool ShownAsItself(char32_t value)
{
    return !(value < 0x20 || InRange(value, 0x7F, 0x9F) || value == 0xAD || value == 0x61C || value == 0x180E ||
             InRange(value, 0x200B, 0x200F) || InRange(value, 0x2028, 0x202E) || InRange(value, 0x2060, 0x206F) ||
             value == 0xFEFF || InRange(value, 0xFFF9, 0xFFFB) || InRange(value, 0xFDD0, 0xFDEF) ||
             (value & 0xFFFE) == 0xFFFE || InRange(value, 0xE0000, 0xE007F));
}

const char kHexDigits[] = "0123456789ABCDEF";

// prefix, then value as the given number of upper-case hex digits.
std::string Escape(const char* prefix, char32_t value, int digits)
{
    std::string escaped = prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        escaped += kHexDigits[(value >> shift) & 0xF];
    return escaped;
}

bool PrintableAscii(char byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

// The end of the run of printable ASCII from at: those bytes show as themselves, copied at once.
size_t EndOfPrintableAscii(std::string_view text, size_t at)
{
    while (at < text.size() && PrintableAscii(text[at]))
        ++at;
    return at;
}

std::string EscapeCodePoint(char32_t value)
{
    if (value < 0x80)
        return Escape("\\x", value, 2);
    return value <= 0xFFFF ? Escape("\\u", value, 4) : Escape("\\U", value, 8);
}

}  // namespace

std::string VisibleText(std::string_view text)
{
    std::string visible;
    visible.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (const size_t end = EndOfPrintableAscii(text, at); end > at) {
            visible.append(text.substr(at, end - at));
            at = end;
            continue;
        }
        const TCodePoint decoded = DecodeAt(text, at);
        if (decoded.Length == 0) {
            visible += Escape("\\x", static_cast<unsigned char>(text[at]), 2);
            ++at;
            continue;
        }
        if (ShownAsItself(decoded.Value))
            visible.append(text.substr(at, decoded.Length));
        else
            visible += EscapeCodePoint(decoded.Value);
        at += decoded.Length;
    }
    return visible;
}

}  // namespace pyxa::cli
