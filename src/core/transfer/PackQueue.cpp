/*
 * Packs disk files into new catalogue records on worker threads and hands them back strictly in
 * list order. A worker claims the next index under FMutex, packs it without the lock, then stores
 * the result and marks it ready. Next waits on FChanged for the slot at FNextToTake and moves that
 * slot out. FWindow limits how far starting may run ahead of taking. The destructor stops and
 * joins the workers, then deletes the packed temporary files that no caller took.
 */
#include "transfer/PackQueue.h"

#include "items/ItemPipeline.h"
#include "support/FileUtil.h"

namespace pyxa {

namespace fs = std::filesystem;

TPackedFile PackDiskFile(TContainer& container, const fs::path& file)
{
    TPackedFile packed;
    const std::optional<TFileFacts> facts = RegularFileFacts(file);
    packed.WasFile = facts.has_value();
    if (!packed.WasFile)
        return packed;
    packed.Item = std::make_unique<TItemInfo>();
    TItemInfo& item = *packed.Item;
    item.Name = file.filename().string();
    item.Size = facts->Size;
    item.Original = TDateTimeZ {facts->Date, LocalUtcOffset(), true};
    // Files within the in-memory limit are packed in memory; larger ones are packed through
    // temporary files.
    packed.Result = WithinInMemoryLimit(item.Size) ? PackItemInMemory(container, file, "", &item)
                                                   : PackItemViaFiles(container, file, "", &item);
    return packed;
}

// FWindow is twice the thread count, so 4 threads let starting run up to 8 files ahead of the next
// file taken.
TPackQueue::TPackQueue(TContainer& container, std::vector<fs::path> files, int threads)
    : FContainer(container), FFiles(std::move(files)), FResults(FFiles.size()), FReady(FFiles.size(), false),
      FWindow(2 * static_cast<size_t>(std::max(threads, 1)))
{
    // No more workers start than there are files: with 3 files and 8 threads, 3 workers start. A
    // thread count below 1 counts as 1.
    const size_t workers = std::min(FFiles.size(), static_cast<size_t>(std::max(threads, 1)));
    for (size_t i = 0; i < workers; ++i)
        FThreads.emplace_back([this] { Work(); });
}

TPackQueue::~TPackQueue()
{
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FChanged.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
    // Only slots from FNextToTake onward remain, because taken results belong to the caller. Slots
    // never started have no Item and are skipped.
    for (size_t i = FNextToTake; i < FResults.size(); ++i) {
        if (FResults[i].Item)
            DeleteFileIfExists(FResults[i].Item->TmpCmpFile);
    }
}

void TPackQueue::Work()
{
    for (;;) {
        size_t index = 0;
        {
            std::unique_lock lock(FMutex);
            // Stay a bounded number of files ahead of the caller, so temporary data stays small.
            FChanged.wait(lock, [this] {
                // With FNextToTake at 0 and a window of 4, indexes 0 to 3 may start, and index 4
                // waits until Next takes one.
                return FStop || FNextToStart >= FFiles.size() || FNextToStart < FNextToTake + FWindow;
            });
            if (FStop || FNextToStart >= FFiles.size())
                return;
            index = FNextToStart++;
        }
        // Packing runs outside the lock so the workers overlap.
        TPackedFile packed = PackDiskFile(FContainer, FFiles[index]);
        {
            std::lock_guard lock(FMutex);
            FResults[index] = std::move(packed);
            FReady[index] = true;
        }
        FChanged.notify_all();
    }
}

TPackedFile TPackQueue::Next()
{
    std::unique_lock lock(FMutex);
    // Each file must be taken at most once, because FReady is indexed directly at FNextToTake.
    FChanged.wait(lock, [this] { return FReady[FNextToTake]; });
    TPackedFile packed = std::move(FResults[FNextToTake]);
    ++FNextToTake;
    lock.unlock();
    // A worker may be waiting for the window to move, so it is woken after each take.
    FChanged.notify_all();
    return packed;
}

}  // namespace pyxa
