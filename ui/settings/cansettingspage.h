// CanSettingsPage: builds the CAN tab: the CAN processor's program number and data interval,
// its firmware update button and the label with what is known about the processor.
#pragma once

#include "state/pagebuildcontext.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

class CanSettingsPage {
public:
    struct Built {
        QWidget *page = nullptr;
        QPushButton *firmwareButton = nullptr;
        QLabel *infoLabel = nullptr;
    };

    // `canInfo` is the window's text about the CAN processor, shown under its title.
    static Built build(const PageBuildContext &ctx, const QString &canInfo);
    // The label's text for that information.
    static QString infoText(const QString &canInfo);
};
