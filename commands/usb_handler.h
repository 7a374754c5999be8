// The command handler: runs the device command set on the worker thread, one
// command at a time from its queue, and reports every outcome by signals.
#pragma once

#include "cmdirqpermitlevel_t.h"
#include "configuratorsettings_t.h"
#include "devcommandsid_t.h"
#include "transfdata_t.h"

#include "estatetype.h"
#include "kelmpacket.h"
#include "portparameters.h"
#include "tcanstate.h"
#include "tdevicetoconfiginfo.h"
#include "usberrors.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class CConfiguratorHandlerPort;
struct CSystem;
class IObjDataExchange;
class KelmProtocolCommands;
class QMutex;
class UsbHandlerScheduler;

// Owns the scheduler, the port and the protocol object as QObject children; public request slots
// only queue commands, while the private slots are driven directly by the scheduler and the port.
class usb_handler : public QObject {
    Q_OBJECT
public:
    // The data block, exchange object and mutex are stored as given and are not deleted by the
    // handler.
    usb_handler(CSystem *dataBlock, IObjDataExchange *dataObj, QMutex *dataMutex,
                QObject *parent = nullptr);
    ~usb_handler() override;

    // Lets tests reach the link below the handler (short time-outs, the
    // simulated terminal) without another door into the handler.
    CConfiguratorHandlerPort *handlerPort() const { return port; }
    // Returns the scheduler created in the constructor; it lives as long as the handler does.
    UsbHandlerScheduler *scheduler() const { return queue; }
    // The language of the handler's texts (read on the handler's thread).
    uint8_t currentLanguage() const { return language; }

    // Returns an empty string for a code that fillErrorTexts found no text for.
    QString errorText(UsbErrors_t code) const;
    // Returns, in this order of precedence: OperationCanceled for an interrupt at or above
    // minimumLevel, CanceledByDisconnection when a disconnect is queued, ConnectionError when not
    // connected, otherwise NoError.
    UsbErrors_t checkCancel(uint8_t minimumLevel);
    UsbErrors_t download_state(EStateType state_type, uint8_t irqPermit);
    UsbErrors_t uploadFile(const QByteArray &name, const QByteArray &data, uint8_t attempts);
    UsbErrors_t downloadFile(const QByteArray &name, QByteArray &out);
    // The wait after a CAN firmware upload: interval and cap (tests shorten them).
    void setCanWaitTiming(int intervalMs, int maxWaits);

    int authorize(const QString &pin);
    int authorizeDevice();

    UsbErrors_t readParameter(uint16_t id, uint16_t index, uint32_t uuid);
    UsbErrors_t sendParameter(uint16_t id, uint16_t index, uint32_t uuid, QString &answerText);
    UsbErrors_t sendDeviceCommand(uint8_t code, uint32_t uuid, const char *args, uint8_t count,
                                  QString &answerText);
    UsbErrors_t setParameterCmd(uint16_t id, uint16_t index, uint32_t uuid);
    UsbErrors_t deviceCommandCmd(uint8_t code, QByteArray args);

    // Reflects the connected flag that checkCancel also tests.
    bool isConnected() const { return connected; }
    // Defaults to 512 bytes until set otherwise.
    uint16_t inputBufferSize() const { return inBuffSize; }

public slots:
    // Every request slot from here to on_StartDiag only queues a command through sendCmd and
    // returns; the device work happens later, when the scheduler starts that command.
    void onUpdateStateRequest();
    void on_get_imei_command();
    void start_connection(PortParameters_t _dev);
    void stop_connection();
    void on_start_add_keys();
    void on_stop_add_keys();
    void on_start_add_temp();
    void on_stop_add_temp();
    // The name is stored for the queued command and is not checked here.
    void update_firmware(QString selected_filename);
    void on_download_settings();
    void on_upload_settings();
    void on_download_log();
    void on_reset_odo();
    void on_reset_tripcounter();
    void on_reset_traffic1();
    void on_reset_traffic2();
    void on_reset_traffic3();
    void on_reset_traffic4();
    void on_reset_motohours();
    // The bytes are kept in canFirmware until the queued command runs.
    void upload_can_fw_to_device(QByteArray filedata);
    void download_can_info();
    void on_reset_device();
    void on_tofactory();
    void on_clean_bb();
    void on_take_photo();
    void on_blinker_flash();
    void on_open_doors();
    void on_close_doors();
    void on_open_driverdoor();
    void on_HORN();
    void on_TRUNK();
    void on_STOP_ENGINE();
    void on_START_ENGINE();
    void on_START_WEBASTO();
    void on_STOP_WEBASTO();
    void on_EMULATE_DRIVER_DOOR();
    void on_HORN_AND_BLINK();
    // Each duration slot sends CMD_WINDOWS_CLOSING with a fixed argument byte, and neighbouring
    // durations can share a byte.
    void on_WINDOWS_CLOSING_1S();
    void on_WINDOWS_CLOSING_3S();
    void on_WINDOWS_CLOSING_5S();
    void on_WINDOWS_CLOSING_7S();
    void on_WINDOWS_CLOSING_9S();
    void on_WINDOWS_CLOSING_11S();
    void on_WINDOWS_CLOSING_13S();
    void on_WINDOWS_CLOSING_15S();
    void on_WINDOWS_CLOSING_17S();
    void on_WINDOWS_CLOSING_19S();
    void on_WINDOWS_CLOSING_21S();
    void on_WINDOWS_CLOSING_23S();
    void on_WINDOWS_CLOSING_25S();
    void on_WINDOWS_CLOSING_27S();
    void on_WINDOWS_CLOSING_29S();
    // Opening counterparts of the closing slots; they send CMD_WINDOWS_OPENING.
    void on_WINDOWS_OPENING_1S();
    void on_WINDOWS_OPENING_3S();
    void on_WINDOWS_OPENING_5S();
    void on_WINDOWS_OPENING_7S();
    void on_WINDOWS_OPENING_9S();
    void on_WINDOWS_OPENING_11S();
    void on_WINDOWS_OPENING_13S();
    void on_WINDOWS_OPENING_15S();
    void on_WINDOWS_OPENING_17S();
    void on_WINDOWS_OPENING_19S();
    void on_WINDOWS_OPENING_21S();
    void on_WINDOWS_OPENING_23S();
    void on_WINDOWS_OPENING_25S();
    void on_WINDOWS_OPENING_27S();
    void on_WINDOWS_OPENING_29S();
    void on_reset_lorasens_alarms();
    // Set and reset of outputs 1 to 12 each pass the output number as the single payload byte.
    void on_set_digital_output_1();
    void on_set_digital_output_2();
    void on_set_digital_output_3();
    void on_set_digital_output_4();
    void on_set_digital_output_5();
    void on_set_digital_output_6();
    void on_set_digital_output_7();
    void on_set_digital_output_8();
    void on_set_digital_output_9();
    void on_set_digital_output_10();
    void on_set_digital_output_11();
    void on_set_digital_output_12();
    void on_reset_digital_output_1();
    void on_reset_digital_output_2();
    void on_reset_digital_output_3();
    void on_reset_digital_output_4();
    void on_reset_digital_output_5();
    void on_reset_digital_output_6();
    void on_reset_digital_output_7();
    void on_reset_digital_output_8();
    void on_reset_digital_output_9();
    void on_reset_digital_output_10();
    void on_reset_digital_output_11();
    void on_reset_digital_output_12();
    // The bool argument of these four slots is unused.
    void onSetInternalReleyCommand(bool);
    void onResetInternalReleyCommand(bool);
    void onAddInternalReleyCommand(bool);
    void onRemoveInternalReleyCommand(bool);
    // Sends only the low byte of n.
    void onAddInternalRadioMarkCommand(int n);
    void onRemoveInternalRadioMarkCommand(int n);
    // External outputs 1 to 15 follow the same payload rule.
    void on_set_ext_digital_output_1();
    void on_set_ext_digital_output_2();
    void on_set_ext_digital_output_3();
    void on_set_ext_digital_output_4();
    void on_set_ext_digital_output_5();
    void on_set_ext_digital_output_6();
    void on_set_ext_digital_output_7();
    void on_set_ext_digital_output_8();
    void on_set_ext_digital_output_9();
    void on_set_ext_digital_output_10();
    void on_set_ext_digital_output_11();
    void on_set_ext_digital_output_12();
    void on_set_ext_digital_output_13();
    void on_set_ext_digital_output_14();
    void on_set_ext_digital_output_15();
    void on_reset_ext_digital_output_1();
    void on_reset_ext_digital_output_2();
    void on_reset_ext_digital_output_3();
    void on_reset_ext_digital_output_4();
    void on_reset_ext_digital_output_5();
    void on_reset_ext_digital_output_6();
    void on_reset_ext_digital_output_7();
    void on_reset_ext_digital_output_8();
    void on_reset_ext_digital_output_9();
    void on_reset_ext_digital_output_10();
    void on_reset_ext_digital_output_11();
    void on_reset_ext_digital_output_12();
    void on_reset_ext_digital_output_13();
    void on_reset_ext_digital_output_14();
    void on_reset_ext_digital_output_15();
    void on_StartDiag();

    // Hands the level to the scheduler's break without queueing a command.
    void on_irq(CmdIrqPermitLevel_t irqPermitLevel);
    // Stored only; it is read when a state update is refused.
    void on_current_state_tab_changed(EStateType state);
    void set_current_language(uint8_t lang);
    void onConfSettingsChanged(ConfiguratorSettings_t settings);
    void on_device_pin(QString pin);
    // The argument is ignored.
    void retranslate(uint8_t languige);
    void update_server_param(PortParameters_t params);
    void on_device_lost();
    // Public and with defaults, so it can be called without the queue; a direct call skips
    // onHandlingCmd, so breakFlag is not cleared and endExecutingCmd is not emitted.
    void handlingCmd(DevCommandsId_t cmd, TransfData_t data = TransfData_t(),
                     CmdIrqPermitLevel_t irqPermitLevel = IRQ_NO_BREAK);

signals:
    void device_connected();
    void device_disconnected(bool lost);
    void status_message(QString message);
    void importantMessage(QString message, QMessageBox::Icon icon);
    void bar_percentage(int percent);
    void pin_request();
    void state_updated(EStateType state);
    void oneParamStateUpdated(EStateType state);
    void settings_updated();
    void log_data(QByteArray data);
    void device_list(QList<TDeviceToConfigInfo> list);
    void can_info(TCan_state bootinf);
    void can_upd_fail();
    void device_type_received();
    // Carries the shown tab when a state update is refused, and EStateType(0) when a queued one is
    // removed.
    void updStateCmdDenied(EStateType state);
    // Emitted for every refused command other than the state update.
    void cmdBusyDenied(DevCommandsId_t cmdCode);
    void cmdDisconDenied();
    // Emitted when a removed command had locked the window, such as a connect, a file transfer or
    // a diagnosis start.
    void unlockGui();
    // Emitted for removed commands that fall outside both the unlock group and the silent group of
    // onCmdBroken.
    void releaseCntrButton();
    void allCmdReseted();
    // Wired directly to the scheduler's onEndExecutingCmd; emitting it tells the scheduler that
    // the current command is over.
    void endExecutingCmd();
    void settingsChanged(ConfiguratorSettings_t settings);

private slots:
    // Entry point the scheduler calls directly for each started command.
    void onHandlingCmd(DevCommandsId_t cmd, TransfData_t data, CmdIrqPermitLevel_t irqPermitLevel);
    // Records an interrupt for the running command without stopping it.
    void onIrqForCurCmd(CmdIrqPermitLevel_t irqPermitLevel);
    void onIgnoreCmd(DevCommandsId_t cmdCode);
    void onCmdBroken(DevCommandsId_t cmd);
    // Connected directly to the port, so it runs in the thread that emits packetReceived.
    void onUnexpectedPacketReceived(KelmPacket_t packet);

private:
    // Makes the break call its level calls for, then enqueues the command with its payload and
    // ignoreNextCmds.
    void sendCmd(DevCommandsId_t cmd, TransfData_t data, CmdIrqPermitLevel_t level, bool ignoreNextCmds);
    // Always queues with ignoreNextCmds set.
    void sendCmdWithByte(DevCommandsId_t cmd, int8_t byte, CmdIrqPermitLevel_t level);
    void fillErrorTexts();
    void breakAllAndWait();
    // Pre-increments, so the value stored at construction is never returned; unsigned overflow
    // wraps it to 0.
    uint32_t nextRequestId() { return ++requestId; }
    UsbErrors_t linkFailure(UsbErrors_t code);
    // Tells the window that the link was lost.
    void reportLoss();
    // Runs op with a lost link only noted, for the caller to tell once op's
    // result is known; lost says whether one came meanwhile.
    UsbErrors_t holdingLoss(const std::function<UsbErrors_t()> &op, bool &lost);
    UsbErrors_t runDeviceCommand(uint8_t code, const QByteArray &args, bool release);

    // Dispatch rows of handlingCmd.
    void updateStateCmd(CmdIrqPermitLevel_t level);
    void getImeiCmd();
    void connectCmd();
    void disconnectCmd();
    void parameterCmd(DevCommandsId_t cmd, const TransfData_t &data);
    void resetTrafficCmd(int server);
    void stopLearningCmd(DevCommandsId_t cmd);
    void transferCmd(DevCommandsId_t cmd);
    void deviceCmd(DevCommandsId_t cmd, const TransfData_t &data);
    void uploadCanFwCmd();
    void downloadCanInfoCmd();

    // Writes a small value into the data block and remembers what was there.
    bool setBlockValue(uint16_t id, uint16_t index, uint8_t value, QByteArray &previous);
    // Writes back the bytes that setBlockValue saved for the same id and index.
    void restoreBlockValue(uint16_t id, uint16_t index, const QByteArray &previous);

    // Device file transfers (usb_handler_transfers.cpp).
    UsbErrors_t uploadFirmware();
    UsbErrors_t downloadSettings();
    UsbErrors_t uploadSettings();
    UsbErrors_t downloadLog();
    UsbErrors_t uploadCanFirmware(TCan_state *last);
    UsbErrors_t waitCanFirmwareWritten(TCan_state *out);
    // CAN processor information (usb_handler_can.cpp).
    UsbErrors_t readCanInfo(TCan_state *out, bool acceptEmpty, CmdIrqPermitLevel_t level);
    // Reads the CAN update percent on its own, present among the state
    // parameters of the type or not; RecvWrongResult when the terminal has none.
    UsbErrors_t readCanUpdatePercent(float &percent);

    // Not owned; stored as passed to the constructor.
    CSystem *dataBlock;
    IObjDataExchange *dataObj;
    // Default input buffer size of 512 bytes.
    uint16_t inBuffSize = 512;
    // Seeded with a random value in the constructor.
    uint32_t requestId = 0;
    QMutex *dataMutex;
    UsbHandlerScheduler *queue = nullptr;
    // Set by onIrqForCurCmd, cleared after each command by onHandlingCmd, and read by checkCancel
    // together with breakLevel.
    bool breakFlag = false;
    CmdIrqPermitLevel_t breakLevel = IRQ_NO_BREAK;
    ConfiguratorSettings_t confSettings;
    // Read by checkCancel and isConnected.
    bool connected = false;
    // Set by holdingLoss while its operation runs.
    bool holdLossReport = false;
    bool lossHeld = false;
    // Matches the value the constructor sets before the first fill of the error texts.
    uint8_t language = 1;
    // Last tab reported by the window; starts at EStateType(0).
    EStateType shownStateTab = EStateType(0);
    // Set by update_firmware before the command is queued.
    QString firmwareFileName;
    // Why the chosen firmware file was refused before its upload began.
    QString firmwareRefusal;
    // Starts as the factory pin.
    QString pin;
    // Set by upload_can_fw_to_device.
    QByteArray canFirmware;
    // At the defaults, 3600 waits of 1000 ms add up to one hour.
    int canWaitIntervalMs = 1000;
    int canWaitMaxWaits = 3600;
    // The last CAN firmware wait ended because the terminal reports no percent.
    bool canPercentUnreported = false;
    // Filled by fillErrorTexts and keyed by error code.
    QHash<uint16_t, QString> errorTexts;
    // Both this and protocolCommands are children of the handler, created in its constructor.
    CConfiguratorHandlerPort *port = nullptr;
    KelmProtocolCommands *protocolCommands = nullptr;
};
