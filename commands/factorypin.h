// The PIN a terminal carries from the factory: a setting of the program that
// the command handler starts with and the main window sends after a
// disconnect. Its default may be replaced from the preferences at start-up.
#pragma once

#include <QString>

QString factoryDefaultPin();
void setFactoryDefaultPin(const QString &pin);
