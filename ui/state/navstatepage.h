// NavStatePage: builds the navigation state tab (position, satellites, odometer, geozones, GPS sensors).
#pragma once

#include "pagebuildcontext.h"

class QTreeView;

class NavStatePage {
public:
    // The geozone state parameters exist for 50 geozones.
    static constexpr int MAX_GEOZONES = 50;

    static void build(const PageBuildContext &ctx, QTreeView *view);
};
