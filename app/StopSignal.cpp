#include "app/StopSignal.h"

#include <csignal>

namespace app {

namespace {
// A signal handler can reach nothing but a flag like this one.
volatile std::sig_atomic_t caught = 0;

void onStop(int signal) { caught = signal; }
}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second one takes the default way out
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return caught; }

}  // namespace app
