// Single parameter reads and writes, device commands, the dispatch rows that
// use them, and answers the terminal sends on its own.
#include "usb_handler.h"

#include "answergetsettingfilter.h"
#include "answersendcommandfilter.h"
#include "answersetsettingfilter.h"
#include "cconfiguratorhandlerport.h"
#include "commandslog.h"
#include "csystem.h"
#include "kelmpayloads.h"

#include <QDebug>
#include <QMutexLocker>
#include <cstring>
#include <memory>

namespace {

// Parameter ids that the dispatch rows write through the settings block. The two learning-mode ids
// are set to 1 to start learning and to 0 by stopLearningCmd.
constexpr uint16_t KeyLearningModeId = 3369;
constexpr uint16_t TempLearningModeId = 3368;
constexpr uint16_t GpsOdometerId = 113;
constexpr uint16_t TripCounterId = 115;
constexpr uint16_t MotohoursId = 1258;
// These are bases for numbered outputs. Output n, from 1 to 12, uses id 1060 + n, so output 3 is
// 1063. Expansion output n, from 1 to 15, uses 1340 + n, so expansion output 15 is 1355.
constexpr uint16_t DigitalOutBaseId = 1060;
constexpr uint16_t ExtDigitalOutBaseId = 1340;
constexpr uint16_t RadioRelayId = 301;
constexpr uint16_t AuthKeysId = 3254;
constexpr uint16_t ExtTempSensorsId = 3356;
// The traffic counters of server s use 2007 + s and 2011 + s. Resetting server 2 therefore clears
// ids 2009 and 2013.
constexpr uint16_t TrafficTxBaseId = 2007;
constexpr uint16_t TrafficRxBaseId = 2011;

// Terminal command codes of the device commands that carry none of their own.
uint8_t deviceCommandCode(DevCommandsId_t cmd)
{
    // Any command not listed gets 0. For the window commands, deviceCmd replaces this code with
    // the argument byte.
    switch (cmd) {
    case CMD_RESET_DEVICE: return 1;
    case CMD_TO_FACTORY: return 5;
    case CMD_CLEAN_BB: return 6;
    case CMD_TAKE_PHOTO: return 8;
    case CMD_BLINKER_FLASH: return 9;
    case CMD_OPEN_DOORS: return 11;
    case CMD_CLOSE_DOORS: return 10;
    case CMD_OPEN_DRIVER_DOOR: return 12;
    case CMD_HORN: return 13;
    case CMD_TRUNK: return 14;
    case CMD_STOP_ENGINE: return 15;
    case CMD_START_ENGINE: return 16;
    case CMD_START_WEBASTO: return 17;
    case CMD_STOP_WEBASTO: return 18;
    case CMD_EMULATE_DRIVER_DOOR: return 19;
    case CMD_HORN_AND_BLINK: return 20;
    case CMD_RESET_LORASENS_ALARMS: return 36;
    case CMD_ADD_INTERNAL_RELAY: return 61;
    case CMD_REMOVE_INTERNAL_RELAY: return 62;
    case CMD_ADD_INTERNAL_RADIO_MARK: return 63;
    case CMD_REMOVE_INTERNAL_RADIO_MARK: return 64;
    case CMD_START_DIAG: return 35;
    default: return 0;
    }
}

} // namespace

// ---------------------------------------------------------------- requests

UsbErrors_t usb_handler::readParameter(uint16_t id, uint16_t index, uint32_t uuid)
{
    // Find_setting gives the value's byte size in the settings block and where it is stored. The
    // size n is passed to the answer filter and to readParamAnswer, and at most n bytes are copied
    // back.
    uint8_t *storage = nullptr;
    uint16_t n = 0;
    {
        QMutexLocker lock(dataMutex);
        n = dataBlock->Find_setting(id, index, &storage);
    }
    qCCritical(lcCommands) << "Read parameter" << id;
    emit status_message(tr("Чтение параметра ") + QString::number(id));

    const KelmPacket_t request = KelmPayloads::buildGetParamRequest(uuid, id, index);
    // The port is checked only after the status message is sent, so the user sees the attempt even
    // when the port is closed.
    if (!port->isOpen())
        return ComPortClosed;
    KelmPacket_t answer;
    const std::unique_ptr<AbstactAnswerFilter> filter =
        std::make_unique<AnswerGetSettingFilter>(id, index, uuid, n);
    // A false result from writeAndReadAnswer is always reported as AnswerTimeout, whatever its
    // cause.
    if (!port->writeAndReadAnswer(request, filter, answer, port->readTimeout()))
        return AnswerTimeout;
    QByteArray value;
    const UsbErrors_t r = KelmPayloads::readParamAnswer(answer.usefulLoad, n, value);
    if (r != NoError)
        return r;
    {
        // The lock is taken again for the copy, using the storage pointer from the earlier lookup.
        // If the setting was not found (n of 0 or no storage), the decoded answer is dropped and
        // the block is left unchanged.
        QMutexLocker lock(dataMutex);
        if (n > 0 && storage)
            std::memcpy(storage, value.constData(), n);
    }
    qCDebug(lcCommands) << "Setting sucessfuly received" << id;
    return NoError;
}

UsbErrors_t usb_handler::sendParameter(uint16_t id, uint16_t index, uint32_t uuid, QString &answerText)
{
    // answerText is cleared so the caller sees only text from this exchange. It stays empty on
    // every early return.
    answerText.clear();
    QByteArray value;
    {
        QMutexLocker lock(dataMutex);
        uint8_t *storage = nullptr;
        // The value is copied out under the lock, so what is sent does not change if the block
        // changes during the exchange. An unknown setting leaves the value empty, and that empty
        // value goes to buildSetParamRequest.
        const uint16_t n = dataBlock->Find_setting(id, index, &storage);
        if (n > 0 && storage)
            value = QByteArray(reinterpret_cast<const char *>(storage), n);
    }
    qCDebug(lcCommands) << "Send parameter" << id;
    emit status_message(tr("Передача параметра") + QStringLiteral(" ") + QString::number(id));

    KelmPacket_t request;
    const UsbErrors_t built = KelmPayloads::buildSetParamRequest(uuid, id, index, value, request);
    if (built != NoError)
        return built;
    if (!port->isOpen())
        return ComPortClosed;
    KelmPacket_t answer;
    const std::unique_ptr<AbstactAnswerFilter> filter =
        std::make_unique<AnswerSetSettingFilter>(id, index, uuid, uint16_t(value.size()));
    if (!port->writeAndReadAnswer(request, filter, answer, port->readTimeout()))
        return AnswerTimeout;
    // Only answer type 2 is accepted here. Any other type returns RecvWrongMessageType without
    // reading the payload.
    if (answer.type != 2) {
        qCDebug(lcCommands) << "Recv wrong message type" << answer.type;
        return RecvWrongMessageType;
    }
    KelmPayloads::CommandAnswer_t fields;
    const UsbErrors_t r = KelmPayloads::readCommandAnswer(answer.usefulLoad, fields);
    // The result code is logged only for errors other than RecvNotEnoughBytes. Either way, the
    // error is returned unchanged.
    if (r != NoError) {
        if (r != RecvNotEnoughBytes)
            qCDebug(lcCommands) << "Recv error code" << fields.result;
        return r;
    }
    // A success with no text leaves answerText empty. A success with text hands it back, and
    // setParameterCmd then shows it as information.
    if (fields.textLength == 0) {
        qCDebug(lcCommands) << "Command sucessfuly sended" << id;
        return NoError;
    }
    answerText = fields.text;
    qCDebug(lcCommands) << "Setting sucessfuly sended" << id;
    return NoError;
}

UsbErrors_t usb_handler::sendDeviceCommand(uint8_t code, uint32_t uuid, const char *args, uint8_t count,
                                           QString &answerText)
{
    // As in sendParameter, answerText is cleared first and stays empty on any early return.
    answerText.clear();
    qCDebug(lcCommands) << "Send command";
    emit status_message(tr("Отправка команды"));

    KelmPacket_t request;
    // The first count bytes of args become the payload. runDeviceCommand passes the argument size
    // cut to 8 bits.
    const UsbErrors_t built =
        KelmPayloads::buildDeviceCommandRequest(uuid, code, QByteArray(args, count), request);
    if (built != NoError)
        return built;
    if (!port->isOpen())
        return ComPortClosed;
    KelmPacket_t answer;
    const std::unique_ptr<AbstactAnswerFilter> filter = std::make_unique<AnswerSendCommandFilter>(uuid);
    if (!port->writeAndReadAnswer(request, filter, answer, port->readTimeout()))
        return AnswerTimeout;
    if (answer.type != 2) {
        qCDebug(lcCommands) << "Recv wrong message type" << answer.type;
        return RecvWrongMessageType;
    }
    KelmPayloads::CommandAnswer_t fields;
    const UsbErrors_t r = KelmPayloads::readCommandAnswer(answer.usefulLoad, fields);
    // A short answer with more than 5 payload bytes is logged with the command code. A short
    // answer of 5 bytes or fewer falls to the next check and returns the same error.
    if (r == RecvNotEnoughBytes && answer.usefulLoad.size() > 5) {
        qCDebug(lcCommands) << "not enought packet lenth " << code;
        return r;
    }
    if (r != NoError) {
        if (r != RecvNotEnoughBytes)
            qCDebug(lcCommands) << "Recv error code " << fields.result;
        return r;
    }
    if (fields.textLength == 0) {
        qCDebug(lcCommands) << "Command sucessfuly sended " << "uid=" << uuid << "cmd = " << code
                 << " result = " << fields.result;
        return NoError;
    }
    answerText = fields.text;
    qCDebug(lcCommands) << "Command sucessfuly sended " << code << " result = " << fields.result;
    return NoError;
}

// Wraps sendParameter for writes the user asks for. On failure, the error text, plus any answer
// text, goes to both the status bar and a critical box. On success, only answer text is shown, as
// information. The result is returned so callers can restore the block value.
UsbErrors_t usb_handler::setParameterCmd(uint16_t id, uint16_t index, uint32_t uuid)
{
    QString answerText;
    const UsbErrors_t r = sendParameter(id, index, uuid, answerText);
    if (r != NoError) {
        QString text = errorText(r);
        if (!answerText.isEmpty())
            text += QStringLiteral(" ") + answerText;
        emit status_message(text);
        emit importantMessage(text, QMessageBox::Critical);
    } else if (!answerText.isEmpty()) {
        emit status_message(answerText);
        emit importantMessage(answerText, QMessageBox::Information);
    }
    return r;
}

UsbErrors_t usb_handler::deviceCommandCmd(uint8_t code, QByteArray args)
{
    return runDeviceCommand(code, args, true);
}

// release says whether this call emits releaseCntrButton. deviceCmd passes false for commands that
// release the button or unlock the GUI themselves. Each call takes a fresh request id from
// nextRequestId.
UsbErrors_t usb_handler::runDeviceCommand(uint8_t code, const QByteArray &args, bool release)
{
    if (!connected) {
        emit cmdDisconDenied();
        if (release)
            emit releaseCntrButton();
        return CanceledByDisconnection;
    }
    QString answerText;
    const UsbErrors_t r = sendDeviceCommand(code, nextRequestId(), args.constData(),
                                            uint8_t(args.size()), answerText);
    if (r != NoError) {
        QString text;
        // A timeout gets a fixed message instead of errorText, and any answer text is left out of
        // it.
        if (r == AnswerTimeout) {
            text = tr("Не удалось выполнить команду");
        } else {
            text = errorText(r);
            if (!answerText.isEmpty())
                text += QStringLiteral(" ") + answerText;
        }
        qCCritical(lcCommands) << "Error send command";
        emit status_message(text);
        emit importantMessage(text, QMessageBox::Critical);
    } else if (!answerText.isEmpty()) {
        emit status_message(answerText);
        emit importantMessage(answerText, QMessageBox::Information);
    }
    if (release)
        emit releaseCntrButton();
    return r;
}

// Handles packets that arrive with no request waiting for them. Only type 2 packets with more than
// 5 payload bytes are parsed. A payload that readUnsolicitedAnswer rejects is dropped without any
// message.
void usb_handler::onUnexpectedPacketReceived(KelmPacket_t packet)
{
    if (packet.type != 2) {
        qCDebug(lcCommands) << "Recv wrong message type" << packet.type;
        return;
    }
    const QByteArray &p = packet.usefulLoad;
    if (p.size() <= 5) {
        qCDebug(lcCommands) << "Recv wrong size of packet size = " << p.size();
        return;
    }
    KelmPayloads::CommandAnswer_t fields;
    UsbErrors_t e = NoError;
    if (!KelmPayloads::readUnsolicitedAnswer(p, fields, e))
        return;
    // A success result only puts its text in the status bar. An error result becomes a critical
    // box, with the terminal's text in parentheses when there is any.
    if (e == NoError) {
        if (!fields.text.isEmpty()) {
            emit status_message(fields.text);
            qCDebug(lcCommands) << "We have received message from ZK: " << fields.text;
        }
        return;
    }
    QString message = errorText(e);
    if (!fields.text.isEmpty())
        message += QStringLiteral(" (") + fields.text + QStringLiteral(")");
    emit importantMessage(message, QMessageBox::Critical);
    qCDebug(lcCommands) << "We have error and received message from ZK: " << message;
    qCDebug(lcCommands) << QStringLiteral("for packsize=%1, uid=%2, result=%3, arg_len=%4")
                    .arg(p.size())
                    .arg(fields.uuid)
                    .arg(fields.result)
                    .arg(fields.textLength);
}

// ---------------------------------------------------------------- block values

bool usb_handler::setBlockValue(uint16_t id, uint16_t index, uint8_t value, QByteArray &previous)
{
    // Writes a one-byte value into the local settings block before it is sent, and hands back the
    // old bytes for restoreBlockValue. If the setting is not found, it returns false and leaves
    // previous empty.
    QMutexLocker lock(dataMutex);
    uint8_t *storage = nullptr;
    const uint16_t n = dataBlock->Find_setting(id, index, &storage);
    previous.clear();
    if (n == 0 || !storage)
        return false;
    previous = QByteArray(reinterpret_cast<const char *>(storage), n);
    // Values written here are 0 or 1 in a little-endian integer, or 0.0 of a
    // float, whose bytes are all zero.
    std::memset(storage, 0, n);
    // For example, a 4-byte setting given value 1 becomes the bytes 01 00 00 00.
    storage[0] = value;
    return true;
}

// Puts back the bytes saved by setBlockValue. It does nothing unless the setting still has the
// saved copy's size.
void usb_handler::restoreBlockValue(uint16_t id, uint16_t index, const QByteArray &previous)
{
    QMutexLocker lock(dataMutex);
    uint8_t *storage = nullptr;
    const uint16_t n = dataBlock->Find_setting(id, index, &storage);
    if (n == 0 || !storage || n != previous.size())
        return;
    std::memcpy(storage, previous.constData(), n);
}

// ---------------------------------------------------------------- dispatch rows

void usb_handler::parameterCmd(DevCommandsId_t cmd, const TransfData_t &data)
{
    // Maps the command to a setting id and a 0 or 1 value, stores it in the block, and sends it.
    // If the send fails, the old value is restored, so the block is not left holding a value the
    // terminal did not take.
    if (!connected) {
        emit cmdDisconDenied();
        emit releaseCntrButton();
        return;
    }
    uint16_t id = 0;
    uint8_t value = 0;
    // The output number is the first data byte read as unsigned, or 0 when there is no data. A
    // value of 0 fails both range checks below.
    const int n = data.isEmpty() ? 0 : uint8_t(data.at(0));
    switch (cmd) {
    case CMD_START_ADD_KEYS: id = KeyLearningModeId; value = 1; break;
    case CMD_START_ADD_TEMP: id = TempLearningModeId; value = 1; break;
    // The reset commands leave value at 0.
    case CMD_RESET_ODO: id = GpsOdometerId; break;
    case CMD_RESET_TRIPCOUNTER: id = TripCounterId; break;
    case CMD_RESET_MOTOHOURS: id = MotohoursId; break;
    case CMD_SET_INTERNAL_RELAY: id = RadioRelayId; value = 1; break;
    case CMD_RESET_INTERNAL_RELAY: id = RadioRelayId; break;
    case CMD_SET_DIGITAL_OUTPUT:
    case CMD_RESET_DIGITAL_OUTPUT:
        if (n < 1 || n > 12) {
            qCWarning(lcCommands) << "Digital output number out of range" << n;
            emit releaseCntrButton();
            return;
        }
        id = DigitalOutBaseId + n;
        value = cmd == CMD_SET_DIGITAL_OUTPUT ? 1 : 0;
        break;
    case CMD_SET_EXT_DIGITAL_OUTPUT:
    case CMD_RESET_EXT_DIGITAL_OUTPUT:
        if (n < 1 || n > 15) {
            qCWarning(lcCommands) << "Expansion output number out of range" << n;
            emit releaseCntrButton();
            return;
        }
        id = ExtDigitalOutBaseId + n;
        value = cmd == CMD_SET_EXT_DIGITAL_OUTPUT ? 1 : 0;
        break;
    // Commands with no parameter here only release the button.
    default:
        emit releaseCntrButton();
        return;
    }
    QByteArray previous;
    const bool stored = setBlockValue(id, 0, value, previous);
    // The old bytes are restored only when a value was stored, because previous is empty
    // otherwise.
    if (setParameterCmd(id, 0, nextRequestId()) != NoError && stored)
        restoreBlockValue(id, 0, previous);
    emit releaseCntrButton();
}

// server is an offset from the two bases, and the message table holds four servers indexed by
// server - 1. Server 1, for example, writes ids 2008 and 2012 and shows the first message.
void usb_handler::resetTrafficCmd(int server)
{
    if (!connected) {
        emit cmdDisconDenied();
        emit releaseCntrButton();
        return;
    }
    const uint16_t tx = uint16_t(TrafficTxBaseId + server);
    const uint16_t rx = uint16_t(TrafficRxBaseId + server);
    QByteArray previousTx, previousRx;
    // Both counters are zeroed in the block before either is sent. Each one is restored on its own
    // if its send fails, and the done message is shown only when both sends succeed.
    const bool storedTx = setBlockValue(tx, 0, 0, previousTx);
    const bool storedRx = setBlockValue(rx, 0, 0, previousRx);
    const UsbErrors_t rTx = setParameterCmd(tx, 0, nextRequestId());
    if (rTx != NoError && storedTx)
        restoreBlockValue(tx, 0, previousTx);
    const UsbErrors_t rRx = setParameterCmd(rx, 0, nextRequestId());
    if (rRx != NoError && storedRx)
        restoreBlockValue(rx, 0, previousRx);
    if (rTx == NoError && rRx == NoError) {
        const QString done[] = {tr("Трафик сервера 1 сброшен"), tr("Трафик сервера 2 сброшен"),
                                tr("Трафик сервера 3 сброшен"), tr("Трафик сервера 4 сброшен")};
        emit status_message(done[server - 1]);
    }
    emit releaseCntrButton();
}

// Turns learning off, then rereads every slot of the matching list so new entries show. Any
// command other than CMD_STOP_ADD_KEYS is treated as the temperature-sensor case.
void usb_handler::stopLearningCmd(DevCommandsId_t cmd)
{
    if (!connected) {
        emit cmdDisconDenied();
        emit releaseCntrButton();
        return;
    }
    const bool keys = cmd == CMD_STOP_ADD_KEYS;
    const uint16_t modeId = keys ? KeyLearningModeId : TempLearningModeId;
    QByteArray previous;
    const bool stored = setBlockValue(modeId, 0, 0, previous);
    if (setParameterCmd(modeId, 0, nextRequestId()) != NoError) {
        if (stored)
            restoreBlockValue(modeId, 0, previous);
        emit releaseCntrButton();
        return;
    }
    // The slot count is read once, under the lock. The lock is released before the loop because
    // readParameter takes it on its own.
    uint16_t slotCount = 0;
    {
        QMutexLocker lock(dataMutex);
        slotCount = keys ? dataBlock->counts.authKeyCount : dataBlock->counts.extTempSensorCount;
    }
    const uint16_t listId = keys ? AuthKeysId : ExtTempSensorsId;
    for (uint16_t i = 0; i < slotCount; ++i) {
        const UsbErrors_t r = readParameter(listId, i, nextRequestId());
        // On the first failed read, the remaining slots are skipped. settings_updated is still
        // sent so that slots already read are shown.
        if (r != NoError) {
            emit settings_updated();
            emit status_message(errorText(r));
            emit importantMessage(errorText(r), QMessageBox::Critical);
            emit releaseCntrButton();
            return;
        }
    }
    emit settings_updated();
    const QString done = tr("Выключили режим добавления ключей");
    emit status_message(done);
    emit importantMessage(done, QMessageBox::Information);
    emit releaseCntrButton();
}

// The argument is checked first, then the command is sent. The reset, factory and clean commands
// drop the link when they succeed. Start-diagnostics unlocks the GUI instead of releasing the
// button.
void usb_handler::deviceCmd(DevCommandsId_t cmd, const TransfData_t &data)
{
    uint8_t code = deviceCommandCode(cmd);
    QByteArray args;
    bool argumentOk = true;
    switch (cmd) {
    case CMD_WINDOWS_CLOSING:
    case CMD_WINDOWS_OPENING: {
        // The byte is sent as the command code itself: keep it to the window codes.
        const int first = cmd == CMD_WINDOWS_CLOSING ? 21 : 28;
        const int b = data.isEmpty() ? -1 : uint8_t(data.at(0));
        argumentOk = b >= first && b <= first + 6;
        code = uint8_t(b);
        break;
    }
    case CMD_ADD_INTERNAL_RADIO_MARK:
    case CMD_REMOVE_INTERNAL_RADIO_MARK:
        // The radio mark commands send all the data bytes as their argument and need at least one.
        argumentOk = !data.isEmpty();
        args = data;
        break;
    default:
        break;
    }
    // A refused argument still reports a missing connection when there is none, and it always
    // releases the button.
    if (!argumentOk) {
        qCWarning(lcCommands) << "Command" << int(cmd) << "refused: its argument byte is missing or out of range";
        if (!connected)
            emit cmdDisconDenied();
        emit releaseCntrButton();
        return;
    }

    switch (cmd) {
    case CMD_RESET_DEVICE:
    case CMD_TO_FACTORY:
    case CMD_CLEAN_BB:
        // After a reset, factory reset or clean succeeds, the port is closed and the handler marks
        // itself disconnected. A failed command leaves the link as it was.
        if (runDeviceCommand(code, args, false) == NoError) {
            if (port->isOpen())
                port->close(true);
            emit device_disconnected(false);
            emit status_message(tr("Устройство отключено"));
            connected = false;
        }
        emit releaseCntrButton();
        break;
    case CMD_START_DIAG:
        runDeviceCommand(code, args, false);
        emit unlockGui();
        break;
    default:
        runDeviceCommand(code, args, true);
        break;
    }
}
