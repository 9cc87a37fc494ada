#pragma once
#include <functional>

class QObject;

namespace nb {

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal) are caught from
// the first line of main on: a signal that comes before the window is recorded, not given
// its default action. The first one asks the program to end; a second one, of any of the
// three, should the closing hang, ends it at once with the signal's default action. A
// signal the program was started with ignored (nohup) stays ignored. Safe to call again.
void catchTerminationSignals();

// The signal that came, or 0 while none has.
int terminationSignal();

// The signal becomes a call on the event loop, so the window closes the way Ctrl+Q closes
// it: its size and place kept. A signal that came before this call is delivered as soon as
// the event loop runs. One handler per process; a later call replaces it. The handler lives
// as long as `context`.
void onTerminationSignal(QObject* context, std::function<void()> handler);

}  // namespace nb
