// Waits on the calling thread by running its events until a condition holds:
// each pass blocks until the next event arrives or 10 ms pass, whichever is
// first, so an answer is taken as soon as it is read and never after a sleep.
#pragma once

#include <functional>

namespace EventWait {
// Longest a pass blocks without an event (10 ms); conditions that no event
// changes are still checked this often. Tests set a longer one to show that
// a wait ends on its event, not on the pass.
int passIntervalMs();
void setPassIntervalMs(int ms);

// Runs the thread's events (answers, time-outs, queued commands and
// interrupts are handled inside) until `done` returns true. `done` is
// checked after the first pass and after every later one. A stop request to
// the thread (the program closing) ends the wait too: then false.
bool processEventsUntil(const std::function<bool()> &done);
}
