// lorasenssettingswidget: the LoRa sensor settings: the reader's interface and each sensor's address and radio.
#pragma once

#include "state/pagebuildcontext.h"

#include <QWidget>

class QMutex;
class QScrollArea;

class lorasenssettingswidget : public QWidget {
    Q_OBJECT
public:
    // Reads the device's LoRa sensor count from the data block once, holding `mutex`.
    lorasenssettingswidget(QMutex *mutex, bool showInterface, QWidget *parent = nullptr);

    // The page for a device type (types 55 and 56 have no interface row),
    // the widget in a scroll area, reloading on the window's update_set_views().
    static QScrollArea *buildPage(const PageBuildContext &ctx, uint8_t devType);

signals:
    void update_set_views();

public slots:
    void GetData();

private:
    QMutex *m_mutex;
};
