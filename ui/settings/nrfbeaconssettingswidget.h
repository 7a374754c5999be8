// NRFBeaconsSettingsWidget: the radio tag settings: the reader's interface and the authorised tag identifiers.
#pragma once

#include "state/pagebuildcontext.h"

#include <QWidget>

class QMutex;
class QScrollArea;

class NRFBeaconsSettingsWidget : public QWidget {
    Q_OBJECT
public:
    // Reads the device's radio tag count from the data block once, holding `mutex`.
    NRFBeaconsSettingsWidget(QMutex *mutex, QWidget *parent = nullptr);

    // The page: the widget in a scroll area, reloading on the window's update_set_views().
    static QScrollArea *buildPage(const PageBuildContext &ctx);

signals:
    void update_set_views();

public slots:
    void GetData();

private:
    QMutex *m_mutex;
};
