/*
 * A small INI reader and writer. The constructor loads the whole file, up to 1 MiB, and parses it
 * into an ordered list of sections, each holding an ordered list of key/value entries. Reads look
 * values up in that list, writes change it in memory, and Save rewrites the entire file from it.
 * Section and key names compare case-insensitively for ASCII letters. Comments, blank lines and
 * malformed lines are dropped while parsing, so Save does not reproduce them. A missing, oversized
 * or unreadable file gives an empty list, and Save then creates the file from what was written.
 */
#include "settings/IniFile.h"

#include "support/FileUtil.h"
#include "support/Stream.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace pyxa {

namespace {

// A configuration file is a few lines; anything far larger is not ours to load.
constexpr int64_t kMaxIniFileSize = 1 << 20;

bool SameText(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Only A-Z are folded, so non-ASCII letters must match exactly. std::equal with both end
        // iterators returns false when the lengths differ.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string Trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at first, so an all-blank line gives an empty string. '\r' is
    // trimmed so that CRLF files parse like LF files.
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

std::string ReadSmallFile(const std::filesystem::path& path)
{
    const int64_t size = FileSizeOf(path);
    // A negative size is taken as unreadable, and the file is then treated as empty.
    if (size < 0 || size > kMaxIniFileSize)
        return {};
    TMemoryStream stream;
    if (!stream.LoadFromFile(path))
        return {};
    return std::string(stream.Data().begin(), stream.Data().end());
}

}  // namespace

TIniFile::TIniFile(std::filesystem::path path) : FPath(std::move(path))
{
    Parse(ReadSmallFile(FPath));
}

void TIniFile::Parse(const std::string& text)
{
    TSection* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        // A last line without '\n' runs to the end of the text. start then moves past the size and
        // ends the loop.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A "[" line without "]" sets current to null, so the entries under it are dropped
            // until the next valid header. A repeated header reuses the earlier section, so two
            // [Configuration] blocks merge.
            current = close == std::string::npos ? nullptr : &SectionFor(Trimmed(line.substr(1, close - 1)));
            continue;
        }
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? std::string() : Trimmed(line.substr(0, equals));
        // Lines outside a section, without "=" or without a key are not settings.
        if (current && !key.empty() && !Find(current->Name, key))
            current->Entries.push_back({key, Trimmed(line.substr(equals + 1))});
    }
}

const TIniFile::TEntry* TIniFile::Find(const std::string& section, const std::string& key) const
{
    for (const TSection& s : FSections) {
        if (!SameText(s.Name, section))
            continue;
        for (const TEntry& entry : s.Entries) {
            if (SameText(entry.Key, key))
                return &entry;
        }
    }
    return nullptr;
}

TIniFile::TSection& TIniFile::SectionFor(const std::string& name)
{
    for (TSection& s : FSections) {
        if (SameText(s.Name, name))
            return s;
    }
    // push_back may move the vector, so a pointer or reference from an earlier SectionFor or Find
    // does not survive a new section being added.
    FSections.push_back({name, {}});
    return FSections.back();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const
{
    const TEntry* entry = Find(section, key);
    return entry ? entry->Value : fallback;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const
{
    const TEntry* entry = Find(section, key);
    if (!entry)
        return fallback;
    const std::string& text = entry->Value;
    // "+7" parses as 7, and "+-7" gives the fallback. "-7" goes straight to from_chars and gives
    // -7. "7x", an empty value and an out-of-range value such as "99999999999" all give the
    // fallback.
    const bool plus = !text.empty() && text.front() == '+';
    // from_chars takes no "+"; after one, a "-" would slip through as a sign.
    if (plus && text.size() > 1 && text[1] == '-')
        return fallback;
    const char* first = text.data() + (plus ? 1 : 0);
    const char* last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != end ? value : fallback;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const
{
    // Any non-zero integer reads as true, e.g. "2". A value that is not an integer, such as
    // "true", gives the fallback.
    const int unset = fallback ? 1 : 0;
    return ReadInteger(section, key, unset) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    TSection& target = SectionFor(section);
    for (TEntry& entry : target.Entries) {
        // Keys match case-insensitively, and the stored key keeps its first spelling. A new key
        // goes at the end of its section, and a new section at the end of the file.
        if (SameText(entry.Key, key)) {
            entry.Value = value;
            return;
        }
    }
    target.Entries.push_back({key, value});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::Save() const
{
    std::string text;
    for (const TSection& s : FSections) {
        // The output uses '\n' line ends and no spaces around '=', e.g.
        // "[Configuration]\nTempDirMode=2\n". A section without entries is still written as its
        // header.
        text += "[" + s.Name + "]\n";
        for (const TEntry& entry : s.Entries)
            text += entry.Key + "=" + entry.Value + "\n";
    }
    TFileStream file;
    return file.Open(FPath, TFileMode::Create) && file.Write(text.data(), static_cast<int64_t>(text.size())) &&
           file.Close();
}

}  // namespace pyxa
