// Reading the CAN processor's boot information and update progress.
#include "usb_handler.h"

#include "cconfiguratorhandlerport.h"
#include "commandslog.h"
#include "csystem.h"
#include "kelmprotocolcommands.h"

#include <QDebug>
#include <QMutexLocker>
#include <cstring>

namespace {

constexpr int CanProcessorFeature = 9;
// Device types whose CAN processor is not read: "KELM ZK-25K" and "KELM RE-32R IRO".
constexpr uint8_t NoCanInfoDevTypes[] = {57, 59};
// Byte 22 of the boot information is 0 when the terminal reported none.
constexpr int BootInfoPresenceByte = 22;
constexpr uint16_t CanUpdatePercentId = 2999;

} // namespace

UsbErrors_t usb_handler::readCanInfo(TCan_state *out, bool acceptEmpty, CmdIrqPermitLevel_t level)
{
    {
        QMutexLocker lock(dataMutex);
        std::memset(&dataBlock->state.can.can_boot_inf, 0, sizeof(TCan_boot_inf));
    }
    const UsbErrors_t r = download_state(StateCanBootInfo, level);
    if (r != NoError)
        return r;
    QMutexLocker lock(dataMutex);
    if (dataBlock->state.can.can_boot_inf.data[BootInfoPresenceByte] == 0 && !acceptEmpty)
        return CanInfoError;
    std::memcpy(out, &dataBlock->state.can, sizeof(TCan_state));
    return NoError;
}

UsbErrors_t usb_handler::readCanUpdatePercent(float &percent)
{
    protocolCommands->clearStateRequests();
    const uint32_t uuid = nextRequestId();
    const uint8_t sent = protocolCommands->addStateRequest(CanUpdatePercentId, uuid, port->readTimeout(), true);
    if (sent != NoError)
        return linkFailure(UsbErrors_t(sent));
    QByteArray value;
    const uint8_t r = protocolCommands->readStateAnswer(CanUpdatePercentId, uuid, value, port->readTimeout());
    if (r == RecvWrongResult)
        return RecvWrongResult;
    if (r != NoError)
        return linkFailure(UsbErrors_t(r));
    if (value.size() != int(sizeof percent))
        return RecvWrongDataSize;
    std::memcpy(&percent, value.constData(), sizeof percent);
    return NoError;
}

void usb_handler::downloadCanInfoCmd()
{
    {
        QMutexLocker lock(dataMutex);
        if (dataBlock->features.get(CanProcessorFeature) == 0)
            return;
        for (uint8_t type : NoCanInfoDevTypes)
            if (dataBlock->dev_type == type)
                return;
    }
    if (!connected) {
        emit cmdDisconDenied();
        return;
    }
    TCan_state state;
    std::memset(&state, 0, sizeof(state));
    // As in a transfer, a lost link is told once the read's result is known.
    bool lost = false;
    const UsbErrors_t r = holdingLoss([this, &state] { return readCanInfo(&state, false, IRQ_BREAK_POLLING); }, lost);
    // Broken off by the lost link: its own failure would only stack a second
    // box on the lost link's.
    if (lost && r != NoError) {
        reportLoss();
        return;
    }
    if (r == NoError) {
        emit status_message(tr("Загружена информация о CAN процессоре"));
        emit can_info(state);
        if (lost)
            reportLoss();
        return;
    }
    if (r == RecvWrongResult) {
        emit status_message(tr("Ошибка загрузки информации о CAN процессоре"));
        return;
    }
    qCDebug(lcCommands) << "Can processor information read Error";
    emit status_message(errorText(r));
    emit can_upd_fail();
    if (r != CanInfoError)
        emit importantMessage(errorText(r), QMessageBox::Critical);
}
