// Reading one state group from the terminal in batches that fit its input buffer.
#include "usb_handler.h"

#include "cconfiguratorhandlerport.h"
#include "commandslog.h"
#include "iobjdataexchange.h"
#include "kelmprotocolcommands.h"

#include <QDebug>
#include <QMutexLocker>

namespace {

struct PendingRequest {
    uint16_t id;
    uint32_t uuid;
};

constexpr int StateAnswerWaitMs = 30000;

} // namespace

// Ends the command on a broken link and hands back the given code for the caller to return. The
// port is closed and the disconnect announced only while still connected, so a second call in the
// same command does not repeat them. The status and progress bar are reset either way.
UsbErrors_t usb_handler::linkFailure(UsbErrors_t code)
{
    if (connected) {
        port->close(true);
        emit device_disconnected(true);
    }
    connected = false;
    emit status_message(tr("Устройство отключено"));
    emit bar_percentage(0);
    return code;
}

// Reads the values of the sensors in one state group that still need reading. The ids are picked
// once, then sent in batches whose packets fit the byte budget. Each sent batch has its answers
// read and stored before the next is built. Returns the last answer's code, NoError when nothing
// is sent, or the cancel or link error that ended it.
UsbErrors_t usb_handler::download_state(EStateType state_type, uint8_t irqPermit)
{
    if (clampConfiguratorSettings(confSettings, inBuffSize))
        emit settingsChanged(confSettings);
    // Bytes allowed per batch: the configured count times the wire size of one request. For
    // example, a value of 10 with a wire size of 12 allows 120 bytes.
    const int budget = int(confSettings.value) * StateRequestWireSize;

    StateGroupParams_t group;
    {
        QMutexLocker lock(dataMutex);
        dataObj->getStateGroupParams(group, state_type);
    }

    // Only present, unlocked sensors are asked for. One already received is skipped when readOnce
    // is set, so a read-once value is fetched a single time. Ids the data object does not know are
    // dropped.
    QList<uint16_t> toRequest;
    for (uint16_t id : group.sensIds) {
        QMutexLocker lock(dataMutex);
        bool ok = false;
        SensInfo_t info;
        dataObj->getSensData(id, ok, info);
        if (!ok)
            continue;
        if (info.present && !info.locked && !(info.received && info.readOnce))
            toRequest.append(id);
    }

    const int total = toRequest.size();
    emit status_message(tr("Обновление состояний..."));
    // An empty selection takes no step at all, so its progress stays 0.
    const float step = total > 0 ? 100.0f / float(total) : 0.0f;
    int taken = 0;
    // Returned at the end. RecvWrongResult and wrong-sized answers do not stop the loop, so only
    // the final answer's code survives.
    UsbErrors_t lastAnswer = NoError;

    // One pass per batch. Cancellation is checked only here, never while a sent batch still has
    // answers to read.
    for (;;) {
        const UsbErrors_t cancel = checkCancel(irqPermit);
        if (cancel != NoError) {
            emit bar_percentage(0);
            return cancel;
        }

        QList<PendingRequest> pending;
        // Each batch starts from an empty request list, so the requests of a finished batch are
        // not sent again.
        protocolCommands->clearStateRequests();
        int used = 0;
        int percent = 0;
        bool lastBatch = false;
        QString statusText;
        for (;;) {
            // Percent counts requests taken before this one. With 8 sensors the step is 12.5, so 3
            // taken gives int(37.5) = 37.
            percent = int(float(taken) * step);
            if (toRequest.isEmpty()) {
                lastBatch = true;
                break;
            }
            const int size = protocolCommands->stateRequestPacketSize();
            // A request that does not fit stays in the list for the next batch. If not even one
            // fits the budget, the batch stays empty and the method ends below.
            if (used + size > budget)
                break;
            ++taken;
            const uint16_t id = toRequest.takeFirst();
            const uint32_t uuid = nextRequestId();
            SensInfo_t info;
            bool ok = false;
            {
                QMutexLocker lock(dataMutex);
                dataObj->getSensData(id, ok, info);
            }
            // A sensor gone since selection is skipped, but it was already counted in taken, so
            // progress still moves.
            if (!ok) {
                qCCritical(lcCommands) << "Why getSensInfo is'nt ok?";
                continue;
            }
            statusText = tr("Чтение параметра ") + info.name + QStringLiteral("- ")
                + QString::number(percent) + QStringLiteral("%");
            const uint8_t r = protocolCommands->addStateRequest(id, uuid, port->readTimeout(), false);
            if (r != NoError)
                return linkFailure(UsbErrors_t(r));
            pending.append({id, uuid});
            used += size;
        }

        // An empty batch ends the read with the bar reset and NoError.
        if (pending.isEmpty()) {
            emit bar_percentage(0);
            return NoError;
        }
        // On a send failure the queued requests are dropped before the link is reported lost.
        const uint8_t sent = protocolCommands->sendStateRequests();
        if (sent != NoError) {
            protocolCommands->clearStateRequests();
            return linkFailure(UsbErrors_t(sent));
        }

        // Answers are read in queue order, each matched by its sensor id and request id.
        while (!pending.isEmpty()) {
            const PendingRequest req = pending.takeFirst();
            SensInfo_t info;
            bool ok = false;
            {
                QMutexLocker lock(dataMutex);
                dataObj->getSensData(req.id, ok, info);
            }
            if (!ok) {
                qCCritical(lcCommands) << "Error in usb_handler::download_state(EStateType state_type, bool irqPermit)";
                continue;
            }
            QByteArray value;
            const uint8_t r = protocolCommands->readStateAnswer(req.id, req.uuid, value, StateAnswerWaitMs);
            lastAnswer = UsbErrors_t(r);
            // A value is stored only when its length equals the sensor's declared size. Its
            // received flag is then set, so a read-once sensor is skipped on later calls.
            if (r == NoError && value.size() == int(info.size)) {
                bool stored = false;
                {
                    QMutexLocker lock(dataMutex);
                    dataObj->setSensData(req.id, ok, value);
                    SensInfo_t again;
                    bool found = false;
                    dataObj->getSensData(req.id, found, again);
                    if (!found) {
                        qCCritical(lcCommands) << "Error in dataObj->getSensData";
                    } else {
                        again.received = 1;
                        bool flagsOk = false;
                        dataObj->setSensStateFlags(req.id, flagsOk, again);
                        if (!flagsOk)
                            qCCritical(lcCommands) << "Error in dataObj->setSensStateFlags";
                    }
                    stored = true;
                }
                // The group is announced after each stored value only when the port's
                // connectionKind is 2.
                if (stored && port->portParams().connectionKind == 2)
                    emit oneParamStateUpdated(state_type);
            } else if (r == NoError) {
                qCCritical(lcCommands) << QStringLiteral("Wrong parametr Data Size while read state id = %1. "
                                              "Expected size = %2received size from ZK = %3")
                                   .arg(req.id)
                                   .arg(info.size)
                                   .arg(value.size());
            } else if (r == RecvWrongResult) {
                // This code only logs at debug level and the batch goes on.
                qCDebug(lcCommands) << QStringLiteral("UsbErrors_t::RecvWrongResult. It is may be sensor absends id = %1")
                                .arg(req.id);
            } else {
                // The rest of the batch will never be read.
                protocolCommands->clearStateRequests();
                return linkFailure(UsbErrors_t(r));
            }
        }
        // Progress and status move once per batch, using the percent and name of the last request
        // queued.
        emit bar_percentage(percent);
        emit status_message(statusText);
        if (lastBatch)
            break;
    }
    emit bar_percentage(0);
    return lastAnswer;
}
