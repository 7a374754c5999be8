/*
 * Picks how to reach the device: a serial port of the terminal, matched by USB vendor and product
 * id, or a server address and TCP port. A one-second timer rescans the ports while the window is
 * visible and warns when the list changes. Connect packs the choice into PortParameters_t, emits
 * start_connection and hides the window. The port last used is remembered and reselected by later
 * rescans.
 */
#include "connection_window.h"

#include "prompts.h"
#include "serialportlister.h"
#include "ui_connection_window.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

connection_window::connection_window(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::connection_window)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_formSize = size();
    fitFixedSize();

    m_rescanTimer.setInterval(1000);
    connect(&m_rescanTimer, &QTimer::timeout, this, &connection_window::onTimer, Qt::DirectConnection);

    ui->radioButton_usb_connect->setChecked(true);
    ui->lineEdit_address->setEnabled(false);
    ui->spinBox_port->setEnabled(false);
    ui->spinBox_port->setRange(0, 65535);

    const QRegularExpression ipv4(QStringLiteral(
        "^(([0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])\\.){3}([0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])$"));
    ui->lineEdit_address->setValidator(new QRegularExpressionValidator(ipv4, this));

    // The timer runs from construction on; onTimer itself skips the work while the window is
    // hidden.
    m_rescanTimer.start();
}

connection_window::~connection_window()
{
    m_rescanTimer.stop();
    delete ui;
}

void connection_window::refreshPorts(bool& changed)
{
    QStringList found;
    const auto ports = SerialPortLister::current().ports();
    for (const SerialPortEntry& p : ports) {
        if (p.hasIds && p.vendorId == TerminalVendorId && p.productId == TerminalProductId)
            found << p.name;
    }
    // When the list matches the last one, the combo box and the user's selection are left
    // untouched. Before any port is seen the last list is empty, so an empty scan also counts as
    // unchanged.
    if (found == m_lastPorts) {
        changed = false;
        return;
    }
    changed = true;
    m_lastPorts = found;
    ui->combobox_comport->clear();
    ui->combobox_comport->addItems(found);
    // The first port is the fallback and the remembered one wins when present: with COM3 and COM5
    // found and COM5 remembered, index 1 is selected.
    if (!found.isEmpty())
        ui->combobox_comport->setCurrentIndex(0);
    const int remembered = found.indexOf(m_rememberedPort);
    if (remembered >= 0)
        ui->combobox_comport->setCurrentIndex(remembered);
}

void connection_window::updateModeControls()
{
    if (ui->radioButton_usb_connect->isChecked()) {
        ui->lineEdit_address->setEnabled(false);
        ui->spinBox_port->setEnabled(false);
        ui->combobox_comport->setEnabled(true);
        // USB can connect only when at least one terminal port was found; in TCP mode the button
        // is enabled whatever the address field holds.
        ui->commandLinkButton_connect->setEnabled(ui->combobox_comport->count() > 0);
        return;
    }
    ui->commandLinkButton_connect->setEnabled(true);
    ui->lineEdit_address->setEnabled(true);
    ui->spinBox_port->setEnabled(true);
    ui->combobox_comport->setEnabled(false);
}

void connection_window::retranslate(uint8_t language)
{
    Q_UNUSED(language)
    ui->retranslateUi(this);
    fitFixedSize();
}

// The form's size is too small for the texts with some fonts (the connect
// button was cut at the bottom); the layout says what they need.
void connection_window::fitFixedSize()
{
    // Activating renews the cached hints of the inner rows too, which a text
    // changed before the first show leaves as they were.
    layout()->invalidate();
    layout()->activate();
    // expandedTo takes the larger value of each dimension, so the window never shrinks below the
    // designer's size.
    setFixedSize(m_formSize.expandedTo(layout()->totalSizeHint()));
}

void connection_window::show()
{
    bool changed = false;
    // The changed flag is not needed here; the rescan only brings the list up to date before
    // showing.
    refreshPorts(changed);
    updateModeControls();
    QWidget::show();
}

void connection_window::onTimer()
{
    if (!isVisible())
        return;
    bool changed = false;
    refreshPorts(changed);
    if (!changed)
        return;
    updateModeControls();
    // Only a real change of the port list raises the message, so a steady list stays silent every
    // second.
    Prompts::show(this, QMessageBox::Information, tr("Информация"), tr("Конфигурация устройств изменилась"));
}

void connection_window::on_commandLinkButton_connect_clicked()
{
    // The port is remembered even in TCP mode; it is what getConnectionParams returns and what the
    // next rebuilt list selects.
    m_rememberedPort = ui->combobox_comport->currentText();
    PortParameters_t params;
    params.deviceInfo = TDeviceToConfigInfo();
    // 2 marks TCP and 1 marks USB.
    params.connectionKind = ui->radioButton_tcp_connect->isChecked() ? 2 : 1;
    params.comPort = ui->combobox_comport->currentText();
    params.auxText = QString();
    params.auxValue1 = 0;
    params.auxValue2 = 0;
    params.serverAddress = ui->lineEdit_address->text();
    params.serverPort = static_cast<uint16_t>(ui->spinBox_port->value());
    // The main window connects this signal directly, so its handler runs before this window hides.
    emit start_connection(params);
    hide();
}

void connection_window::on_radioButton_usb_connect_clicked()
{
    bool changed = false;
    // Switching back to USB rescans at once instead of waiting for the timer.
    refreshPorts(changed);
    updateModeControls();
}

void connection_window::on_radioButton_tcp_connect_clicked()
{
    updateModeControls();
}

void connection_window::on_lineEdit_address_textChanged(const QString& text)
{
    Q_UNUSED(text)
    updateModeControls();
}

void connection_window::setConnectionParams(const QString& ip, uint16_t port, bool tcpSelected,
                                            const QString& comPort)
{
    m_rememberedPort = comPort;
    ui->spinBox_port->setValue(port);
    ui->lineEdit_address->setText(ip);
    // setChecked does not emit clicked, so the mode controls are refreshed explicitly below.
    if (tcpSelected)
        ui->radioButton_tcp_connect->setChecked(true);
    else
        ui->radioButton_usb_connect->setChecked(true);
    updateModeControls();
}

void connection_window::getConnectionParams(QString& ip, uint16_t& port, bool& tcpSelected,
                                            QString& comPort) const
{
    // Returns the remembered port rather than the combo box's current text, so a port selected but
    // never connected is not reported.
    comPort = m_rememberedPort;
    ip = ui->lineEdit_address->text();
    port = static_cast<uint16_t>(ui->spinBox_port->value());
    tcpSelected = ui->radioButton_tcp_connect->isChecked();
}
