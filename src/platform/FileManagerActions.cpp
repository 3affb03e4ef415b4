#include "FileManagerActions.h"

#include "ActionTemplates.h"

#include <string_view>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string XmlEscaped(const std::string& text)
{
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

// Length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none.
size_t Utf8SequenceLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// Two hexadecimal digits after `prefix`, as in "\\x1f".
std::string HexEscape(const char* prefix, unsigned char value)
{
    constexpr const char* kDigits = "0123456789abcdef";
    return std::string(prefix) + kDigits[value >> 4] + kDigits[value & 0xF];
}

// The body of a Python string literal. A byte that is not UTF-8 becomes the surrogate escape
// that Python itself gives it in file names, so subprocess hands the original byte back.
std::string PythonStringEscaped(const std::string& text)
{
    std::string escaped;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            escaped += '\\';
            escaped += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            escaped += HexEscape("\\x", c);
        } else if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                escaped += HexEscape("\\udc", c);
                ++i;
                continue;
            }
            escaped += text.substr(i, length);
            i += length;
            continue;
        } else {
            escaped += static_cast<char>(c);
        }
        ++i;
    }
    return escaped;
}

// The placeholder's replacement in the template at `relativePath`, by the kind of file.
std::string FilledPlaceholder(const fs::path& relativePath, const std::string& shellext)
{
    const fs::path extension = relativePath.extension();
    if (extension == ".desktop")
        return DesktopEntryExec(shellext, "");
    if (extension == ".nemo_action")
        return KeyFileString(ShellQuoted(shellext));
    return PythonStringEscaped(shellext);
}

bool IsDolphinServiceMenu(const fs::path& relativePath)
{
    return relativePath.parent_path() == "kio/servicemenus";
}

}  // namespace

std::vector<TIntegrationFile> FileManagerActionFiles(const fs::path& shellext)
{
    std::vector<TIntegrationFile> files;
    for (const TActionTemplate& actionTemplate : DataHomeActionTemplates()) {
        const fs::path relativePath(actionTemplate.RelativePath);
        files.push_back({relativePath,
                         ReplaceAll(std::string(actionTemplate.Text), kShellextPlaceholder,
                                    FilledPlaceholder(relativePath, shellext.string())),
                         IsDolphinServiceMenu(relativePath)});
    }
    return files;
}

std::string ThunarActionsText(const fs::path& shellext)
{
    // Thunar expands field codes (%% is a literal %) and runs the command with sh -c.
    return ReplaceAll(std::string(ThunarActionsTemplate()), kShellextPlaceholder,
                      XmlEscaped(ReplaceAll(ShellQuoted(shellext.string()), "%", "%%")));
}

}  // namespace pyxa
