#pragma once
// Putting an unpacked file in place. The destination name never shows a partial file: the output
// is completed under a scratch name and then renamed.

#include "support/DateTime.h"
#include "support/FolderHandle.h"
#include "support/Stream.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pyxa {

// Moves a finished file to dest unless a file or anything else exists there. Within one file
// system this is a rename that refuses an existing name; across file systems the file is first
// copied beside dest with its last-write time and flushed, then renamed the same way. The finished
// file is gone only when the move succeeded.
bool MoveIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& dest);

// Where an output lands: a name in a folder held open. No folder: the place cannot be written.
struct TOutputPlace {
    std::shared_ptr<const TFolderHandle> Folder;
    std::string Name;
};

// The place of a path: its folder opened and its last component.
TOutputPlace OutputPlaceOf(const std::filesystem::path& dest);

// Writes data under a scratch name beside the place, gives it lastWrite when one is given, and
// renames it to the place's name. An existing file there is replaced only when its owner may
// write it, or when it is a link (the link goes, its target stays); folders and other entries are
// kept.
bool WriteIntoPlace(const TMemoryStream& data, const TOutputPlace& place, std::optional<TDateTime> lastWrite);

}  // namespace pyxa
