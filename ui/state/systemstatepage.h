// SystemStatePage: builds the system state tab (identity, clock, servers, unit/camera/CAN commands).
#pragma once

#include "pagebuildcontext.h"

class QTreeView;

class SystemStatePage {
public:
    // The command buttons in the order of their rows; their slots are the handler's.
    static constexpr int BUTTON_COUNT = 30;

    static void build(const PageBuildContext &ctx, QTreeView *view);
};
