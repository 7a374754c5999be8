// CanStatePage: builds one of the four CAN state tabs from the dictionary rows of its id range.
#pragma once

#include "pagebuildcontext.h"

class CanStatePage {
public:
    // Kind 1 numeric values, 2 dashboard indicators, 3 security states, 4 special machinery.
    struct Kind_t {
        const char *title;
        EStateType group;
        uint16_t firstId;
        uint16_t lastId;
        // Value cells show "Да"/"Нет" rather than the number.
        bool flags;
    };
    static const Kind_t *kind(uint8_t kind);

    // Makes its own view and page and adds the tab; kinds outside 1 to 4 build nothing.
    static void build(const PageBuildContext &ctx, uint8_t kind);
};
