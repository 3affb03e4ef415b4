/*
 * Runs unpack jobs on a fixed pool of worker threads. Give appends a job to a deque and wakes one
 * worker. Each worker claims the first job not yet started and finishes it outside the lock.
 * TakeOldest and TakeFinished remove jobs only from the front, so results leave in the order given
 * even when later jobs finish first. One mutex guards the deque, the byte count and every job's
 * Started and Finished flags. FWaiting wakes the workers, FFinished wakes the caller, and the
 * destructor waits for every job to finish before stopping the workers.
 */
#include "transfer/UnpackQueue.h"

#include <algorithm>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Memory the jobs in flight may hold, packed input and output together; one job always runs.
constexpr int64_t kBytesInFlight = 64 * 1024 * 1024;

}  // namespace

// Bytes is kept so that taking the job subtracts exactly what Give added to FBytes.
struct TUnpackQueue::TJob {
    TTreeNode* Node = nullptr;
    TPreparedUnpack Prepared;
    TOutputPlace Place;
    fs::path Destination;
    bool KeepOnCrcError = false;
    int64_t Bytes = 0;
    bool Started = false;
    bool Finished = false;
    UnpackResult Result = UnpackResult::Ok;
};

// The window counts jobs, not bytes: with 4 threads at 8 jobs each, Full turns true at 32 jobs. A
// thread count of zero or less is taken as one, here and in the loop below.
TUnpackQueue::TUnpackQueue(int threads) : FWindow(kUnpackJobsPerThread * static_cast<size_t>(std::max(threads, 1)))
{
    for (int i = 0; i < std::max(threads, 1); ++i)
        FThreads.emplace_back([this] { Work(); });
}

TUnpackQueue::~TUnpackQueue()
{
    {
        std::unique_lock lock(FMutex);
        // Stop is set only once every job has finished, so jobs already given still write their
        // output and no worker returns while one is unstarted.
        FFinished.wait(lock, [this] {
            return std::all_of(FJobs.begin(), FJobs.end(), [](const auto& job) { return job->Finished; });
        });
        FStop = true;
    }
    // Every idle worker sleeps on FWaiting, and each must see FStop and return before it can be
    // joined.
    FWaiting.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}

void TUnpackQueue::Give(TTreeNode* node, TPreparedUnpack prepared, TOutputPlace place, fs::path destination,
                        bool keepOnCrcError, int64_t outputSize)
{
    auto job = std::make_unique<TJob>();
    job->Node = node;
    // Bytes is taken before Compressed is moved away, and a negative output size counts as zero:
    // 10 MB packed with a 30 MB item counts 40 MB.
    job->Bytes = prepared.Compressed.Size() + std::max<int64_t>(outputSize, 0);
    job->Prepared = std::move(prepared);
    job->Place = std::move(place);
    job->Destination = std::move(destination);
    job->KeepOnCrcError = keepOnCrcError;
    {
        std::lock_guard lock(FMutex);
        FBytes += job->Bytes;
        FJobs.push_back(std::move(job));
    }
    FWaiting.notify_one();
}

bool TUnpackQueue::Full() const
{
    std::lock_guard lock(FMutex);
    // Full turns true only after the limit is passed. With 40 MB in flight, a further 30 MB job
    // may still be given, making 70 MB, and only then is Full true.
    return FJobs.size() >= FWindow || (!FJobs.empty() && FBytes >= kBytesInFlight);
}

bool TUnpackQueue::Empty() const
{
    std::lock_guard lock(FMutex);
    return FJobs.empty();
}

size_t TUnpackQueue::Count() const
{
    std::lock_guard lock(FMutex);
    return FJobs.size();
}

bool TUnpackQueue::Writes(const fs::path& destination) const
{
    std::lock_guard lock(FMutex);
    // The walk builds every path the same way, so equal places have equal spellings; comparing
    // the spellings spares taking each path apart for every file given.
    return std::any_of(FJobs.begin(), FJobs.end(),
                       [&](const auto& job) { return job->Destination.native() == destination.native(); });
}

TUnpackDone TUnpackQueue::TakeOldest()
{
    std::unique_lock lock(FMutex);
    // Only the front job is waited for; later jobs that finished first stay queued, which keeps
    // the results in the order given. FJobs must not be empty here.
    FFinished.wait(lock, [this] { return FJobs.front()->Finished; });
    const std::unique_ptr<TJob> job = std::move(FJobs.front());
    FJobs.pop_front();
    FBytes -= job->Bytes;
    return {job->Node, job->Destination, job->Result};
}

std::optional<TUnpackDone> TUnpackQueue::TakeFinished()
{
    {
        std::lock_guard lock(FMutex);
        // Once finished, the front job stays finished, so TakeOldest's wait returns at once rather
        // than blocking.
        if (FJobs.empty() || !FJobs.front()->Finished)
            return std::nullopt;
    }
    return TakeOldest();
}

void TUnpackQueue::Work()
{
    for (;;) {
        TJob* job = nullptr;
        {
            std::unique_lock lock(FMutex);
            // The search always restarts at the front, so jobs start in the order they were given.
            const auto waiting = [this] {
                return std::find_if(FJobs.begin(), FJobs.end(), [](const auto& j) { return !j->Started; });
            };
            FWaiting.wait(lock, [&] { return FStop || waiting() != FJobs.end(); });
            if (FStop)
                return;
            job = waiting()->get();
            job->Started = true;
        }
        // The job stays in the queue until it is taken, and only this thread touches it meanwhile.
        const UnpackResult result = FinishInMemoryUnpack(job->Prepared, job->Place, job->KeepOnCrcError);
        // Releasing the packed input and the output place here frees them while the job waits to
        // be taken, though FBytes counts them until then.
        job->Prepared.Compressed.Clear();
        job->Place.Folder.reset();
        {
            std::lock_guard lock(FMutex);
            // TakeOldest and the destructor read these under the same lock.
            job->Result = result;
            job->Finished = true;
        }
        // Only the thread that gives and takes jobs waits for them.
        FFinished.notify_one();
    }
}

}  // namespace pyxa
