// ServerSettingsWidget: the settings block of one monitoring server (protocol, address, period, id, PIN).
#pragma once

#include "checkeditdescr_t.h"
#include "combodescr_t.h"
#include "lineeditdescr_t.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QMutex;
class QVBoxLayout;
class check_edit_widget;
class combo_widget;
class line_edit_widget;

class ServerSettingsWidget : public QWidget {
    Q_OBJECT
public:
    // `server` counts from 0; the widget edits that server's elements of settings 3001 and 3005 to 3007.
    ServerSettingsWidget(QMutex *mutex, uint8_t server, QWidget *parent = nullptr);

public slots:
    void Get_data();
    void Set_use_pin(int use);

private:
    void showPinUse();

    QMutex *m_mutex;
    uint8_t m_server;
    uint8_t *m_usePin = nullptr;
    ComboDescr_t m_protocolDescr;
    LineEditDescr_t m_addressDescr;
    CheckEditDescr_t m_periodDescr;
    CheckEditDescr_t m_idDescr;
    LineEditDescr_t m_pinDescr;
    combo_widget *m_protocol = nullptr;
    line_edit_widget *m_address = nullptr;
    check_edit_widget *m_period = nullptr;
    check_edit_widget *m_id = nullptr;
    line_edit_widget *m_pin = nullptr;
    QCheckBox *m_pinBox = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_pinLayout = nullptr;
};
