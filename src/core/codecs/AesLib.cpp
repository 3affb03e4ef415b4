/*
 * Implements the password-based AES stream. TCrypt derives keys and runs the block and trailer
 * steps. TEncryption adds header writing and the whole-stream loops, and four free functions wrap
 * them for files and streams. Calls go in order: a header step (WriteHeader or ReadHeader, both
 * through StartKeys), any number of block calls, then a trailer step. FCryptCtx.Ready gates each
 * step and is cleared by any failure and by the trailer. The password and derived key material are
 * wiped with Cleanse once no longer needed.
 */
#include "codecs/AesLib.h"

#include "support/FileUtil.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace {

constexpr int kIterations = 1000;
constexpr size_t kVerifierLength = 2;
constexpr size_t kTrailerLength = 10;
constexpr size_t kMaxKeyLength = 32;
constexpr size_t kMaxSaltLength = 16;

struct TKeyModeInfo {
    size_t KeyLength;
    size_t SaltLength;
};

// Indexed by key mode - 1.
constexpr std::array<TKeyModeInfo, 3> kKeyModes {{{16, 8}, {24, 12}, {32, 16}}};

// A 40-byte password gives mode 2, a 24-byte key and 12-byte salt. 31 bytes gives mode 1 and 48
// gives mode 3.
int KeyModeOf(size_t passwordBytes)
{
    if (passwordBytes < 32)
        return 1;
    return passwordBytes < 48 ? 2 : 3;
}

const TKeyModeInfo& ModeInfo(int mode)
{
    // FMode only comes from KeyModeOf, which returns 1 to 3, so the index stays inside the table.
    return kKeyModes[static_cast<size_t>(mode - 1)];
}

// Writing a file over the one being read would destroy it before it is read.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ignored;
    // Any error, such as a dest that does not exist yet, counts as not the same file.
    return std::filesystem::equivalent(a, b, ignored);
}

// Makes dest a new file of the owner alone. A file or a link of that name goes first: a link is
// never written through.
bool CreateOutput(const std::filesystem::path& dest, TFileStream& output)
{
    struct stat info {};
    // lstat inspects the name itself, so a link is removed rather than followed. Other kinds, such
    // as folders, are left for Open to meet.
    if (::lstat(dest.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
        ::unlink(dest.c_str());
    return output.Open(dest, TFileMode::CreatePrivate);
}

}  // namespace

TCrypt::TCrypt(std::string Password, uint32_t ABufSize)
    : FMode(KeyModeOf(Password.size())), FPwd(std::move(Password)), CBufSize(std::max<uint32_t>(ABufSize, 1)),
      CBuffer(CBufSize)
{
}

TCrypt::~TCrypt()
{
    // The password and the last plaintext or ciphertext chunk are overwritten before the memory is
    // released.
    Cleanse(FPwd.data(), FPwd.size());
    Cleanse(CBuffer.data(), CBuffer.size());
}

int TCrypt::GetHeaderSize() const
{
    // Mode 1 gives 8 + 2 = 10 bytes, mode 3 gives 16 + 2 = 18.
    return static_cast<int>(SaltLength() + kVerifierLength);
}

int TCrypt::GetTrailerSize() const
{
    return static_cast<int>(kTrailerLength);
}

size_t TCrypt::SaltLength() const
{
    return ModeInfo(FMode).SaltLength;
}

bool TCrypt::StartKeys(const uint8_t* salt, uint8_t* verifier)
{
    const size_t keyLength = ModeInfo(FMode).KeyLength;
    // One PBKDF2 output is split into AES key, HMAC key and verifier. Mode 1 needs 16 + 16 + 2 =
    // 34 bytes, and the array is sized for mode 3's 66.
    std::array<uint8_t, 2 * kMaxKeyLength + kVerifierLength> material {};
    const uint8_t* aesKey = material.data();
    const uint8_t* macKey = aesKey + keyLength;
    const uint8_t* derivedVerifier = macKey + keyLength;
    // The key stream and MAC start only if derivation succeeded. Ready records whether all three
    // did.
    FCryptCtx.Ready =
        Pbkdf2HmacSha1(FPwd, salt, SaltLength(), kIterations, material.data(), 2 * keyLength + kVerifierLength) &&
        FCryptCtx.KeyStream.Start(aesKey, keyLength) && FCryptCtx.Mac.Start(macKey, keyLength);
    // The verifier is copied whatever the outcome. Both callers check the return value before
    // using it.
    std::memcpy(verifier, derivedVerifier, kVerifierLength);
    Cleanse(material.data(), material.size());
    return FCryptCtx.Ready;
}

bool TCrypt::EncryptBlock(uint8_t* Buffer, size_t BLen)
{
    // Encrypt-then-MAC: the code covers the ciphertext, which is why this order is the reverse of
    // DecryptBlock's.
    FCryptCtx.Ready = FCryptCtx.Ready && FCryptCtx.KeyStream.Apply(Buffer, BLen) && FCryptCtx.Mac.Update(Buffer, BLen);
    return FCryptCtx.Ready;
}

bool TCrypt::DecryptBlock(uint8_t* Buffer, size_t BLen)
{
    // The MAC must see the bytes before they are decrypted in place.
    FCryptCtx.Ready = FCryptCtx.Ready && FCryptCtx.Mac.Update(Buffer, BLen) && FCryptCtx.KeyStream.Apply(Buffer, BLen);
    return FCryptCtx.Ready;
}

bool TCrypt::WriteTrailer(TStream& sDest)
{
    std::array<uint8_t, kSha1DigestSize> digest {};
    const bool finished = FCryptCtx.Ready && FCryptCtx.Mac.Finish(digest);
    // Ready is cleared even when finishing failed, so later blocks are refused. Only the first 10
    // of the 20 digest bytes are written.
    FCryptCtx.Ready = false;
    FCryptCtx.KeyStream.Clear();
    return finished && sDest.Write(digest.data(), kTrailerLength);
}

bool TCrypt::ReadHeader(TStream& sSource)
{
    // Cleared first so that a short header or a failed key start leaves block calls refused.
    FCryptCtx.Ready = false;
    std::array<uint8_t, kMaxSaltLength + kVerifierLength> header {};
    const size_t saltLength = SaltLength();
    std::array<uint8_t, kVerifierLength> verifier {};
    if (!sSource.ReadExact(header.data(), static_cast<int64_t>(saltLength + kVerifierLength)) ||
        !StartKeys(header.data(), verifier.data()))
        return false;
    // A wrong password must not go on to produce output.
    FCryptCtx.Ready = std::memcmp(verifier.data(), header.data() + saltLength, kVerifierLength) == 0;
    if (!FCryptCtx.Ready)
        FCryptCtx.KeyStream.Clear();
    return FCryptCtx.Ready;
}

bool TCrypt::ReadTrailer(TStream& sSource)
{
    std::array<uint8_t, kSha1DigestSize> digest {};
    std::array<uint8_t, kTrailerLength> stored {};
    const bool finished = FCryptCtx.Ready && FCryptCtx.Mac.Finish(digest);
    FCryptCtx.Ready = false;
    FCryptCtx.KeyStream.Clear();
    return finished && sSource.ReadExact(stored.data(), kTrailerLength) &&
           CRYPTO_memcmp(digest.data(), stored.data(), kTrailerLength) == 0;
}

TEncryption::TEncryption(std::string Password, uint32_t ABufSize) : TCrypt(std::move(Password), ABufSize) {}

void TEncryption::DoProgress(TFileAction AAction, int64_t ACount)
{
    // Without a handler, progress is dropped.
    if (FOnProgress)
        FOnProgress(this, AAction, ACount);
}

bool TEncryption::WriteHeader(TStream& sDest)
{
    std::array<uint8_t, kMaxSaltLength + kVerifierLength> header {};
    const size_t saltLength = SaltLength();
    // The verifier lands right after the random salt in the same buffer, so one write sends both.
    return RandomBytes(header.data(), saltLength) && StartKeys(header.data(), header.data() + saltLength) &&
           sDest.Write(header.data(), static_cast<int64_t>(saltLength + kVerifierLength));
}

int64_t TEncryption::ReadChunk(TStream& sSource)
{
    int64_t filled = 0;
    // Loops because Read may return fewer bytes than asked. A 0 from Read is taken as the end of
    // the source.
    while (filled < CBufSize) {
        const int64_t got = sSource.Read(CBuffer.data() + filled, CBufSize - filled);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

bool TEncryption::EncryptStream(TStream& sSource, TStream& sDest)
{
    if (!WriteHeader(sDest))
        return false;
    int64_t total = 0;
    for (;;) {
        // With a 4-byte buffer and 8 plaintext bytes, the chunks are 4, 4 and 0, and the empty one
        // leads to the trailer.
        const int64_t count = ReadChunk(sSource);
        if (count < 0)
            return false;
        total += count;
        // Progress carries the running total and is announced before the chunk is encrypted.
        DoProgress(TFileAction::acEncrypt, total);
        // An empty final chunk still passes through EncryptBlock, because Apply and Update accept
        // zero bytes.
        if (!EncryptBlock(CBuffer.data(), static_cast<size_t>(count)) || !sDest.Write(CBuffer.data(), count))
            return false;
        // A short read is the end; a plaintext of whole buffers ends with an empty one.
        if (count < CBufSize)
            return WriteTrailer(sDest);
    }
}

bool TEncryption::DecryptStream(TStream& sSource, TStream* sDest, int64_t SLength)
{
    // A negative count announces the source's total size.
    DoProgress(TFileAction::acCopy, -sSource.Size());
    // For mode 1 and a 100-byte source: 100 - 10 - 10 = 80 ciphertext bytes. A source under 20
    // bytes is rejected before the header is read.
    int64_t remaining = SLength - GetHeaderSize() - GetTrailerSize();
    if (remaining < 0 || !ReadHeader(sSource))
        return false;
    while (remaining > 0) {
        const int64_t count = std::min<int64_t>(CBufSize, remaining);
        // ReadExact fails on a short source, so a truncated stream fails here rather than at the
        // trailer.
        if (!sSource.ReadExact(CBuffer.data(), count))
            return false;
        DoProgress(TFileAction::acDecrypt, count);
        if (!DecryptBlock(CBuffer.data(), static_cast<size_t>(count)))
            return false;
        // With a null sDest the chunks are only verified, though the MAC still runs over every
        // one.
        if (sDest && !sDest->Write(CBuffer.data(), count))
            return false;
        remaining -= count;
    }
    return ReadTrailer(sSource);
}

int EncryptFileWithPassword(const std::filesystem::path& source, const std::filesystem::path& dest,
                            const std::string& password)
{
    TFileStream input;
    // The SameFile check comes before CreateOutput, so a dest naming the source is refused before
    // it could be unlinked.
    if (!input.Open(source, TFileMode::Read) || SameFile(source, dest))
        return 1;
    TFileStream output;
    if (!CreateOutput(dest, output))
        return 1;
    TEncryption crypt(password, kCryptBufferSize);
    if (crypt.EncryptStream(input, output) && output.Close())
        return 0;
    // Closed before deleting. Close's result no longer matters once the run has failed.
    output.Close();
    DeleteFileIfExists(dest);
    return 1;
}

int DecryptFileWithPassword(const std::filesystem::path& source, const std::filesystem::path& dest,
                            const std::string& password)
{
    TFileStream input;
    if (!input.Open(source, TFileMode::Read) || SameFile(source, dest))
        return -1;
    TFileStream output;
    if (!CreateOutput(dest, output))
        return -1;
    TEncryption crypt(password, kCryptBufferSize);
    if (crypt.DecryptStream(input, &output, input.Size()) && output.Close())
        return 0;
    output.Close();
    DeleteFileIfExists(dest);
    return 1;
}

int EncryptStreamWithPassword(TStream* source, TStream* dest, const std::string& password)
{
    if (!source || !dest)
        return 1;
    TEncryption crypt(password, kCryptBufferSize);
    // Seek(0) rewinds dest for the caller, and a failed seek counts as failure.
    return crypt.EncryptStream(*source, *dest) && dest->Seek(0) ? 0 : 1;
}

int DecryptStreamWithPassword(TStream* source, TStream* dest, const std::string& password)
{
    if (!source || !dest)
        return -1;
    TEncryption crypt(password, kCryptBufferSize);
    // Only the bytes from the current position to the end form the encrypted stream.
    const int64_t length = source->Size() - source->Position();
    return crypt.DecryptStream(*source, dest, length) && dest->Seek(0) ? 0 : 1;
}

}  // namespace pyxa
