#pragma once
// Interrupt and termination signals end the process cleanly: every path registered with
// TRemoveOnSignal is removed, and the exit status is 128 + the signal number (130, 143).

namespace pyxa {

// Call first thing in main, before any other thread exists. The signals are blocked in the
// calling thread, so every thread started later blocks them too, and one waiting thread takes
// them instead of a handler: removing files is no work for a signal handler.
void StartSignalCleanup();

}  // namespace pyxa
