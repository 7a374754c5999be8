// Connect, authorise and disconnect, and the two state reads of the dispatch.
#include "usb_handler.h"

#include "answerauthorizationfilter.h"
#include "cconfiguratorhandlerport.h"
#include "commandslog.h"
#include "ekelm_connect_to_dev_res.h"
#include "iobjdataexchange.h"
#include "kelmpayloads.h"

#include <QDebug>
#include <QMutexLocker>
#include <memory>

namespace {

// These are ids looked up in the device data after the device-type state read.
constexpr uint16_t DevTypeParamId = 1;
constexpr uint16_t InBuffSizeParamId = 7;
// This input buffer size is used when the terminal reports none, or reports 0. Any reported size
// below 17 is raised to 17.
constexpr uint16_t DefaultInBuffSize = 512;
constexpr uint16_t SmallestInBuffSize = 17;

} // namespace

// Reads the state tab currently shown. The read's result is not checked, so state_updated is sent
// even after a failed read. The connected message is shown only if the link is still up.
void usb_handler::updateStateCmd(CmdIrqPermitLevel_t level)
{
    if (!connected) {
        emit updStateCmdDenied(shownStateTab);
        return;
    }
    download_state(shownStateTab, level);
    // The tab may have changed while the read waited for answers.
    emit state_updated(shownStateTab);
    if (connected)
        emit status_message(tr("Устройство подключено"));
}

void usb_handler::getImeiCmd()
{
    if (!connected) {
        emit cmdDisconDenied();
        return;
    }
    download_state(StateSystem, IRQ_BREAK_POLLING);
    if (connected)
        emit status_message(tr("Устройство подключено"));
}

// Returns 1 when the terminal accepts the pin, and 0 when the pin is refused or cannot be encoded.
// Returns -1 when no answer came, which also closes the port and clears connected.
int usb_handler::authorize(const QString &pin)
{
    KelmPacket_t request;
    // Too long, or not plain ASCII: refused without sending anything.
    if (KelmPayloads::buildAuthRequest(pin, request) != NoError) {
        port->close(false);
        return 0;
    }
    KelmPacket_t answer;
    const std::unique_ptr<AbstactAnswerFilter> filter = std::make_unique<AnswerAuthorizationFilter>();
    if (port->writeAndReadAnswer(request, filter, answer, port->readTimeout())) {
        if (KelmPayloads::readAuthAnswer(answer.usefulLoad))
            return 1;
        // A refused pin closes the port but leaves connected as it was.
        port->close(true);
        return 0;
    }
    if (port->isOpen())
        port->close(true);
    if (connected)
        emit device_disconnected(true);
    connected = false;
    return -1;
}

int usb_handler::authorizeDevice()
{
    return authorize(pin);
}

// The steps are: search, authorise, read the device type and buffer size, then read CAN info and
// the IMEI. connected is checked again after each step that talks to the terminal, since a lost
// link can clear it during the read.
void usb_handler::connectCmd()
{
    if (connected) {
        // Nothing to do, but the window locked its controls for the attempt.
        emit unlockGui();
        return;
    }
    port->close(true);
    emit status_message(tr("Поиск устройства"));

    const uint8_t found = port->findDevice();
    if (found != EKelm_connect_ok) {
        if (found == EKelm_connect_not_found)
            emit status_message(tr("Устройство не найдено"));
        else if (found == EKelm_connect_busy)
            emit status_message(tr("Устройство занято другим конфигуратором"));
        else
            emit status_message(tr("Ошибка подключения"));
        emit unlockGui();
        emit device_disconnected(false);
        return;
    }

    emit status_message(tr("Устройство найдено, авторизация"));
    // Only a result of 0 stops here and asks the user for a pin.
    if (authorizeDevice() == 0) {
        emit unlockGui();
        emit pin_request();
        return;
    }

    connected = true;
    download_state(StateDevType, IRQ_BREAK_POLLING);
    if (!connected) {
        emit unlockGui();
        return;
    }

    uint8_t devType = 0;
    bool recognised = false;
    bool bufferKnown = false;
    uint16_t bufferSize = 0;
    {
        QMutexLocker lock(dataMutex);
        bool ok = false;
        SensInfo_t info;
        dataObj->getSensData(DevTypeParamId, ok, info);
        bool isInt = false;
        // The device type must parse as an integer. The buffer size counts only when it is marked
        // received and parses as unsigned, and only its low 16 bits are kept.
        const int type = ok ? info.value.toInt(&isInt) : 0;
        recognised = ok && isInt;
        devType = uint8_t(type);

        SensInfo_t buff;
        ok = false;
        dataObj->getSensData(InBuffSizeParamId, ok, buff);
        bool isUInt = false;
        const uint size = (ok && buff.received) ? buff.value.toUInt(&isUInt) : 0;
        bufferKnown = ok && buff.received && isUInt;
        bufferSize = uint16_t(size & 0xFFFF);
    }
    if (!recognised) {
        qCCritical(lcCommands) << "getDownState KELM_DEVICE_TYPE error";
        emit status_message(tr("Устройство не опознано"));
        // Start the next connect from scratch: nothing of this session stays.
        connected = false;
        port->close(true);
        emit unlockGui();
        emit device_disconnected(false);
        return;
    }
    // For example, a reported 8 becomes 17, a reported 0 or an unknown size becomes 512, and 1024
    // stays 1024.
    if (!bufferKnown) {
        qCCritical(lcCommands) << "getDownState KELM_INPUT_BUFFER_SIZE error";
        inBuffSize = DefaultInBuffSize;
    } else if (bufferSize == 0) {
        inBuffSize = DefaultInBuffSize;
    } else if (bufferSize < SmallestInBuffSize) {
        inBuffSize = SmallestInBuffSize;
    } else {
        inBuffSize = bufferSize;
    }
    {
        QMutexLocker lock(dataMutex);
        dataObj->setDevTypeAndLanguage(devType, language);
    }

    // CAN info is asked for only when the device type is nonzero.
    if (devType != 0)
        handlingCmd(CMD_DOWNLOAD_CAN_INFO, TransfData_t(), IRQ_NO_BREAK);
    if (!connected) {
        emit unlockGui();
        return;
    }
    emit device_type_received();
    handlingCmd(CMD_GET_IMEI, TransfData_t(), IRQ_NO_BREAK);
    if (!connected) {
        emit unlockGui();
        return;
    }
    emit device_connected();
    emit status_message(tr("Устройство подключено"));
}

void usb_handler::disconnectCmd()
{
    port->close(true);
    emit device_disconnected(false);
    connected = false;
    emit status_message(tr("Устройство отключено"));
    emit bar_percentage(0);
}

void usb_handler::on_device_lost()
{
    // While holdingLoss runs an operation, a loss is only recorded in lossHeld, and only if the
    // link was up. The caller then reports it once, after the operation's own result.
    if (holdLossReport) {
        lossHeld = lossHeld || connected;
        connected = false;
        return;
    }
    if (connected)
        emit device_disconnected(true);
    emit status_message(tr("Устройство отключено"));
    connected = false;
}

void usb_handler::reportLoss()
{
    emit device_disconnected(true);
    emit status_message(tr("Устройство отключено"));
}

// Runs op with loss reports held back. Afterwards it returns whether a loss happened during op,
// and clears the record for the next call.
UsbErrors_t usb_handler::holdingLoss(const std::function<UsbErrors_t()> &op, bool &lost)
{
    holdLossReport = true;
    const UsbErrors_t r = op();
    holdLossReport = false;
    lost = lossHeld;
    lossHeld = false;
    return r;
}

void usb_handler::update_server_param(PortParameters_t params)
{
    // On success, the device list is sent only if the server answered. An unanswered request is
    // shown as a timeout and the port is closed.
    if (port->updateServerParameters(params)) {
        const QList<TDeviceToConfigInfo> list = port->getServerDeviceList();
        if (port->deviceListAnswered()) {
            emit device_list(list);
            return;
        }
        // Silence is not an empty server: say that it did not answer.
        emit unlockGui();
        emit status_message(errorText(AnswerTimeout));
        emit importantMessage(errorText(AnswerTimeout), QMessageBox::Critical);
        if (port->isOpen())
            port->close(true);
        emit device_disconnected(false);
        return;
    }
    emit unlockGui();
    emit status_message(tr("Невозможно соединиться с сервером"));
    if (port->isOpen())
        port->close(true);
    emit device_disconnected(false);
}
