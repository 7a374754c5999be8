// Wraps CAN processor firmware into the "CANPRO" device file: an 8-byte
// TEA-MAC, then "CANPRO" and ten zero bytes, then the firmware unchanged.
#pragma once

#include <QByteArray>

class CanproImage {
public:
    static constexpr int kMacSize = 8;
    static constexpr int kHeadSize = 16;

    static QByteArray build(const QByteArray &firmware);
};
