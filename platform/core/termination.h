#pragma once

#include <functional>

// The requests to end the program that do not come through a window: SIGTERM (a shutdown,
// a kill), SIGINT (Ctrl+C in the terminal), SIGHUP (the terminal closed) and the end of
// the desktop session. Each runs the program's own close sequence, so that it keeps its
// settings and tidies up as when its user closes it.
namespace plat {

// Calls handler in the event loop (through a self-pipe: nothing runs inside the signal
// handler) at the first request. A second signal after that ends the process at once
// with 128 + the signal's number, for a close sequence that hangs or waits for a user.
// Installed once; a later call replaces the handler.
void OnTerminationRequest(std::function<void()> handler);

} // namespace plat
