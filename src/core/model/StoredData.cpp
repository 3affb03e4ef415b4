/*
 * Chooses the stream: the held source file, locked shared through its handle, or else the named
 * file, locked and then opened for reading; any failure leaves no stream.
 */
#include "model/StoredData.h"

namespace pyxa {

TStoredData::TStoredData(const TContainer& container)
{
    if (container.Source.IsOpen()) {
        if (FLock.AcquireOpened(container.Source.Handle(), TLockKind::Shared, TLockWait::NoWait) != TLockResult::Ok)
            return;
        FReader.emplace(container.Source.Handle());
        FStream = &*FReader;
        return;
    }
    if (FLock.Acquire(container.FileName(), TLockKind::Shared, TLockWait::NoWait) != TLockResult::Ok ||
        !FFile.Open(container.FileName(), TFileMode::Read))
        return;
    FStream = &FFile;
}

}  // namespace pyxa
