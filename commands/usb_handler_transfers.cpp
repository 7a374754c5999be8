// The device file transfers: settings, firmware and LOG, and the CAN firmware
// upload. The transfer engines are not part of this build yet; until they
// are, every transfer is refused with a result code and the window unlocked.
#include "usb_handler.h"

#include "cconfiguratorhandlerport.h"

#include <QDebug>

void usb_handler::transferCmd(DevCommandsId_t cmd)
{
    if (!connected) {
        emit cmdDisconDenied();
        emit unlockGui();
        return;
    }
    if (cmd == CMD_DOWNLOAD_SETTINGS)
        emit status_message(tr("Загрузка настроек"));
    else if (cmd == CMD_UPLOAD_SETTINGS)
        emit status_message(tr("Передача настроек"));

    UsbErrors_t r = NoError;
    switch (cmd) {
    case CMD_UPDATE_FIRMWARE: r = uploadFirmware(); break;
    case CMD_DOWNLOAD_SETTINGS: r = downloadSettings(); break;
    case CMD_UPLOAD_SETTINGS: r = uploadSettings(); break;
    default: r = downloadLog(); break;
    }
    emit bar_percentage(0);

    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    if (r == NoError) {
        switch (cmd) {
        case CMD_UPDATE_FIRMWARE:
            if (port->isOpen())
                port->close(true);
            emit device_disconnected(false);
            connected = false;
            text = tr("Прошивка успешно загружена - устройство отключено");
            break;
        case CMD_DOWNLOAD_SETTINGS: text = tr("Настройки загружены"); break;
        case CMD_UPLOAD_SETTINGS: text = tr("Настройки переданы"); break;
        default: text = tr("LOG файл успешно загружен"); break;
        }
    } else if (r == OperationCanceled || r == CanceledByDisconnection) {
        switch (cmd) {
        case CMD_UPDATE_FIRMWARE:
            qCritical() << "Uploading cancelled by disconnection command";
            text = tr("Передача прошивки отменена");
            break;
        case CMD_DOWNLOAD_SETTINGS: text = tr("Загрузка настроек отменена"); break;
        case CMD_UPLOAD_SETTINGS: text = tr("Передача настроек отменена"); break;
        default: text = tr("Загрузка LOG-файла отменена"); break;
        }
    } else {
        if (cmd == CMD_DOWNLOAD_SETTINGS)
            qCritical() << "Error ing settings";
        text = errorText(r);
        icon = QMessageBox::Critical;
    }
    emit status_message(text);
    emit importantMessage(text, icon);

    const bool cancelled = r == OperationCanceled || r == CanceledByDisconnection;
    if (cmd == CMD_DOWNLOAD_SETTINGS && !cancelled)
        handlingCmd(CMD_DOWNLOAD_CAN_INFO, TransfData_t(), IRQ_NO_BREAK);
    emit unlockGui();
}

void usb_handler::uploadCanFwCmd()
{
    if (!connected) {
        emit cmdDisconDenied();
        emit unlockGui();
        return;
    }
    const UsbErrors_t r = uploadCanFirmware();
    qCritical() << "Error ing settings";
    emit status_message(errorText(r));
    emit can_upd_fail();
    emit importantMessage(errorText(r), QMessageBox::Critical);
    emit unlockGui();
}

UsbErrors_t usb_handler::uploadFirmware()
{
    qWarning() << "Firmware upload is not available in this build";
    return RequestNotSent;
}

UsbErrors_t usb_handler::downloadSettings()
{
    qWarning() << "Settings download is not available in this build";
    return RequestNotSent;
}

UsbErrors_t usb_handler::uploadSettings()
{
    qWarning() << "Settings upload is not available in this build";
    return RequestNotSent;
}

UsbErrors_t usb_handler::downloadLog()
{
    qWarning() << "LOG download is not available in this build";
    return RequestNotSent;
}

UsbErrors_t usb_handler::uploadCanFirmware()
{
    qWarning() << "CAN firmware upload is not available in this build";
    return RequestNotSent;
}
