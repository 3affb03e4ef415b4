#pragma once
// Reading the stored items of a container: through the held file when there is one, else by
// name. A shared lock keeps the saves of other programs out while it lives.

#include "model/Container.h"
#include "support/FileLock.h"
#include "support/Stream.h"

#include <optional>

namespace pyxa {

class TStoredData {
public:
    explicit TStoredData(const TContainer& container);
    TStoredData(const TStoredData&) = delete;
    TStoredData& operator=(const TStoredData&) = delete;

    // False when the file cannot be opened or another program is saving it.
    bool IsOpen() const { return FStream != nullptr; }
    TStream& Stream() { return *FStream; }

private:
    TFileLock FLock;
    std::optional<TFileReader> FReader;
    TFileStream FFile;
    TStream* FStream = nullptr;
};

}  // namespace pyxa
