// MainWindow's side of connecting and disconnecting: the relay device list,
// the PIN prompt and the connected and disconnected states.
#include "mainwindow.h"

#include "connection_window.h"
#include "csystem.h"
#include "factorypin.h"
#include "iobjdataexchange.h"
#include "programversion.h"
#include "prompts.h"
#include "select_device_dialog.h"
#include "ui_mainwindow.h"

#include <QMutexLocker>

#include <cstring>

// The parameters are kept because the device-list and PIN handlers emit Start_device_connection
// again with m_portParams. Kind 1 starts the device connection directly; any other kind goes
// through sendServerParameters.
void MainWindow::onStartConnection(PortParameters_t dev)
{
    m_portParams = dev;
    lockControls(false, nullptr);
    if (m_portParams.connectionKind == 1)
        emit Start_device_connection(m_portParams);
    else
        emit sendServerParameters(m_portParams);
    updateSectionState();
    lockControls(false, nullptr);
    ui->connectToDeviceBttn->setText(tr("Соединение") + QStringLiteral("..."));
}

void MainWindow::if_Devlist_received(QList<TDeviceToConfigInfo> devlist)
{
    // An empty list ends the attempt with Stop_device_connection before any dialog is shown.
    if (devlist.isEmpty()) {
        Prompts::show(this, QMessageBox::Information, tr("Устройства не найдены"),
                      tr("В данный момент к серверу не подключено ни одно устройство"));
        lockControls(false, nullptr);
        emit Stop_device_connection();
        return;
    }
    QStringList rows;
    for (const TDeviceToConfigInfo& d : qAsConst(devlist))
        rows << d.firstName() + QStringLiteral(": ") + d.secondName();

    select_device_dialog dialog(rows, nullptr);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenRow() < 0) {
        lockControls(false, nullptr);
        emit Stop_device_connection();
        return;
    }
    // The chosen row's own record: two terminals may show the same text.
    m_connectedDeviceName = dialog.chosenDevice();
    updateSectionState();
    lockControls(false, nullptr);
    // rows was built in devlist's order, so the chosen row index picks the matching record.
    m_portParams.deviceInfo = devlist.at(dialog.chosenRow());
    emit Start_device_connection(m_portParams);
    lockControls(false, nullptr);
    ui->connectToDeviceBttn->setText(tr("Соединение") + QStringLiteral("..."));
}

void MainWindow::if_pin_request()
{
    bool ok = false;
    const QString pin = Prompts::current().getText(this, tr("Введите pin-код"), QStringLiteral("PIN:"),
                                                   QLineEdit::Password, QString(), &ok,
                                                   Qt::ImhPreferNumbers);
    // A cancelled prompt, an empty PIN or one longer than 16 characters stops the connection. For
    // example, a 17-digit entry is never sent.
    if (!ok || pin.isEmpty() || pin.size() > 16) {
        lockControls(false, nullptr);
        emit Stop_device_connection();
        return;
    }
    // The PIN is emitted before Start_device_connection is emitted again with the stored
    // m_portParams.
    emit device_pin(pin);
    lockControls(false, nullptr);
    emit Start_device_connection(m_portParams);
    updateSectionState();
    lockControls(false, nullptr);
    ui->connectToDeviceBttn->setText(tr("Соединение") + QStringLiteral("..."));
}

void MainWindow::if_Device_connected()
{
    ui->connectToDeviceBttn->setText(tr("Отключиться"));
    m_connected = true;
    // The title names the device only when one was chosen from the relay list. Otherwise the title
    // is left as it is.
    ++m_connectionNumber;
    if (!m_connectedDeviceName.isEmpty())
        setWindowTitle(tr("Конфигуратор ") + QLatin1String(ProgramVersion) + QStringLiteral(" - ")
                       + m_connectedDeviceName);
    unlockControls();
    updateSectionState();
    // lockControls disables the combo and unlockControls does not re-enable it, so it stays locked
    // for the whole connection until if_Device_disconnected enables it.
    ui->DevtypeCombo->setEnabled(false);
    fillDevTypeCombo(NothingApplied);
}

void MainWindow::if_Device_disconnected(bool lost)
{
    m_canInfoText.clear();
    m_canInfoSource = CanInfoSource::None;
    if (lost)
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"),
                      tr("Потеряно соединение с устройством, проверьте подключение"));
    ui->connectToDeviceBttn->setText(tr("Соединиться"));
    m_connected = false;
    updateSectionState();
    unlockControls();
    // The next connection starts from the factory PIN unless a new one is entered at the prompt.
    emit device_pin(factoryDefaultPin());
    m_connectedDeviceName.clear();
    setWindowTitle(tr("Конфигуратор ") + QLatin1String(ProgramVersion));
    {
        QMutexLocker lock(&m_dataMutex);
        // With the first byte zeroed, fieldText reads an empty IMEI, so on_LabelButton_clicked
        // refuses to print until the next terminal sends its own.
        m_dataBlock->state.imei[0] = 0;
        // The next terminal's identity counts only once it has sent its own.
        for (uint16_t id : {uint16_t(5), uint16_t(6)}) {
            bool ok = false;
            SensInfo_t info;
            m_dataExchange->getSensData(id, ok, info);
            info.received = 0;
            // Only records that getSensData found are written back, with their received flag
            // cleared.
            if (ok)
                m_dataExchange->setSensStateFlags(id, ok, info);
        }
    }
    ui->DevtypeCombo->setEnabled(true);
    fillDevTypeCombo(NothingApplied);
    // Zeroing makes labelCanLine see data[11] as 0 and print its absent line.
    std::memset(&m_canBootInf, 0, sizeof(m_canBootInf));
    emit deviceDisconnected();
}
