// SleepSettingsPage: builds the power saving tab, one check editor per sleep and wake condition.
#pragma once

#include "state/pagebuildcontext.h"

class QTreeView;

class SleepSettingsPage {
public:
    static void build(const PageBuildContext &ctx, QTreeView *view);
};
