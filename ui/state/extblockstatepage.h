// ExtBlockStatePage: builds the expansion block state tab (board link, its inputs, its outputs with their switches).
#pragma once

#include "pagebuildcontext.h"

class ExtBlockStatePage {
public:
    // The dictionary, the block and the handler slots cover 15 of each.
    static constexpr int MAX_INPUTS = 15;
    static constexpr int MAX_OUTPUTS = 15;

    // Makes its own view and page and adds the tab.
    static void build(const PageBuildContext &ctx);
};
