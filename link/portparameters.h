// Connection parameters handed from the connection window to the command
// handler and copied into every connection.
#pragma once

#include "tdevicetoconfiginfo.h"

#include <QMetaType>
#include <QString>
#include <cstdint>

struct PortParameters_t {
    TDeviceToConfigInfo deviceInfo;
    uint8_t connectionKind = 1; // 1 USB serial, 2 relay-server TCP
    QString comPort = QStringLiteral("");
    QString auxText;
    uint16_t auxValue1 = 0;
    uint16_t auxValue2 = 0;
    QString serverAddress;
    uint16_t serverPort = 0;
};

Q_DECLARE_METATYPE(PortParameters_t)
