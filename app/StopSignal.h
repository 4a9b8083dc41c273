#pragma once
// Ctrl-C or a polite kill (SIGINT, SIGTERM) ends the run at the end of its frame, as
// closing the window does: outputs are written, the store is closed and a throwaway data
// folder goes. A second signal ends the process at once.
namespace app {

void catchStopSignals();

// The signal that asked the run to stop, or 0.
int stopSignal();

}  // namespace app
