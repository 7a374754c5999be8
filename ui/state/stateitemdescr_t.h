// StateItemDescr_t: what one value cell of a state page shows and where it reads it.
#pragma once

#include <QString>
#include <cstdint>

struct StateItemDescr_t {
    enum Kind : int32_t {
        KindNumber = 0,
        KindDateTime = 1,
        KindTwoTexts = 2,
        KindText = 3,
        KindHex = 4,
        KindSubstitution = 5,
        KindAccessTech = 6,
        KindLink = 7,
    };

    int32_t kind = KindNumber;
    // Storage of the bound state value; null makes the cell title-only.
    uint8_t *value = nullptr;
    uint8_t *connected = nullptr;
    QString text1;
    QString text2;
    QString text3;
    int16_t length = 0;
    uint8_t data_type = 1;
    // Bytes the storage holds; no read goes past them.
    uint16_t storage_size = 0;
};
