#pragma once
#include <functional>

class QObject;

namespace nb {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal) into a call
// on the event loop, so the window closes the way Ctrl+Q closes it: its size and place kept.
// A second signal, should the closing hang, ends the program at once. One handler per
// process; a later call replaces it. The handler lives as long as `context`.
void onTerminationSignal(QObject* context, std::function<void()> handler);

}  // namespace nb
