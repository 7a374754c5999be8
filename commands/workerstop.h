// Tells whether the thread a command runs on is being stopped, so that a long
// transfer or wait ends instead of holding up the program's exit.
#pragma once

class WorkerStop {
public:
    // True once the thread was asked to quit or to stop (requestInterruption).
    static bool requested();
};
