// MainWindow: the configurator's window. It owns the command handler's
// worker thread, the state poll pacer, the preferences and the pages built
// for the device type and language in force.
#pragma once

#include "can_loader.h"
#include "canfwaccount.h"
#include "cmdirqpermitlevel_t.h"
#include "configuratorsettings_t.h"
#include "devcommandsid_t.h"
#include "estatetype.h"
#include "labelprintersettings_t.h"
#include "pollhandler.h"
#include "settingsorigin.h"
#include "portparameters.h"
#include "state/pagebuildcontext.h"
#include "tcanstate.h"
#include "tdevicetoconfiginfo.h"

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QModelIndex>
#include <QMutex>
#include <QPointer>
#include <QSignalMapper>
#include <QStringList>
#include <QThread>
#include <QTranslator>
#include <QVector>
#include <cstdint>

class AboutDialog;
class CntrBttnsBlocker;
struct CSystem;
class IObjDataExchange;
class QCloseEvent;
class QProgressBar;
class QTabWidget;
class QTextCodec;
class SettingsSaver;
class SettngsConfiguratorWidget;
class connection_window;
class usb_handler;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Index of the control blocker in the control-button mapper; never a button's.
    static constexpr int BlockerIndex = 1000;
    static constexpr uint8_t NothingApplied = 255;

    MainWindow(CSystem* dataBlock, IObjDataExchange* dataExchange, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Page registry (used by the page builders).
    void addDeviceTab(QTabWidget* tabs, QWidget* page, const QString& title, EStateType state);
    void removeTabsByTitle(QTabWidget* tabs, const QString& text);
    void buildStateTabMap();
    void buildDevicePages(uint8_t devType, uint8_t language);
    void removeDeviceTabs();
    void restoreTabIndexes();
    void clearDevicePages();
    void waitAllCmdReset(CmdIrqPermitLevel_t level);
    void fillDevTypeCombo(uint8_t devType);
    void applyDevTypeAndLanguage(uint8_t devType, uint8_t language);

    // Page builders of the state and settings pages.
    void buildSystemStatePage();
    void buildNavStatePage();
    void buildIoStatePage();
    void buildGsmStatePage();
    // Kind 1 numeric values, 2 dashboard indicators, 3 security states, 4 special machinery.
    void buildCanStatePage(uint8_t kind);
    void buildExtBlockStatePage();
    void buildRadioTagStatePage();
    void buildLoraStatePage();
    void buildRadioRelayStatePage();
    void buildServerSettingsPage();
    void buildTrackSettingsPage();
    void buildIoSettingsPage();
    void buildSleepSettingsPage();
    void buildSecuritySettingsPage();
    void buildGeozoneSettingsPage();
    void buildCanSettingsPage();
    void buildRadioTagSettingsPage();
    void buildLoraSettingsPage(uint8_t devType);
    void buildScenarioSettingsPage();

    // CAN processor firmware from the firmware server: true when fetched
    // and handed to the command handler.
    bool downloadCanFirmware();

    // Control locking.
    void lockControls(bool uninterruptible, QAbstractButton* busyButton);
    void unlockControls();
    void updateSectionState();
    bool isIdle() const { return m_idle; }
    void sendIrq(CmdIrqPermitLevel_t level) { emit irqCommands(level); }

    // Stored configurator settings: exactly four bytes (u16 value, u16
    // maximum, little-endian) with 1 <= value <= maximum, else the default.
    static ConfiguratorSettings_t configuratorSettingsFromPreference(const QVariant* stored);
    static QByteArray configuratorSettingsToPreference(const ConfiguratorSettings_t& settings);
    // The named codec, or Latin-1 (with a critical log line) when it is missing.
    static QTextCodec* logCodecFor(const QByteArray& name);

    // Labels: the page of a device type, its front label model and the CAN
    // line from the CAN processor's boot information.
    static QSizeF labelPageSize(uint8_t devType);
    static int labelModelIndex(uint8_t devType);
    static QString labelCanLine(const TCan_boot_inf& boot);

signals:
    void Start_firmware_update(QString filenme);
    void Start_device_connection(PortParameters_t _dev);
    void sendServerParameters(PortParameters_t portParams);
    void Stop_device_connection();
    void update_set_views();
    void start_add_dallas_temp();
    void stop_add_dallas_temp();
    void start_add_dallas_keys();
    void stop_add_dallas_keys();
    void device_pin(QString pin);
    void upload_settings();
    void download_settings();
    void download_log();
    void update_can_firmware(QByteArray canfw);
    void state_upd(QModelIndex tl, QModelIndex br, QVector<int> roles);
    void currentStateTabChanged(EStateType state);
    void state_updated();
    void state_updated(EStateType state);
    void deviceDisconnected();
    void addInternalReley(bool value);
    void removeInternalReley(bool value);
    void addBeacon(int n);
    void removeBeacon(int n);
    void confSettingsChanged(ConfiguratorSettings_t settings);
    void irqCommands(CmdIrqPermitLevel_t level);
    void retranslate(uint8_t language);

public slots:
    // Device type and language.
    void if_dev_type_received();
    void on_StatesCurrentTabChanged(int index);
    void on_SettingsCurrentTabChanged(int index);
    void change_language();
    void change_device_type();

    // Control locking, sections and the status bar.
    void onCntrlButtonPress(int index);
    void onReleaseCntrButton();
    void connectCntrlBttnToBlocker(QAbstractButton* bttn);
    void onReleaseAllCntrButtons();
    void onUnlockGui();
    void on_SystemState_clicked();
    void on_SystemSettings_clicked();
    void on_SystemDiag_clicked();
    void if_status_bar_message(QString text);
    void if_bar_percentage(int percent);

    // Connection and its results.
    void if_Device_connected();
    void if_Device_disconnected(bool lost);
    void if_Devlist_received(QList<TDeviceToConfigInfo> devlist);
    void if_pin_request();
    void onStartConnection(PortParameters_t dev);
    void on_connectToDeviceBttn_clicked();

    // Operation buttons and the window's two small dialogs.
    void on_DownloadSettings_clicked();
    void on_GetLOG_clicked();
    void on_ClearLOGOutput_clicked();
    void on_DevtypeCombo_currentIndexChanged(int index);
    void on_DevtypeCombo_currentIndexChanged(const QString& text);
    void on_commandLinkButton_clicked();
    void on_settingsConfBttn_clicked();

    // Device operations, enrolment, radio confirmations and the settings file.
    void on_UploadSettings_clicked();
    void on_UpdateFirmware_clicked();
    void on_SaveLOG_clicked();
    void on_StartTestButton_clicked();
    void add_temp_sensor();
    void add_key();
    void confirmAddRadioRele(bool value);
    void confirmRemoveRadioRele(bool value);
    void confirmAddRadiomarks(int n);
    void confirmRemoveRadiomarks(int n);
    void on_SettingsToFile_clicked();
    void on_SettingsFromFile_clicked();

    // Labels.
    void on_PrinterSettingsBtn_clicked();
    void on_LabelButton_clicked();

    // Results and refusals of the command handler.
    void if_State_updated(EStateType state);
    void if_Settings_updated();
    void if_log_data(QByteArray data);
    void if_can_upd_fail();
    void if_can_info(TCan_state canState);
    void onUpdStateCmdDenied();
    void onCmdBusyDenied(DevCommandsId_t cmd);
    void onCmdDisconDenied();
    void onImportantMessage(QString mes, QMessageBox::Icon icon);

    void onChangeConfSettings(ConfiguratorSettings_t settings);

    // The CAN firmware button: fetch the image and have it uploaded.
    void update_can_fw();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct TabRecord {
        QStringList titles;
        uint16_t savedIndex = 0;
    };

    void readPreferences(QString& ip, uint16_t& port, bool& tcpSelected, QString& comPort);
    // Tells that a file chosen to be read is no regular file and so is not opened.
    void showNotRegularFile(const QString& path);
    void writePreferences();
    void readCanFwPreferences();
    void writeCanFwPreferences();
    // Asks for the firmware server and the account, filled in with the
    // current ones; false when cancelled or refused (nothing is stored).
    bool askCanFwAccount();
    void makeLinks();
    void retranslateWindow(uint8_t language);
    QString canInfoText(const TCan_state& canState) const;
    // The window's controls back as after an operation, the page buttons left as they are.
    void unlockWindowControls();
    // Commands whose start locks the window's controls (the others lock the page buttons).
    static bool isWindowOperation(DevCommandsId_t cmd);
    // After a busy refusal: releases the lock the refused command took, never one another command holds.
    void releaseRefusedLock(DevCommandsId_t cmd);
    // One rebuild for a type and language; applyDevTypeAndLanguage keeps them from nesting.
    void rebuildPages(uint8_t devType, uint8_t language);
    // What the page builders take from the window.
    PageBuildContext pageContext();
    // Unhooks a page from the window's signals and deletes it once control
    // is back in the event loop, so a page may be dropped from its own signal.
    void retirePage(QObject* page);
    uint8_t devTypeByte();
    void setDevTypeByte(uint8_t type);
    uint8_t devFeature(uint8_t index);
    // The connected terminal's IMEI and serial, as far as received since the connect.
    SettingsOrigin::Identity connectedIdentity();

    AboutDialog* m_aboutDialog = nullptr;
    SettngsConfiguratorWidget* m_confDialog = nullptr;
    ConfiguratorSettings_t m_confSettings;
    CntrBttnsBlocker* m_blocker = nullptr;
    QThread m_workerThread;
    SettingsSaver* m_settingsSaver = nullptr;
    QSignalMapper m_cntrBttnMapper;
    QVector<QAbstractButton*> m_cntrBttns;
    QList<QWidget*> m_disabledBttns;
    QMutex m_dataMutex;
    TCan_boot_inf m_canBootInf;
    CSystem* m_dataBlock;
    IObjDataExchange* m_dataExchange;
    Ui::MainWindow* ui;
    QString m_lastFirmwareFile;
    bool m_connected = false;
    PollHandler m_pollHandler;
    QProgressBar* m_progressBar = nullptr;
    usb_handler* m_usbHandler = nullptr;
    QTextCodec* m_logCodec = nullptr;
    QPointer<QLabel> m_canInfoLabel;
    QString m_canInfoText;
    // What the CAN information text was made from, so a language switch can say it again.
    enum class CanInfoSource { None, Read, Failed };
    CanInfoSource m_canInfoSource = CanInfoSource::None;
    TCan_state m_canInfoRead {};
    connection_window* m_connectionWindow = nullptr;
    QString m_connectedDeviceName;
    QMap<uint16_t, uint16_t> m_devTypeMap;
    QPointer<QAbstractButton> m_busyButton;
    PortParameters_t m_portParams;
    QTranslator m_translator;
    // Qt's own Russian texts (standard buttons, file dialogs), installed with Russian.
    QTranslator m_qtTranslator;
    uint8_t m_selectedLanguage = 0;
    uint8_t m_appliedDevType = NothingApplied;
    uint8_t m_appliedLanguage = NothingApplied;
    // Language of the page build under way (applied only after it).
    uint8_t m_buildLanguage = 0;
    QString m_savedBusyText;
    // A rebuild is running; a choice made meanwhile waits in the pending request.
    struct PendingRebuild_t {
        bool wanted = false;
        uint8_t devType = 0;
        uint8_t language = 0;
    };
    bool m_rebuilding = false;
    PendingRebuild_t m_pendingRebuild;
    bool m_uninterruptible = false;
    bool m_idle = true;
    // The page buttons are held by a page command's press until its release.
    bool m_pageButtonsHeld = false;
    QPointer<QAbstractButton> m_canFwButton;
    QMap<QTabWidget*, TabRecord> m_tabRegistry;
    QMap<QString, EStateType> m_stateTabMap;
    QPointer<QObject> m_pageObjectHolder;
    QPointer<QWidget> m_pageWidgetHolder;
    // The wireless sensor state widget, when its page is built.
    QPointer<QWidget> m_loraStateWidget;
    // Sensor alarm resets sent whose end has not come back: the reset locks
    // nothing, so its release must not end another operation's lock.
    int m_alarmResetsOpen = 0;
    int m_workerStopTimeoutMs = 10000;
    CanFwAccount m_canFwAccount;
    Can_loader::Timeouts m_canFwTimeouts;
    qint64 m_canFwDownloadCap = Can_loader::DefaultDownloadCap;
    // All attempts of one press together.
    int m_canFwDeadlineMs = 300000;
    // The fetch under way, so a second press cancels it.
    Can_loader* m_canFwLoader = nullptr;
    // Where the settings held came from; a read counts once it has ended.
    SettingsOrigin m_settingsOrigin;
    bool m_settingsReadPending = false;
    // Counts the connects, so settings read in one connection are told from another's.
    uint64_t m_connectionNumber = 0;
    // Chosen in the print dialog; kept for the run, not in the preferences.
    LabelPrinterSettings_t m_labelPrinterSettings;

    friend class MainWindowTestAccess;
};
