/*
 * Tests TUnpackQueue, which takes jobs made of compressed data plus the CRC of the plain content
 * and gives their results back in the order they were given. Prepared builds each job's input by
 * taking the CRC of the plain stream and then compressing that same stream. A queue built with 2
 * reports Full after 2 × kUnpackJobsPerThread jobs. A single job with a large enough last argument
 * also makes it Full. The tests check a CRC mismatch, undecodable data, and a queue destroyed
 * while a job is still untaken.
 */
#include "transfer/UnpackQueue.h"

#include "codecs/Compression.h"
#include "codecs/Crc32.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace pyxa {
namespace {

namespace fs = std::filesystem;

// The stream is rewound twice: once so the CRC pass starts at the beginning, and again because
// that pass has read it, so compression also starts at byte 0.
TPreparedUnpack Prepared(const std::string& content)
{
    TMemoryStream plain;
    plain.Write(content.data(), static_cast<int64_t>(content.size()));
    plain.Seek(0);
    TPreparedUnpack prepared;
    prepared.Crc = StreamCrc32(plain);
    plain.Seek(0);
    EXPECT_EQ(CompressStream(&plain, &prepared.Compressed), CompressStreamResult::Ok);
    return prepared;
}

TEST(UnpackQueue, ResultsComeBackInTheOrderGivenWhateverFinishesFirst)
{
    test::TempDir dir;
    TUnpackQueue queue(2);
    EXPECT_TRUE(queue.Empty());
    std::vector<std::string> contents;
    // Exactly the number of jobs that makes a queue of 2 full. Full stays false before each Give
    // and turns true only after the last one.
    const int window = 2 * static_cast<int>(kUnpackJobsPerThread);
    for (int i = 0; i < window; ++i) {
        EXPECT_FALSE(queue.Full());
        // A large job first, so that the small ones behind it finish earlier.
        contents.push_back(std::string(i == 0 ? 8'000'000 : 10 + i, static_cast<char>('k' + i)));
        TPreparedUnpack prepared = Prepared(contents.back());
        // Flipping the lowest CRC bit makes only job 2 mismatch. Its result must be CrcError, yet
        // the final loop still expects its file to hold the content.
        if (i == 2)
            prepared.Crc ^= 1;
        const fs::path out = dir / ("out" + std::to_string(i));
        queue.Give(nullptr, std::move(prepared), OutputPlaceOf(out), out, i == 2, 0);
    }
    // Writes reports whether a queued job targets that destination. A path no job names gives
    // false.
    EXPECT_TRUE(queue.Writes(dir / "out3"));
    EXPECT_FALSE(queue.Writes(dir / "other"));
    EXPECT_TRUE(queue.Full());
    for (int i = 0; i < window; ++i) {
        // Job 0 is 8,000,000 bytes and finishes last, but it still comes out first; TakeOldest
        // returns strictly in giving order.
        const TUnpackDone done = queue.TakeOldest();
        EXPECT_EQ(done.Destination, dir / ("out" + std::to_string(i)));
        EXPECT_EQ(done.Result, i == 2 ? UnpackResult::CrcError : UnpackResult::Ok);
        EXPECT_EQ(test::ReadFile(done.Destination), contents[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(queue.Empty());
    // Once everything has been taken, TakeFinished has nothing left and returns an empty optional.
    EXPECT_FALSE(queue.TakeFinished().has_value());
}

TEST(UnpackQueue, AJobOverTheMemoryBoundFillsTheQueueAlone)
{
    test::TempDir dir;
    TUnpackQueue queue(4);
    // The last argument, 80 MiB, is enough for this one job to fill a queue built with 4, even
    // though the content is only "small". Taking it back makes the queue not full again.
    queue.Give(nullptr, Prepared("small"), OutputPlaceOf(dir / "big"), dir / "big", true, 80 * 1024 * 1024);
    EXPECT_TRUE(queue.Full());
    EXPECT_EQ(queue.TakeOldest().Result, UnpackResult::Ok);
    EXPECT_FALSE(queue.Full());
}

TEST(UnpackQueue, DamagedDataFailsWithoutWritingAndUntakenJobsStillFinish)
{
    test::TempDir dir;
    {
        TUnpackQueue queue(1);
        TPreparedUnpack damaged;
        // Eight bytes that are not a zlib stream, with a default CRC, so decompression fails
        // before any CRC check.
        damaged.Compressed.Write("not zlib", 8);
        queue.Give(nullptr, std::move(damaged), OutputPlaceOf(dir / "damaged"), dir / "damaged", true, 0);
        EXPECT_EQ(queue.TakeOldest().Result, UnpackResult::CannotDecompress);
        // This job is never taken. Leaving the scope destroys the queue, and the file must still
        // be written with the content.
        queue.Give(nullptr, Prepared("left behind"), OutputPlaceOf(dir / "untaken"), dir / "untaken", true, 0);
    }
    // A job that cannot decompress leaves no destination file behind.
    EXPECT_FALSE(fs::exists(dir / "damaged"));
    EXPECT_EQ(test::ReadFile(dir / "untaken"), "left behind");
}

}  // namespace
}  // namespace pyxa
