/*
 * Takes requests from the window, turns each into a queued command with sendCmd, and runs queued
 * commands when the scheduler starts them. sendCmd first passes a break level to the scheduler,
 * then enqueues the new command. The scheduler calls onHandlingCmd directly, which dispatches
 * through handlingCmd and then emits endExecutingCmd back to it. An interrupt for the running
 * command only sets breakFlag and breakLevel, which long operations poll through checkCancel.
 * Refused and removed commands become window signals, so controls locked for them are released.
 */
#include "usb_handler.h"

#include "commandslog.h"
#include "eventwait.h"
#include "factorypin.h"
#include "usbhandlerscheduler.h"

#include "cconfiguratorhandlerport.h"
#include "kelmprotocolcommands.h"

#include <QDebug>
#include <QEventLoop>
#include <QRandomGenerator>

namespace {

// Registers each custom type carried by signal arguments so Qt can copy it through queued
// connections between threads; registering an already registered type again is allowed, so
// building more than one handler is fine.
void registerMetaTypes()
{
    qRegisterMetaType<DevCommandsId_t>("DevCommandsId_t");
    qRegisterMetaType<CmdIrqPermitLevel_t>("CmdIrqPermitLevel_t");
    qRegisterMetaType<TransfData_t>("TransfData_t");
    qRegisterMetaType<ConfiguratorSettings_t>("ConfiguratorSettings_t");
    qRegisterMetaType<EStateType>("EStateType");
    qRegisterMetaType<TCan_state>("TCan_state");
    qRegisterMetaType<TCan_boot_inf>("TCan_boot_inf");
    qRegisterMetaType<PortParameters_t>("PortParameters_t");
    qRegisterMetaType<QList<TDeviceToConfigInfo>>("QList<TDeviceToConfigInfo>");
    qRegisterMetaType<KelmPacket_t>("KelmPacket_t");
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    qRegisterMetaType<uint8_t>("uint8_t");
}

} // namespace

// Builds the scheduler before anything can queue a command, wires its signals, and creates the
// port and protocol layer last; the data block, exchange object and mutex are only stored.
usb_handler::usb_handler(CSystem *dataBlock, IObjDataExchange *dataObj, QMutex *dataMutex,
                         QObject *parent)
    : QObject(parent), dataBlock(dataBlock), dataObj(dataObj), dataMutex(dataMutex)
{
    registerMetaTypes();
    // The request counter starts at a random value; nextRequestId pre-increments, so the first id
    // sent is this value plus one, and later ids wrap around as unsigned 32-bit numbers.
    requestId = QRandomGenerator::global()->generate();

    queue = new UsbHandlerScheduler(this);
    // Direct connections run these slots synchronously in whichever thread emits the signal, so a
    // command's handler runs inside the scheduler's own call, and endExecutingCmd reaches the
    // scheduler before its emit returns.
    connect(queue, &UsbHandlerScheduler::startCmd, this, &usb_handler::onHandlingCmd,
            Qt::DirectConnection);
    connect(queue, &UsbHandlerScheduler::irqForCurCmd, this, &usb_handler::onIrqForCurCmd,
            Qt::DirectConnection);
    connect(queue, &UsbHandlerScheduler::allCmdReseted, this, &usb_handler::allCmdReseted,
            Qt::DirectConnection);
    connect(this, &usb_handler::endExecutingCmd, queue, &UsbHandlerScheduler::onEndExecutingCmd,
            Qt::DirectConnection);
    connect(queue, &UsbHandlerScheduler::ignoreCmd, this, &usb_handler::onIgnoreCmd,
            Qt::DirectConnection);
    connect(queue, &UsbHandlerScheduler::cmdBroken, this, &usb_handler::onCmdBroken,
            Qt::DirectConnection);
    // Breaks everything in the new scheduler and spins the event loop until it reports no command
    // executing; at this point the port does not exist yet.
    breakAllAndWait();

    // Sets the language before the first error-text fill; set_current_language changes it later
    // without refilling, while retranslate refills.
    language = 1;
    fillErrorTexts();
    // The factory pin stays in use until on_device_pin supplies another.
    pin = factoryDefaultPin();

    port = new CConfiguratorHandlerPort(this);
    // Device loss uses the default connection type, while unexpected packets are handled directly
    // in the thread where the port emits them.
    connect(port, &CConfiguratorHandlerPort::device_lost, this, &usb_handler::on_device_lost);
    connect(port, &CConfiguratorHandlerPort::packetReceived, this,
            &usb_handler::onUnexpectedPacketReceived, Qt::DirectConnection);
    // A child, unlike a parentless batcher, moves to the worker thread with the handler.
    protocolCommands = new KelmProtocolCommands(port, this);
}

// Defaulted: the scheduler, port and protocol object are QObject children and are deleted with the
// handler; the three pointers passed to the constructor are not.
usb_handler::~usb_handler() = default;

// ---------------------------------------------------------------- entry

void usb_handler::sendCmd(DevCommandsId_t cmd, TransfData_t data, CmdIrqPermitLevel_t level,
                          bool ignoreNextCmds)
{
    // A new command first asks the scheduler to break: IRQ_BREAK_POLLING requests pass
    // IRQ_NO_BREAK, IRQ_BREAK_ALL requests pass IRQ_BREAK_POLLING, and IRQ_NO_BREAK requests make
    // no break call at all.
    if (level == IRQ_BREAK_POLLING)
        queue->breakAllCommands(IRQ_NO_BREAK);
    else if (level == IRQ_BREAK_ALL)
        queue->breakAllCommands(IRQ_BREAK_POLLING);
    // Enqueued after the break call, so only commands already present are offered to that break.
    queue->onGetCmd(cmd, data, level, ignoreNextCmds);
}

// Wraps one argument byte as the payload and always sets ignoreNextCmds; for example,
// on_set_digital_output_3 queues a one-byte payload holding 3.
void usb_handler::sendCmdWithByte(DevCommandsId_t cmd, int8_t byte, CmdIrqPermitLevel_t level)
{
    sendCmd(cmd, TransfData_t(1, char(byte)), level, true);
}

// Port parameters are updated now, before CMD_CONNECT is queued, so they are in place whenever the
// command runs.
void usb_handler::start_connection(PortParameters_t _dev)
{
    port->updateServerParameters(_dev);
    sendCmd(CMD_CONNECT, TransfData_t(), IRQ_BREAK_ALL, true);
}

// The file name is not part of the queued payload; it waits in firmwareFileName until the command
// runs.
void usb_handler::update_firmware(QString selected_filename)
{
    firmwareFileName = selected_filename;
    sendCmd(CMD_UPDATE_FIRMWARE, TransfData_t(), IRQ_BREAK_POLLING, true);
}

// The file content likewise travels in canFirmware rather than in the command payload.
void usb_handler::upload_can_fw_to_device(QByteArray filedata)
{
    canFirmware.clear();
    canFirmware = filedata;
    sendCmd(CMD_UPLOAD_CAN_FW, TransfData_t(), IRQ_BREAK_POLLING, true);
}

// The only request queued at IRQ_NO_BREAK and without ignoreNextCmds, so it makes no break call
// and does not block later requests; when any other request calls breakAllCommands(IRQ_NO_BREAK),
// this is the level it names.
void usb_handler::onUpdateStateRequest()
{
    sendCmd(CMD_UPDATE_STATE, TransfData_t(), IRQ_NO_BREAK, false);
}

void usb_handler::on_get_imei_command()
{
    sendCmd(CMD_GET_IMEI, TransfData_t(), IRQ_BREAK_POLLING, true);
}

// Like CMD_CONNECT it is queued with IRQ_BREAK_ALL; running operations also see it through
// checkCancel's test for a queued disconnect.
void usb_handler::stop_connection()
{
    sendCmd(CMD_DISCONNECT, TransfData_t(), IRQ_BREAK_ALL, true);
}

void usb_handler::on_start_add_keys()
{
    sendCmd(CMD_START_ADD_KEYS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_stop_add_keys()
{
    sendCmd(CMD_STOP_ADD_KEYS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_start_add_temp()
{
    sendCmd(CMD_START_ADD_TEMP, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_stop_add_temp()
{
    sendCmd(CMD_STOP_ADD_TEMP, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_download_settings()
{
    sendCmd(CMD_DOWNLOAD_SETTINGS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_upload_settings()
{
    sendCmd(CMD_UPLOAD_SETTINGS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_download_log()
{
    sendCmd(CMD_DOWNLOAD_LOG, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_odo()
{
    sendCmd(CMD_RESET_ODO, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_tripcounter()
{
    sendCmd(CMD_RESET_TRIPCOUNTER, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_traffic1()
{
    sendCmd(CMD_RESET_TRAFFIC1, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_traffic2()
{
    sendCmd(CMD_RESET_TRAFFIC2, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_traffic3()
{
    sendCmd(CMD_RESET_TRAFFIC3, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_traffic4()
{
    sendCmd(CMD_RESET_TRAFFIC4, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_motohours()
{
    sendCmd(CMD_RESET_MOTOHOURS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::download_can_info()
{
    sendCmd(CMD_DOWNLOAD_CAN_INFO, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_device()
{
    sendCmd(CMD_RESET_DEVICE, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_tofactory()
{
    sendCmd(CMD_TO_FACTORY, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_clean_bb()
{
    sendCmd(CMD_CLEAN_BB, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_take_photo()
{
    sendCmd(CMD_TAKE_PHOTO, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_blinker_flash()
{
    sendCmd(CMD_BLINKER_FLASH, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_open_doors()
{
    sendCmd(CMD_OPEN_DOORS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_close_doors()
{
    sendCmd(CMD_CLOSE_DOORS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_open_driverdoor()
{
    sendCmd(CMD_OPEN_DRIVER_DOOR, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_HORN()
{
    sendCmd(CMD_HORN, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_TRUNK()
{
    sendCmd(CMD_TRUNK, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_STOP_ENGINE()
{
    sendCmd(CMD_STOP_ENGINE, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_START_ENGINE()
{
    sendCmd(CMD_START_ENGINE, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_START_WEBASTO()
{
    sendCmd(CMD_START_WEBASTO, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_STOP_WEBASTO()
{
    sendCmd(CMD_STOP_WEBASTO, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_EMULATE_DRIVER_DOOR()
{
    sendCmd(CMD_EMULATE_DRIVER_DOOR, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_HORN_AND_BLINK()
{
    sendCmd(CMD_HORN_AND_BLINK, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_reset_lorasens_alarms()
{
    sendCmd(CMD_RESET_LORASENS_ALARMS, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::on_StartDiag()
{
    sendCmd(CMD_START_DIAG, TransfData_t(), IRQ_BREAK_POLLING, true);
}

// The bool argument is ignored; each of the four relay requests carries an empty payload.
void usb_handler::onSetInternalReleyCommand(bool)
{
    sendCmd(CMD_SET_INTERNAL_RELAY, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::onResetInternalReleyCommand(bool)
{
    sendCmd(CMD_RESET_INTERNAL_RELAY, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::onAddInternalReleyCommand(bool)
{
    sendCmd(CMD_ADD_INTERNAL_RELAY, TransfData_t(), IRQ_BREAK_POLLING, true);
}

void usb_handler::onRemoveInternalReleyCommand(bool)
{
    sendCmd(CMD_REMOVE_INTERNAL_RELAY, TransfData_t(), IRQ_BREAK_POLLING, true);
}

// Only the low 8 bits of n are sent: n = 258 becomes 2, and n = 200 becomes the byte 0xC8.
void usb_handler::onAddInternalRadioMarkCommand(int n)
{
    sendCmdWithByte(CMD_ADD_INTERNAL_RADIO_MARK, int8_t(n & 0xFF), IRQ_BREAK_POLLING);
}

void usb_handler::onRemoveInternalRadioMarkCommand(int n)
{
    sendCmdWithByte(CMD_REMOVE_INTERNAL_RADIO_MARK, int8_t(n & 0xFF), IRQ_BREAK_POLLING);
}

// The window-closing slots differ only in their argument byte; slots with the same byte, such as
// the 1S and 3S ones with 21, queue identical commands.
void usb_handler::on_WINDOWS_CLOSING_1S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 21, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_3S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 21, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_5S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 22, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_7S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 22, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_9S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 23, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_11S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 23, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_13S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 24, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_15S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 24, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_17S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 25, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_19S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 25, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_21S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 26, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_23S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 26, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_25S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 27, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_27S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 27, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_CLOSING_29S()
{
    sendCmdWithByte(CMD_WINDOWS_CLOSING, 27, IRQ_BREAK_POLLING);
}

// The opening slots follow the same rule: 1S and 3S both send 28, and the 25S, 27S and 29S slots
// all send 34.
void usb_handler::on_WINDOWS_OPENING_1S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 28, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_3S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 28, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_5S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 29, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_7S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 29, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_9S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 30, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_11S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 30, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_13S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 31, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_15S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 31, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_17S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 32, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_19S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 32, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_21S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 33, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_23S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 33, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_25S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 34, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_27S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 34, IRQ_BREAK_POLLING);
}

void usb_handler::on_WINDOWS_OPENING_29S()
{
    sendCmdWithByte(CMD_WINDOWS_OPENING, 34, IRQ_BREAK_POLLING);
}

// The argument byte is the output number: 1 to 12 here, and 1 to 15 for the external outputs
// further down.
void usb_handler::on_set_digital_output_1()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 1, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_2()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 2, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_3()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 3, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_4()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 4, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_5()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 5, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_6()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 6, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_7()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 7, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_8()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 8, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_9()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 9, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_10()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 10, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_11()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 11, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_digital_output_12()
{
    sendCmdWithByte(CMD_SET_DIGITAL_OUTPUT, 12, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_1()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 1, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_2()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 2, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_3()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 3, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_4()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 4, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_5()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 5, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_6()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 6, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_7()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 7, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_8()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 8, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_9()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 9, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_10()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 10, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_11()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 11, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_digital_output_12()
{
    sendCmdWithByte(CMD_RESET_DIGITAL_OUTPUT, 12, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_1()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 1, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_2()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 2, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_3()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 3, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_4()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 4, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_5()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 5, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_6()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 6, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_7()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 7, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_8()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 8, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_9()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 9, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_10()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 10, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_11()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 11, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_12()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 12, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_13()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 13, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_14()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 14, IRQ_BREAK_POLLING);
}

void usb_handler::on_set_ext_digital_output_15()
{
    sendCmdWithByte(CMD_SET_EXT_DIGITAL_OUTPUT, 15, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_1()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 1, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_2()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 2, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_3()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 3, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_4()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 4, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_5()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 5, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_6()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 6, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_7()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 7, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_8()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 8, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_9()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 9, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_10()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 10, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_11()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 11, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_12()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 12, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_13()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 13, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_14()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 14, IRQ_BREAK_POLLING);
}

void usb_handler::on_reset_ext_digital_output_15()
{
    sendCmdWithByte(CMD_RESET_EXT_DIGITAL_OUTPUT, 15, IRQ_BREAK_POLLING);
}

// Passes an interrupt from the window straight to the scheduler; the running command sees it only
// through onIrqForCurCmd, and only when it next calls checkCancel.
void usb_handler::on_irq(CmdIrqPermitLevel_t irqPermitLevel)
{
    queue->breakAllCommands(irqPermitLevel);
}

// Remembered so that a refused state update can report the tab it was refused for.
void usb_handler::on_current_state_tab_changed(EStateType state)
{
    shownStateTab = state;
}

// Stored only; the error texts are rebuilt by retranslate, not here.
void usb_handler::set_current_language(uint8_t lang)
{
    language = lang;
}

void usb_handler::onConfSettingsChanged(ConfiguratorSettings_t settings)
{
    confSettings = settings;
}

void usb_handler::on_device_pin(QString pin)
{
    this->pin = pin;
}

// The language argument is unused; the texts are rebuilt from usbErrorTexts.
void usb_handler::retranslate(uint8_t)
{
    fillErrorTexts();
}

// ---------------------------------------------------------------- frame

void usb_handler::onHandlingCmd(DevCommandsId_t cmd, TransfData_t data,
                                CmdIrqPermitLevel_t irqPermitLevel)
{
    // Runs the command to completion on the calling thread before anything below happens.
    handlingCmd(cmd, data, irqPermitLevel);
    // Cleared after the command so an interrupt aimed at it cannot cancel the next one; it comes
    // before the emit because the scheduler's onEndExecutingCmd runs inside that emit through the
    // direct connection, where the scheduler may move on.
    breakFlag = false;
    emit endExecutingCmd();
}

void usb_handler::onIrqForCurCmd(CmdIrqPermitLevel_t irqPermitLevel)
{
    // Only records the interrupt; nothing stops until the running command calls checkCancel with a
    // minimum level at or below breakLevel.
    breakFlag = true;
    breakLevel = irqPermitLevel;
}

void usb_handler::onIgnoreCmd(DevCommandsId_t cmdCode)
{
    // A refused state update reports the tab it was meant for; every other refused command reports
    // its own code.
    if (cmdCode == CMD_UPDATE_STATE)
        emit updStateCmdDenied(shownStateTab);
    else
        emit cmdBusyDenied(cmdCode);
}

void usb_handler::onCmdBroken(DevCommandsId_t cmd)
{
    // A removed state update reports EStateType(0) instead of the shown tab, unlike a refusal in
    // onIgnoreCmd.
    if (cmd == CMD_UPDATE_STATE) {
        emit updStateCmdDenied(EStateType(0));
        return;
    }
    // The window locked its controls for the removed command; without this
    // its unlock would never come.
    switch (cmd) {
    case CMD_CONNECT:
    case CMD_UPDATE_FIRMWARE:
    case CMD_DOWNLOAD_SETTINGS:
    case CMD_UPLOAD_SETTINGS:
    case CMD_DOWNLOAD_LOG:
    case CMD_UPLOAD_CAN_FW:
    case CMD_START_DIAG:
        emit unlockGui();
        break;
    // These three emit nothing when removed.
    case CMD_GET_IMEI:
    case CMD_DISCONNECT:
    case CMD_DOWNLOAD_CAN_INFO:
        break;
    default:
        // Any other code below DevCommandsCount releases a control button; codes at or above it
        // are dropped silently.
        if (cmd < DevCommandsCount)
            emit releaseCntrButton();
        break;
    }
}

void usb_handler::breakAllAndWait()
{
    // Breaks with IRQ_BREAK_ALL, then returns only once the scheduler reports that no command is
    // executing, spinning the event loop until it does.
    queue->breakAllCommands(IRQ_BREAK_ALL);
    EventWait::processEventsUntil([this] { return !queue->isExecutingCmd(); });
}

UsbErrors_t usb_handler::checkCancel(uint8_t minimumLevel)
{
    // A local event loop delivers the events pending for this thread, so signals queued to the
    // handler meanwhile are applied before the flags are read.
    QEventLoop loop;
    loop.processEvents();
    // Checks run in a fixed order: an interrupt at or above minimumLevel comes first, then a
    // queued disconnect, then the link state; a break below minimumLevel is ignored here.
    if (breakFlag && breakLevel >= minimumLevel) {
        qCWarning(lcCommands) << "Cancelled";
        return OperationCanceled;
    }
    if (queue->isCmdQueued(CMD_DISCONNECT)) {
        qCCritical(lcCommands) << "Downloading cancelled by disconnection command";
        return CanceledByDisconnection;
    }
    // NoError only while connected; a command running with the link down gets ConnectionError even
    // without any interrupt.
    return connected ? NoError : ConnectionError;
}

void usb_handler::fillErrorTexts()
{
    // Rebuilt from scratch, so a retranslate keeps no text from the previous fill.
    errorTexts.clear();
    const QMap<uint16_t, QString> texts = usbErrorTexts();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        errorTexts.insert(it.key(), it.value());
    // Each code from NoError to UnknownCommandResult that lacks a text is logged on its own, and
    // errorText later returns an empty string for it.
    for (uint16_t code = NoError; code <= UnknownCommandResult; ++code) {
        if (!errorTexts.contains(code))
            qCCritical(lcCommands) << QStringLiteral(
                               "Not All of the error codes have their describes, in certain error code %1")
                               .arg(code);
    }
}

QString usb_handler::errorText(UsbErrors_t code) const
{
    // QHash::value yields an empty QString for any code without a text.
    return errorTexts.value(uint16_t(code));
}

void usb_handler::handlingCmd(DevCommandsId_t cmd, TransfData_t data, CmdIrqPermitLevel_t irqPermitLevel)
{
    // Codes not listed here do nothing, yet onHandlingCmd still ends the command normally.
    switch (cmd) {
    // Only the state update receives the permit level it was queued with.
    case CMD_UPDATE_STATE:
        updateStateCmd(irqPermitLevel);
        break;
    case CMD_GET_IMEI:
        getImeiCmd();
        break;
    case CMD_CONNECT:
        connectCmd();
        break;
    case CMD_DISCONNECT:
        disconnectCmd();
        break;
    case CMD_START_ADD_KEYS:
    case CMD_START_ADD_TEMP:
    case CMD_RESET_ODO:
    case CMD_RESET_TRIPCOUNTER:
    case CMD_RESET_MOTOHOURS:
    case CMD_SET_DIGITAL_OUTPUT:
    case CMD_RESET_DIGITAL_OUTPUT:
    case CMD_SET_INTERNAL_RELAY:
    case CMD_RESET_INTERNAL_RELAY:
    case CMD_SET_EXT_DIGITAL_OUTPUT:
    case CMD_RESET_EXT_DIGITAL_OUTPUT:
        // Handled as parameter writes; the payload is empty for most of them and holds the output
        // number for the digital-output codes.
        parameterCmd(cmd, data);
        break;
    case CMD_RESET_TRAFFIC1:
    case CMD_RESET_TRAFFIC2:
    case CMD_RESET_TRAFFIC3:
    case CMD_RESET_TRAFFIC4:
        // Relies on the four traffic codes being consecutive: CMD_RESET_TRAFFIC3 gives (TRAFFIC3 -
        // TRAFFIC1) + 1 = 2 + 1 = 3.
        resetTrafficCmd(cmd - CMD_RESET_TRAFFIC1 + 1);
        break;
    case CMD_STOP_ADD_KEYS:
    case CMD_STOP_ADD_TEMP:
        // Both stop codes share one routine, which tells them apart by cmd.
        stopLearningCmd(cmd);
        break;
    case CMD_UPDATE_FIRMWARE:
    case CMD_DOWNLOAD_SETTINGS:
    case CMD_UPLOAD_SETTINGS:
    case CMD_DOWNLOAD_LOG:
        // The four file transfers share transferCmd, which tells them apart by cmd.
        transferCmd(cmd);
        break;
    case CMD_UPLOAD_CAN_FW:
        uploadCanFwCmd();
        break;
    case CMD_DOWNLOAD_CAN_INFO:
        downloadCanInfoCmd();
        break;
    case CMD_RESET_DEVICE:
    case CMD_TO_FACTORY:
    case CMD_CLEAN_BB:
    case CMD_TAKE_PHOTO:
    case CMD_BLINKER_FLASH:
    case CMD_OPEN_DOORS:
    case CMD_CLOSE_DOORS:
    case CMD_OPEN_DRIVER_DOOR:
    case CMD_HORN:
    case CMD_TRUNK:
    case CMD_STOP_ENGINE:
    case CMD_START_ENGINE:
    case CMD_START_WEBASTO:
    case CMD_STOP_WEBASTO:
    case CMD_EMULATE_DRIVER_DOOR:
    case CMD_HORN_AND_BLINK:
    case CMD_WINDOWS_CLOSING:
    case CMD_WINDOWS_OPENING:
    case CMD_RESET_LORASENS_ALARMS:
    case CMD_ADD_INTERNAL_RELAY:
    case CMD_REMOVE_INTERNAL_RELAY:
    case CMD_ADD_INTERNAL_RADIO_MARK:
    case CMD_REMOVE_INTERNAL_RADIO_MARK:
    case CMD_START_DIAG:
        // The payload carries the argument byte for the window and radio-mark codes and is empty
        // for the rest.
        deviceCmd(cmd, data);
        break;
    }
}
