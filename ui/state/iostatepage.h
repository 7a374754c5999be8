// IoStatePage: builds the inputs and outputs state tab (inputs, outputs with their switches, on-board sensors).
#pragma once

#include "pagebuildcontext.h"

class QTreeView;

class IoStatePage {
public:
    // How many of each the dictionary has state parameters (and the handler slots) for.
    static constexpr int MAX_ANALOG_IN = 5;
    static constexpr int MAX_DIGITAL_IN = 5;
    static constexpr int MAX_DIGITAL_OUT = 12;
    static constexpr int MAX_PULSE_IN = 5;
    static constexpr int MAX_FREQ_IN = 5;
    static constexpr int MAX_FREQ_OUT = 1;
    static constexpr int MAX_FUEL = 5;
    static constexpr int MAX_TEMP = 10;
    static constexpr int MAX_TAMPER = 2;

    static void build(const PageBuildContext &ctx, QTreeView *view);
};
