// ServerSettingsPage: builds the connection tab (servers and SIM cards) and the transmission tab.
#pragma once

#include "state/pagebuildcontext.h"

class QScrollArea;
class QTreeView;

class ServerSettingsPage {
public:
    // The transmission widget goes into `transmissionArea`, which deletes the widget it held before.
    static void build(const PageBuildContext &ctx, QTreeView *connectionView, QScrollArea *transmissionArea);
};
