#include "app/TerminationSignal.h"

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t gTerminationRequested = 0;
volatile std::sig_atomic_t gTerminationSignal = 0;

void onTerminationSignal(int sig) {
    if (gTerminationRequested) {
        // Asked twice: the frame loop is not getting there, so stop the way the sender meant.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    gTerminationSignal = sig;
    gTerminationRequested = 1;
}

}  // namespace

void installTerminationHandler() {
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // Restart interrupted reads and writes: the flag is seen by the frame loop, and content
    // loading must not fail with EINTR on the way there.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool terminationRequested() { return gTerminationRequested != 0; }

int terminationSignal() { return gTerminationSignal; }

}  // namespace app
