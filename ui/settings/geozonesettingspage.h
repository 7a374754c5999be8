// GeozoneSettingsPage: builds the geozone tab, a table of centre latitude, longitude and radius per geozone.
#pragma once

#include "state/pagebuildcontext.h"

class QTreeView;

class GeozoneSettingsPage {
public:
    static void build(const PageBuildContext &ctx, QTreeView *view);
};
