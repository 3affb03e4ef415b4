/*
 * Tests TFileLock against flock probes made through a separate open file that stands for another
 * program. Two TFileLock holders in one process both succeed on the same file; the outsider may
 * take a shared lock only while every holder is shared, and releasing one holder leaves the
 * other's kind in force. A held outside lock makes an exclusive request report InUse, and a
 * missing file reports CannotOpen. A waiting lock, when the locked file is replaced by a rename,
 * ends up holding the file that the name leads to afterwards.
 */
#include "support/FileLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;

// Another program's lock: an open file of its own.
class OtherProgram {
public:
    // Its own open() gives a separate open file description, so its flock calls conflict with
    // TFileLock's locks even within this process.
    explicit OtherProgram(const fs::path& path) : FHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OtherProgram() { ::close(FHandle); }
    // LOCK_NB keeps the probe from blocking: false means the lock is held elsewhere.
    bool TryLock(int operation) { return ::flock(FHandle, operation | LOCK_NB) == 0; }
    void Unlock() { ::flock(FHandle, LOCK_UN); }

private:
    int FHandle;
};

class FileLockTest : public ::testing::Test {
protected:
    // Creates the empty file up front, since OtherProgram opens without O_CREAT.
    void SetUp() override { std::fclose(std::fopen(file.c_str(), "w")); }
    test::TempDir dir;
    fs::path file = dir / "box.pyxa";
};

TEST_F(FileLockTest, HoldersInOneProcessShareTheLockOthersAreKeptOut)
{
    struct Case {
        const char* Name;
        TLockKind First;
        TLockKind Second;
        bool OtherMayRead;  // while both are held
    };
    for (const Case c : {Case {"read, read", TLockKind::Shared, TLockKind::Shared, true},
                         Case {"write, read", TLockKind::Exclusive, TLockKind::Shared, false},
                         Case {"read, write", TLockKind::Shared, TLockKind::Exclusive, false}}) {
        OtherProgram other(file);
        TFileLock first;
        TFileLock second;
        ASSERT_EQ(first.Acquire(file, c.First, TLockWait::NoWait), TLockResult::Ok) << c.Name;
        ASSERT_EQ(second.Acquire(file, c.Second, TLockWait::NoWait), TLockResult::Ok) << c.Name;
        EXPECT_EQ(other.TryLock(LOCK_SH), c.OtherMayRead) << c.Name;
        other.Unlock();
        // An exclusive probe fails while any holder remains, whatever kinds are held.
        EXPECT_FALSE(other.TryLock(LOCK_EX)) << c.Name;
        second.Release();
        // The first holder keeps what it asked for.
        EXPECT_EQ(other.TryLock(LOCK_SH), c.First == TLockKind::Shared) << c.Name;
        other.Unlock();
        first.Release();
        // With both holders released, nothing is left on the file.
        EXPECT_TRUE(other.TryLock(LOCK_EX)) << c.Name;
    }
}

TEST_F(FileLockTest, AnotherProgramsLockMakesTheFileInUse)
{
    OtherProgram other(file);
    ASSERT_TRUE(other.TryLock(LOCK_SH));
    TFileLock lock;
    EXPECT_EQ(lock.Acquire(file, TLockKind::Exclusive, TLockWait::NoWait), TLockResult::InUse);
    // A shared request still succeeds beside the outsider's shared lock, on the same TFileLock
    // that just reported InUse.
    EXPECT_EQ(lock.Acquire(file, TLockKind::Shared, TLockWait::NoWait), TLockResult::Ok);
    EXPECT_EQ(lock.Acquire(dir / "missing.pyxa", TLockKind::Shared, TLockWait::NoWait), TLockResult::CannotOpen);
}

TEST_F(FileLockTest, AWaitingLockEndsOnTheFileThatTheNameLeadsToThen)
{
    // The child writes a byte only after taking its exclusive lock, so the parent's waiting
    // Acquire starts while that lock is held.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program saving: it holds the old file, renames a new one over it and ends.
        OtherProgram saver(file);
        saver.TryLock(LOCK_EX);
        (void)!::write(ready[1], "x", 1);
        // After the rename the name leads to the new file; _exit closes the child's descriptor,
        // which releases its lock on the old file.
        std::fclose(std::fopen((dir / "new").c_str(), "w"));
        ::rename((dir / "new").c_str(), file.c_str());
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    TFileLock lock;
    // The wait ends only after the child has let go, and the lock must then be on the renamed
    // file.
    EXPECT_EQ(lock.Acquire(file, TLockKind::Exclusive, TLockWait::Wait), TLockResult::Ok);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Opening by name reaches the new file; a refused shared lock shows that the exclusive lock is
    // held on it, not on the old one.
    OtherProgram now(file);
    EXPECT_FALSE(now.TryLock(LOCK_SH));  // the new file is the one locked
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace pyxa
