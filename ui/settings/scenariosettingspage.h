// ScenarioSettingsPage: builds the scenarios tab, one framed scenario editor per scenario record.
#pragma once

#include "state/pagebuildcontext.h"

class QTreeView;

class ScenarioSettingsPage {
public:
    static void build(const PageBuildContext &ctx, QTreeView *view);
};
