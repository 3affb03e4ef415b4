#include "support/SignalCleanup.h"

#include "support/RemoveOnSignal.h"

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace pyxa {

void StartSignalCleanup()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals] {
        int received = SIGTERM;
        sigwait(&signals, &received);
        RemoveRegisteredPaths();
        // No destructors and no flushing: the other threads still run.
        _exit(128 + received);
    }).detach();
}

}  // namespace pyxa
