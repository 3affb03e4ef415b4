#pragma once
// A file kept open for reading, with its stamp as it was when opened or last stamped. Items stay
// readable at their offsets through it even when another program renames a new file over the name.

#include "support/FileStamp.h"

#include <filesystem>

namespace pyxa {

class THeldFile {
public:
    THeldFile() = default;
    ~THeldFile();
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;
    // Takes over the other's file; the other holds none afterwards.
    void TakeFrom(THeldFile& other);

    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return FHandle >= 0; }
    int Handle() const { return FHandle; }
    // Takes the file's stamp again, after this process changed the file itself.
    void Restamp();
    const TFileStamp& Stamp() const { return FStamp; }

private:
    int FHandle = -1;
    TFileStamp FStamp;
};

}  // namespace pyxa
