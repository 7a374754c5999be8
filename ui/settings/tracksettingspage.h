// TrackSettingsPage: builds the track settings tab, one check editor per track-recording setting.
#pragma once

#include "state/pagebuildcontext.h"

class QTreeView;

class TrackSettingsPage {
public:
    static void build(const PageBuildContext &ctx, QTreeView *view);
};
