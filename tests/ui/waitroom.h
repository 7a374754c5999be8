#pragma once

// The bound of a wait for the program's own work, measured on a quiet machine, with room for one three times
// slower (a loaded CI machine). A wait ends as soon as its condition holds, so the room costs nothing when
// things go well.
constexpr int waitRoom(int measuredMs)
{
    return 3 * measuredMs;
}
