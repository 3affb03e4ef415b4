#pragma once
// Saving a container: a full rewrite beside the target renamed into place, or, when only the
// catalogue changed, a rewrite of the index block that never leaves the file without an index.
// A save locks the file against other programs and never overwrites their changes unasked.

#include "model/Container.h"
#include "support/Results.h"

#include <filesystem>
#include <functional>

namespace pyxa {

// Called after each flushed write step of a save, with the step's name. A test seam: a hook that
// throws stops the save right there, as a crash would.
using TSaveStepHook = std::function<void(const char* step)>;

// Saves the catalogue; saveAs always asks for the target and rewrites fully.
SaveResult SaveContainer(TContainer& container, bool saveAs, const TSaveStepHook& afterStep = {});

// Finishes an index-only save that was stopped half way (the process killed, the machine down),
// so that the file is whole again: called on opening, with the file locked for writing. Does
// nothing to a file that shows no such trace or cannot be written.
void FinishStoppedSave(TContainer& container);

// The name with ".pyxa" appended unless its extension is exactly ".pyxa".
std::filesystem::path WithPyxaExtension(const std::filesystem::path& name);

}  // namespace pyxa
