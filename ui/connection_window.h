// connection_window: lets the user choose USB (one of the terminal's serial
// ports, watched while the window is shown) or the relay server over TCP.
#pragma once

#include "portparameters.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace Ui {
class connection_window;
}

class connection_window : public QWidget {
    Q_OBJECT
public:
    static constexpr quint16 TerminalVendorId = 0x0483;
    static constexpr quint16 TerminalProductId = 0x5740;

    explicit connection_window(QWidget* parent = nullptr);
    ~connection_window() override;

    void setConnectionParams(const QString& ip, uint16_t port, bool tcpSelected, const QString& comPort);
    void getConnectionParams(QString& ip, uint16_t& port, bool& tcpSelected, QString& comPort) const;
    void refreshPorts(bool& changed);
    void updateModeControls();
    // Tests make the rescan faster than the default second.
    void setRescanInterval(int ms) { m_rescanTimer.setInterval(ms); }

signals:
    void start_connection(PortParameters_t _dev);
    void get_dev_list();

public slots:
    void retranslate(uint8_t language);
    void show();
    void onTimer();

private slots:
    void on_commandLinkButton_connect_clicked();
    void on_radioButton_usb_connect_clicked();
    void on_radioButton_tcp_connect_clicked();
    void on_lineEdit_address_textChanged(const QString& text);

private:
    void fitFixedSize();

    QStringList m_lastPorts;
    QTimer m_rescanTimer;
    Ui::connection_window* ui;
    QString m_rememberedPort;
    QSize m_formSize;
};
