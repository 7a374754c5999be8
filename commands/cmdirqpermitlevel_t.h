// Interrupt level of a queued command, and the highest level an interrupt
// request breaks.
#pragma once

#include <QMetaType>
#include <cstdint>

enum CmdIrqPermitLevel_t : uint8_t {
    IRQ_NO_BREAK = 0,      // state polling
    IRQ_BREAK_POLLING = 1, // user commands
    IRQ_BREAK_ALL = 2,     // connect and disconnect
};

Q_DECLARE_METATYPE(CmdIrqPermitLevel_t)
