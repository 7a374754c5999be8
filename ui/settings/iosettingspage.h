// IoSettingsPage: builds the inputs and outputs settings tab, one section per input, output or sensor.
#pragma once

#include "state/pagebuildcontext.h"

class QTreeView;

class IoSettingsPage {
public:
    static void build(const PageBuildContext &ctx, QTreeView *view);
};
