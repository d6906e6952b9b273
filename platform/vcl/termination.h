#pragma once

#include <functional>

// The requests to end the program that do not come through a window: SIGTERM (a shutdown,
// a kill), SIGINT (Ctrl+C in the terminal), SIGHUP (the terminal closed) and the end of
// the desktop session. Each runs the program's own close sequence, so that it keeps its
// settings and tidies up as when its user closes it.
namespace plat {

// Starts catching the requests. Called before anything can show a box: a request that
// comes before the program has given its handler waits for it.
void CatchTerminationRequests();

// Calls handler in the event loop (through a self-pipe: nothing runs inside the signal
// handler) at a request. Boxes and dialogs that are open then are first ended as their
// Cancel, No or close box would end them (a box with only OK as its OK), and the handler
// runs once their loops have unwound, also when a box opened meanwhile had to be ended
// too. The handler returns false when the program cannot take the request yet (it is
// busy with something that has to end first): then boxes are ended as before and the
// handler is called again. While a request is being handled, a second signal ends the
// process at once with 128 + the signal's number, for a close sequence that hangs or
// waits for a user. A later call replaces the handler; a request that waits runs it.
void OnTerminationRequest(std::function<bool()> handler);

// True from a request until it is over (the process ends, or DeclineTerminationRequest).
bool TerminationRequested();

// The user chose to go on at a question of the close sequence that the request ran: the
// request is over, and a later one runs the close sequence again instead of ending the
// process at once. Nothing happens while no request is being handled.
void DeclineTerminationRequest();

} // namespace plat
