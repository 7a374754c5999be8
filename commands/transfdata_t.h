// Argument bytes of a command: empty, or one byte such as an output number.
#pragma once

#include <QByteArray>

typedef QByteArray TransfData_t;
