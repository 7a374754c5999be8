// GsmStatePage: builds the GSM network state tab (serving cell, signal, traffic per server, access technology).
#pragma once

#include "pagebuildcontext.h"

class QTreeView;

class GsmStatePage {
public:
    // The traffic state parameters and reset slots exist for four servers.
    static constexpr int MAX_SERVERS = 4;

    static void build(const PageBuildContext &ctx, QTreeView *view);
};
