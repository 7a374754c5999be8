// The device file transfers: the chunked upload and download engines, the
// settings, firmware and LOG transfers built on them, and the CAN processor
// information read and firmware upload.
#include "usb_handler.h"

#include "answerdownloadfilefilter.h"
#include "answeruploadfilefilter.h"
#include "canfirmwarewait.h"
#include "canproimage.h"
#include "cconfiguratorhandlerport.h"
#include "commandslog.h"
#include "csystem.h"
#include "downloadcursor.h"
#include "kelmpayloads.h"
#include "regularfilereader.h"
#include "settingsimage.h"
#include "uploadplan.h"
#include "workerstop.h"

#include <QDebug>
#include <QDir>
#include <QMutexLocker>
#include <climits>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t kTransferAttempts = 2;
// The CAN state group holds the update percent on types with this feature.
constexpr int CanPercentFeature = 10;

} // namespace

// ------------------------------------------------------------- dispatch rows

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

    // A loss is told once the result is known: the last answer may come in
    // the same read as the loss, and then the transfer did go through.
    bool lost = false;
    const UsbErrors_t r = holdingLoss(
            [this, cmd] {
                switch (cmd) {
                case CMD_UPDATE_FIRMWARE: return uploadFirmware();
                case CMD_DOWNLOAD_SETTINGS: return downloadSettings();
                case CMD_UPLOAD_SETTINGS: return uploadSettings();
                default: return downloadLog();
                }
            },
            lost);
    emit bar_percentage(0);
    // Failed with the link: its own result would only stack a second box on
    // the lost link's.
    if (lost && r != NoError) {
        reportLoss();
        emit unlockGui();
        return;
    }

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
            qCCritical(lcCommands) << "Uploading cancelled by disconnection command";
            text = tr("Передача прошивки отменена");
            break;
        case CMD_DOWNLOAD_SETTINGS: text = tr("Загрузка настроек отменена"); break;
        case CMD_UPLOAD_SETTINGS: text = tr("Передача настроек отменена"); break;
        default: text = tr("Загрузка LOG-файла отменена"); break;
        }
    } else {
        if (cmd == CMD_DOWNLOAD_SETTINGS)
            qCCritical(lcCommands) << "Error ing settings";
        text = errorText(r);
        if (cmd == CMD_UPDATE_FIRMWARE && !firmwareRefusal.isEmpty())
            text = firmwareRefusal;
        icon = QMessageBox::Critical;
    }
    emit status_message(text);
    emit importantMessage(text, icon);
    // A terminal restarting with new firmware is expected to go.
    if (lost && cmd != CMD_UPDATE_FIRMWARE)
        reportLoss();

    const bool cancelled = r == OperationCanceled || r == CanceledByDisconnection;
    if (cmd == CMD_DOWNLOAD_SETTINGS && !cancelled && connected)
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
    TCan_state state;
    std::memset(&state, 0, sizeof state);
    // As in a transfer, a lost link is told once the result is known.
    bool lost = false;
    const UsbErrors_t r = holdingLoss([this, &state] { return uploadCanFirmware(&state); }, lost);
    // Broken off by the lost link: its own failure would only stack a second
    // box on the lost link's, and neither its progress nor the last percent
    // it read may stand as if it went on.
    if (lost && r != NoError) {
        emit bar_percentage(0);
        emit can_upd_fail();
        reportLoss();
        emit unlockGui();
        return;
    }
    if (r == NoError && canPercentUnreported) {
        const QString text = tr("ПО CAN-процессора передано на устройство. Терминал не сообщает ход записи ПО, "
                                "дождитесь её окончания");
        emit status_message(text);
        emit can_info(state);
        emit importantMessage(text, QMessageBox::Information);
    } else if (r == NoError) {
        const QString text = tr("ПО CAN-процессора передано на устройство");
        emit status_message(text);
        emit can_info(state);
        emit importantMessage(text, QMessageBox::Information);
    } else if (r == OperationCanceled || r == CanceledByDisconnection) {
        const QString text = tr("Передача ПО отменена");
        emit status_message(text);
        emit importantMessage(text, QMessageBox::Information);
    } else if (r == ConnectionError) {
        if (connected)
            emit device_disconnected(true);
        const QString text = tr("Ошибка соединения в процессе передачи ПО на устройство");
        emit status_message(text);
        connected = false;
        emit can_upd_fail();
        emit importantMessage(text, QMessageBox::Critical);
    } else {
        qCCritical(lcCommands) << "Error ing settings";
        emit status_message(errorText(r));
        emit can_upd_fail();
        emit importantMessage(errorText(r), QMessageBox::Critical);
    }
    // Went through, and the link went after the last answer.
    if (lost)
        reportLoss();
    emit unlockGui();
}

// ------------------------------------------------------------------- engines

namespace {

// The check between two chunks: the command's own cancellation, and the
// worker thread being stopped (the program is closing).
UsbErrors_t checkBetweenChunks(usb_handler &handler)
{
    const UsbErrors_t r = handler.checkCancel(IRQ_BREAK_POLLING);
    if (r != NoError)
        return r;
    if (WorkerStop::requested()) {
        qCWarning(lcCommands) << "Cancelled";
        return OperationCanceled;
    }
    return NoError;
}

} // namespace

UsbErrors_t usb_handler::uploadFile(const QByteArray &name, const QByteArray &data, uint8_t attempts)
{
    const UploadPlan plan(inBuffSize, data.size());
    if (plan.verdict() == UploadPlan::BufferTooSmall) {
        qCCritical(lcCommands) << "Upload refused: input buffer size" << inBuffSize << "leaves no room for data";
        return DeviceMemoryError;
    }
    if (plan.verdict() == UploadPlan::TooManyChunks) {
        qCCritical(lcCommands) << "Upload refused:" << data.size() << "bytes need more than" << UploadPlan::kMaxChunkCount
                    << "chunks";
        return FileMemoryError;
    }
    const uint16_t count = uint16_t(plan.chunkCount());
    for (int i = 1; i <= plan.chunkCount(); ++i) {
        const UsbErrors_t c = checkBetweenChunks(*this);
        if (c != NoError)
            return c;
        emit bar_percentage(plan.progress(i));
        const int length = plan.chunkLength(i);
        if (plan.lastChunkSize() == 0)
            return LastChunkZeroSize;
        qCDebug(lcCommands) << "Send chunk" << i;
        emit status_message(tr("Передача фрагмента") + " " + QString::number(i) + tr(" из ") + QString::number(count));
        const KelmPacket_t request =
            KelmPayloads::buildFileUploadChunk(name, uint16_t(i), count, data.mid(plan.chunkOffset(i), length));
        if (!port->isOpen())
            return ComPortClosed;
        const std::unique_ptr<AbstactAnswerFilter> filter(
            new AnswerUploadFileFilter(request.usefulLoad.left(KelmPayloads::kChunkHeadSize)));
        KelmPacket_t answer;
        if (!port->writeAndReadAnswer(request, filter, answer, port->readTimeout()))
            return AnswerTimeout;
        uint8_t result = 0;
        const UsbErrors_t r = KelmPayloads::readFileUploadAnswer(answer.usefulLoad, result);
        switch (r) {
        case NoError:
            qCDebug(lcCommands) << "Chunk sucessfuly sended" << i;
            break;
        case RecvNotEnoughBytes:
            return r;
        case RecvWrongResult:
            qCDebug(lcCommands) << "Recv wrong result" << result;
            return r;
        case RecvWrongSignature:
            qCDebug(lcCommands) << "Recv signature error" << result;
            return r;
        case RecvWrongFileName:
            qCDebug(lcCommands) << "Recv file name error" << result;
            return r;
        default:
            qCDebug(lcCommands) << "Recv chunk sequence error" << result;
            if (attempts <= 1)
                return RecvWrongChunkSequence;
            return uploadFile(name, data, uint8_t(attempts - 1));
        }
    }
    emit bar_percentage(0);
    return NoError;
}

UsbErrors_t usb_handler::downloadFile(const QByteArray &name, QByteArray &out)
{
    out.clear();
    const bool isLog = name.contains("LOG");
    DownloadCursor cursor;
    while (cursor.hasNext()) {
        qCDebug(lcCommands) << "Send request" << cursor.remaining();
        const UsbErrors_t c = checkBetweenChunks(*this);
        if (c != NoError)
            return c;
        const KelmPacket_t request = KelmPayloads::buildFileDownloadRequest(name, cursor.position(), cursor.length());
        if (!port->isOpen())
            return ComPortClosed;
        const std::unique_ptr<AbstactAnswerFilter> filter(new AnswerDownloadFileFilter(request.usefulLoad));
        KelmPacket_t answer;
        if (!port->writeAndReadAnswer(request, filter, answer, port->readTimeout()))
            return AnswerTimeout;
        KelmPayloads::FileDownloadAnswer_t piece;
        const UsbErrors_t r = KelmPayloads::readFileDownloadAnswer(answer.usefulLoad, cursor.length(), piece);
        switch (r) {
        case NoError:
            break;
        case RecvFileBusy:
            qCDebug(lcCommands) << "GET_FILE_BUSY";
            emit bar_percentage(0);
            return r;
        case RecvGetFileOutData:
            qCDebug(lcCommands) << "GET_FILE_OUT_OF_DATA";
            emit bar_percentage(0);
            return r;
        case FileMemoryError:
            qCDebug(lcCommands) << "GET_FILE_MEMORY_ERROR";
            emit bar_percentage(0);
            return r;
        case RecvWrongFileName:
            qCDebug(lcCommands) << "GET_FILE_FILENAME_ERROR";
            emit bar_percentage(0);
            return r;
        default:
            return r;
        }
        if (cursor.isFirst()) {
            if (!cursor.takeFileSize(piece.fileSize)) {
                qCCritical(lcCommands) << "Download refused: the terminal states a file of" << piece.fileSize << "bytes";
                emit bar_percentage(0);
                return RecvWrongDataSize;
            }
            out = QByteArray(int(piece.fileSize), '\0');
            // Nothing more would be asked for a file shorter than one chunk.
            const int kept = int(cursor.bytesKeptFromFirstAnswer());
            if (kept > 0) {
                out = piece.data.left(kept);
                if (isLog)
                    emit log_data(out);
            }
        } else {
            if (!cursor.requestInsideFile()) {
                qCCritical(lcCommands) << "Download refused: piece at" << cursor.position() << "outside the file";
                emit bar_percentage(0);
                return RecvWrongDataSize;
            }
            std::memcpy(out.data() + cursor.position(), piece.data.constData(), cursor.length());
            if (isLog)
                emit log_data(piece.data);
        }
        cursor.advance();
        emit bar_percentage(cursor.progress());
        qCDebug(lcCommands) << "Chunk sucessfuly received" << cursor.remaining();
    }
    emit bar_percentage(0);
    return NoError;
}

// ----------------------------------------------------------------- transfers

UsbErrors_t usb_handler::uploadSettings()
{
    const QByteArray image = SettingsImage::build(*dataBlock, dataMutex);
    return uploadFile("SETTINGS", image, kTransferAttempts);
}

UsbErrors_t usb_handler::uploadFirmware()
{
    firmwareRefusal.clear();
    RegularFileReader file;
    switch (file.open(firmwareFileName)) {
    case RegularFileReader::Ok: break;
    case RegularFileReader::NotFound: return FileNotFound;
    case RegularFileReader::NotRegularFile:
        qCWarning(lcCommands).noquote() << "File refused," << firmwareFileName << "is not a regular file";
        firmwareRefusal = tr("Не удается открыть файл %1: это не обычный файл")
                                  .arg(QDir::toNativeSeparators(firmwareFileName));
        return FileOpenError;
    default: return FileOpenError;
    }
    // The size decides before a byte is read: an empty file or one the chunk
    // numbers cannot count is never loaded into memory.
    const qint64 size = file.size();
    if (size <= 0) {
        firmwareRefusal = tr("Файл прошивки пуст");
        return FileOpenError;
    }
    if (size > qint64(INT_MAX) || UploadPlan(inBuffSize, int(size)).verdict() == UploadPlan::TooManyChunks) {
        qCCritical(lcCommands) << "Upload refused:" << size << "bytes need more than" << UploadPlan::kMaxChunkCount << "chunks";
        firmwareRefusal = tr("Файл прошивки слишком велик для передачи на устройство");
        return FileMemoryError;
    }
    // Exactly the size taken: a file that grew or shrank meanwhile is still
    // being written, and a cut one would be flashed short.
    QByteArray bytes;
    if (file.readExactly(size, &bytes) != RegularFileReader::Ok) {
        qCWarning(lcCommands).noquote() << "File refused," << firmwareFileName << "did not read as its" << size << "bytes";
        return FileOpenError;
    }
    return uploadFile("FIRMWARE", bytes, kTransferAttempts);
}

UsbErrors_t usb_handler::downloadSettings()
{
    QByteArray base;
    const UsbErrors_t r = downloadFile("BASE", base);
    if (r != NoError)
        return r;
    SettingsImage::readItems(*dataBlock, base, 0, SettingsImage::Source::BaseDownload, dataMutex);
    emit bar_percentage(0);
    emit settings_updated();
    return NoError;
}

UsbErrors_t usb_handler::downloadLog()
{
    emit status_message(tr("Загрузка LOG-файла"));
    QByteArray log;
    return downloadFile("LOG", log);
}

// ----------------------------------------------------------------------- CAN

UsbErrors_t usb_handler::waitCanFirmwareWritten(TCan_state *out)
{
    canPercentUnreported = false;
    bool percentInGroup = false;
    {
        QMutexLocker lock(dataMutex);
        percentInGroup = dataBlock->features.get(CanPercentFeature) != 0;
    }
    const CanFirmwareWait wait(canWaitIntervalMs, canWaitMaxWaits);
    const UsbErrors_t r = UsbErrors_t(wait.run(
        [&](float &percent) -> uint16_t {
            UsbErrors_t read = readCanInfo(out, true, IRQ_BREAK_POLLING);
            // Types whose state group lacks the percent still report it when asked.
            if (read == NoError && !percentInGroup)
                read = readCanUpdatePercent(out->can_upd_pct);
            percent = out->can_upd_pct;
            // The terminal has no percent: waiting for one could only run to the cap.
            if (read == RecvWrongResult)
                canPercentUnreported = true;
            return read;
        },
        [&] { emit can_info(*out); }));
    // The upload itself went through; only its writing cannot be followed.
    if (r == RecvWrongResult && canPercentUnreported)
        return NoError;
    return r;
}

UsbErrors_t usb_handler::uploadCanFirmware(TCan_state *last)
{
    // The image is the command's own: a new firmware handed over meanwhile
    // replaces only the stored bytes.
    const QByteArray image = CanproImage::build(canFirmware);
    const UsbErrors_t r = uploadFile("CANPRO", image, kTransferAttempts);
    if (r != NoError)
        return r;
    return waitCanFirmwareWritten(last);
}

void usb_handler::setCanWaitTiming(int intervalMs, int maxWaits)
{
    canWaitIntervalMs = intervalMs;
    canWaitMaxWaits = maxWaits;
}
