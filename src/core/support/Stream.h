#pragma once
// Byte streams: the file and memory streams the codecs and the item pipeline read and write.

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace pyxa {

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to count bytes; returns how many were read (0 at the end), or -1 on an error.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes count bytes; returns false when not all of them were written.
    virtual bool Write(const void* buffer, int64_t count) = 0;
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Size() const = 0;

    // Reads exactly count bytes, or fails.
    bool ReadExact(void* buffer, int64_t count);
    // Copies count bytes (or everything up to the end when count is negative) to dest
    // through a bounded buffer; returns the number copied, or -1 on a read or write error.
    int64_t CopyTo(TStream& dest, int64_t count);
};

enum class TFileMode {
    Read,       // existing file, read only
    ReadWrite,  // existing file, read and write
    Create,     // new or truncated file, read and write
    CreateNew,  // new file only: fails when the name exists
    // New scratch file only, readable and writable by the owner alone: fails when the name
    // exists, a link included
    CreatePrivate,
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // Takes the bytes over without copying them; the position is 0.
    explicit TMemoryStream(std::vector<uint8_t> data) : FData(std::move(data)) {}

    int64_t Read(void* buffer, int64_t count) override;
    bool Write(const void* buffer, int64_t count) override;
    bool Seek(int64_t position) override;
    int64_t Position() const override { return FPosition; }
    int64_t Size() const override { return static_cast<int64_t>(FData.size()); }

    void Clear();
    const std::vector<uint8_t>& Data() const { return FData; }
    // Hands the bytes over without copying them and leaves the stream empty.
    std::vector<uint8_t> TakeData();
    bool LoadFromFile(const std::filesystem::path& path);
    bool SaveToFile(const std::filesystem::path& path, TFileMode mode) const;

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

// Test seam: file writes fail as on a full disk once this many more bytes were written;
// a negative count (the default) turns it off.
void FailFileWritesAfter(int64_t bytes);

class TFileStream : public TStream {
public:
    TFileStream() = default;
    TFileStream(const std::filesystem::path& path, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    bool Open(const std::filesystem::path& path, TFileMode mode);
    // The file name in the folder of the handle (AT_FDCWD: name is a path).
    bool OpenAt(int folder, const char* name, TFileMode mode);
    bool IsOpen() const { return FHandle >= 0; }
    bool Close();

    int64_t Read(void* buffer, int64_t count) override;
    bool Write(const void* buffer, int64_t count) override;
    bool Seek(int64_t position) override;
    int64_t Position() const override;
    int64_t Size() const override;

    bool Truncate(int64_t size);
    // Flushes the file's data to the medium.
    bool Sync();
    // Takes an exclusive advisory lock without waiting; false when another holder has one.
    bool TryLockExclusive();

    // A new file without a name in the folder, readable and writable by its owner only, so that
    // nothing of it remains when the process ends before it is linked. False where the file
    // system cannot do it.
    bool OpenUnnamed(const std::filesystem::path& folder);
    // Gives an unnamed file a name that must not exist yet.
    bool LinkAs(const std::filesystem::path& path);
    int Handle() const { return FHandle; }

private:
    int FHandle = -1;
};

// Reads a file through a handle kept open elsewhere, with a position of its own, so that several
// readers, also on several threads, may share the handle.
class TFileReader : public TStream {
public:
    explicit TFileReader(int handle) : FHandle(handle) {}

    int64_t Read(void* buffer, int64_t count) override;
    bool Write(const void*, int64_t) override { return false; }
    bool Seek(int64_t position) override;
    int64_t Position() const override { return FPosition; }
    int64_t Size() const override;

private:
    int FHandle;
    int64_t FPosition = 0;
};

}  // namespace pyxa
