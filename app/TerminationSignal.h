// SIGTERM and SIGINT as a request to stop: the handler only raises a flag, and the frame loops
// (headless, windowed, the console's `frames` and `run`, the replay and the soak) look at it
// every frame, leave, commit the store and exit with 128 + the signal, as if it had not been
// caught. A second signal while the first is still pending ends the process at once.
#pragma once

namespace app {

// Installs the handlers. Call once before SDL_Init, whose own handlers then stay out of the
// way; installed later, these replace them.
void installTerminationHandler();
// True once SIGTERM or SIGINT arrived after installTerminationHandler().
bool terminationRequested();
// The signal that asked for termination, 0 before one did.
int terminationSignal();

}  // namespace app
