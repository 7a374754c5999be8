/*
 * Sets up and tears down the configurator's main window. The constructor registers the types
 * carried by queued signals, builds the form and moves the command handler onto the worker thread.
 * It then links the handler's signals and reads the preferences, and only after that starts the
 * thread and the state poll. The destructor saves the preferences and stops the thread. Device
 * type and feature bytes are read under the mutex the handler also receives, and static helpers
 * convert the stored configurator settings and pick the codec for the device LOG.
 */
#include "mainwindow.h"

#include "aboutdialog.h"
#include "cntrbttnsblocker.h"
#include "connection_window.h"
#include "csystem.h"
#include "devicetypetable.h"
#include "factorypin.h"
#include "iobjdataexchange.h"
#include "prompts.h"
#include "settingssaver.h"
#include "settngsconfiguratorwidget.h"
#include "teamackey.h"
#include "ui_mainwindow.h"
#include "uilog.h"
#include "usb_handler.h"

#include <QDebug>
#include <QLibraryInfo>
#include <QMutexLocker>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextCodec>

#include <cstring>

namespace {

// The factory PIN may be replaced by a "factoryPin" preference; it is never
// logged. The program never sets it: it goes back to the file only when the
// file held it, as every key the store loaded does.
const QString FactoryPinKey = QStringLiteral("factoryPin");
// The MAC key's preference, read like the factory PIN: never logged, never
// set by the program.
const QString MacKeyKey = QString::fromLatin1(TeaMacKey::settingName);

// A replacement PIN must be 1 to 16 characters of visible ASCII (0x21 to 0x7E). "1234" passes,
// while an empty text, "12 34" (the space is 0x20) or 17 digits are refused and the built-in PIN
// stays.
bool usablePin(const QString& pin)
{
    if (pin.isEmpty() || pin.size() > 16)
        return false;
    for (const QChar c : pin) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

QTextCodec* MainWindow::logCodecFor(const QByteArray& name)
{
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (codec)
        return codec;
    // Latin-1 turns every byte into one character: the LOG stays readable
    // in its ASCII parts and nothing is dropped.
    qCCritical(lcUi) << "Text codec" << name << "is missing; the device LOG is shown as Latin-1";
    return QTextCodec::codecForName("ISO-8859-1");
}

// Decodes four little-endian bytes into value and maximum: bytes 05 00 0A 00 give value 5 and
// maximum 10. A missing preference, any other length, a zero value or a value above the maximum
// all give the defaults.
ConfiguratorSettings_t MainWindow::configuratorSettingsFromPreference(const QVariant* stored)
{
    const ConfiguratorSettings_t defaults;
    if (!stored)
        return defaults;
    const QByteArray bytes = stored->toByteArray();
    if (bytes.size() != 4)
        return defaults;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
    ConfiguratorSettings_t s;
    s.value = uint16_t(b[0] | (b[1] << 8));
    s.maximum = uint16_t(b[2] | (b[3] << 8));
    if (s.value < 1 || s.value > s.maximum)
        return defaults;
    return s;
}

// Writes the same layout back, so value 300 becomes bytes 2C 01. No range check is made here; the
// reader applies it.
QByteArray MainWindow::configuratorSettingsToPreference(const ConfiguratorSettings_t& settings)
{
    QByteArray bytes(4, '\0');
    bytes[0] = char(settings.value & 0xFF);
    bytes[1] = char(settings.value >> 8);
    bytes[2] = char(settings.maximum & 0xFF);
    bytes[3] = char(settings.maximum >> 8);
    return bytes;
}

MainWindow::MainWindow(CSystem* dataBlock, IObjDataExchange* dataExchange, QWidget* parent)
    : QMainWindow(parent)
    , m_dataMutex()
    , m_dataBlock(dataBlock)
    , m_dataExchange(dataExchange)
    , ui(new Ui::MainWindow)
{
    // Zeroed so the CAN boot information holds no stray bytes before the device reports any.
    std::memset(&m_canBootInf, 0, sizeof(m_canBootInf));

    // Each type that crosses a queued connection to or from the worker thread has to be registered
    // before those signals are emitted.
    qRegisterMetaType<QList<TDeviceToConfigInfo>>("QList<TDeviceToConfigInfo>");
    qRegisterMetaType<PortParameters_t>("PortParameters_t");
    qRegisterMetaType<TCan_boot_inf>("TCan_boot_inf");
    qRegisterMetaType<EStateType>("EStateType");
    qRegisterMetaType<uint8_t>("uint8_t");
    qRegisterMetaType<TCan_state>("TCan_state");
    qRegisterMetaType<ConfiguratorSettings_t>("ConfiguratorSettings_t");
    qRegisterMetaType<DevCommandsId_t>("DevCommandsId_t");
    qRegisterMetaType<CmdIrqPermitLevel_t>("CmdIrqPermitLevel_t");

    ui->setupUi(this);

    ui->LanguageCombo->addItem(QStringLiteral("Russian"), 0);
    ui->LanguageCombo->addItem(QStringLiteral("English"), 1);

    // Maps each device type id to its row in DeviceTypeTable.
    for (int i = 0; i < DeviceTypeTable.size(); ++i)
        m_devTypeMap.insert(DeviceTypeTable.at(i).id, uint16_t(i));

    if (!m_translator.load(QStringLiteral(":/QtLanguage_en.qm")))
        qCWarning(lcUi) << "English catalogue not found; English texts stay untranslated";
    if (!m_qtTranslator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        qCWarning(lcUi) << "Qt's Russian catalogue not found; standard dialogs stay in English";

    ui->LabelButton->hide();
    ui->PrinterSettingsBtn->hide();
    ui->StartTestButton->hide();
    ui->HalvecorLogol->hide();
    ui->DumekLogo->hide();

    m_progressBar = new QProgressBar();
    m_progressBar->setAlignment(Qt::AlignRight);
    m_progressBar->setTextVisible(false);
    m_progressBar->setValue(0);
    m_progressBar->setFixedHeight(10);
    m_progressBar->setFixedWidth(200);
    statusBar()->addPermanentWidget(m_progressBar, 0);

    // The device LOG is decoded as Windows-1251; logCodecFor supplies the fallback when that codec
    // is absent.
    m_logCodec = logCodecFor("Windows-1251");

    // The handler is created without a parent so it can move threads; deleteLater frees it when
    // the worker thread finishes (see makeLinks).
    m_usbHandler = new usb_handler(dataBlock, dataExchange, &m_dataMutex, nullptr);
    m_usbHandler->moveToThread(&m_workerThread);

    // The links come before readPreferences, so device_pin, emitted while the preferences are
    // read, already reaches the handler.
    makeLinks();

    m_settingsSaver = new SettingsSaver(SettingsFileName, this);
    m_settingsSaver->load();
    // Set aside before anything is written: the exit's save would otherwise
    // replace what the refused file still held with the defaults.
    const bool preferencesDamaged = m_settingsSaver->damaged();
    // setAsideDamaged is tried only when the file was refused, and its result selects which
    // warning is shown at the end of construction.
    const bool preferencesSetAside = preferencesDamaged && m_settingsSaver->setAsideDamaged();

    QString ip;
    uint16_t tcpPort = 0;
    bool tcpSelected = false;
    QString comPort;
    readPreferences(ip, tcpPort, tcpSelected, comPort);
    // The handler names parameters in its status texts from the start.
    QMetaObject::invokeMethod(m_usbHandler, "set_current_language", Qt::QueuedConnection,
                              Q_ARG(uint8_t, m_selectedLanguage));

    // Queued to the handler's thread, which has not started yet; this call and the language call
    // above wait in the queue until the worker thread starts below.
    emit confSettingsChanged(m_confSettings);

    m_connectionWindow = new connection_window(this);
    m_connectionWindow->setConnectionParams(ip, tcpPort, tcpSelected, comPort);
    // Direct, because the connection window emits start_connection and then hides, so
    // onStartConnection runs first.
    connect(m_connectionWindow, &connection_window::start_connection, this, &MainWindow::onStartConnection,
            Qt::DirectConnection);

    m_blocker = new CntrBttnsBlocker(this);
    m_connected = false;

    statusBar()->showMessage(tr("Соединение не установлено"));

    QVariant oldType;
    // "Dev_type" is read after readPreferences, so when both keys exist it overrides "devType".
    if (m_settingsSaver->getValue(QStringLiteral("Dev_type"), oldType))
        setDevTypeByte(uint8_t(oldType.toInt()));

    // Started only after every link and every queued start-up call is in place.
    m_workerThread.start(QThread::InheritPriority);

    emit currentStateTabChanged(EStateType(0));
    ui->sysStateTabs->setCurrentIndex(0);
    // Called by hand because setCurrentIndex emits nothing when the tab index is already 0.
    on_StatesCurrentTabChanged(ui->sysStateTabs->currentIndex());
    ui->stackedWidget->setCurrentIndex(0);

    updateSectionState();
    unlockControls();

    // The pages follow the type read from the preferences (or from the first table entry) and the
    // stored language.
    applyDevTypeAndLanguage(devTypeByte(), m_selectedLanguage);

    std::memset(&m_canBootInf, 0, sizeof(m_canBootInf));
    // Starts the once-a-second state poll, whose requests reach the handler through queued links.
    m_pollHandler.start();

    if (preferencesDamaged) {
        // Without the copy the damaged file stays in place, and the exit does not write over it.
        const QString text = preferencesSetAside
                ? tr("Файл настроек программы %1 повреждён, используются настройки по умолчанию. "
                     "Повреждённый файл сохранён как %2.")
                : tr("Файл настроек программы %1 повреждён, используются настройки по умолчанию. "
                     "Сохранить его копию как %2 не удалось, поэтому при выходе файл %1 не перезаписывается.");
        Prompts::show(this, QMessageBox::Warning, tr("Настройки программы повреждены"),
                      text.arg(SettingsFileName, SettingsSaver::damagedCopyName(SettingsFileName)));
    }
}

MainWindow::~MainWindow()
{
    // Saved first, while the connection window still exists to supply its values.
    writePreferences();

    // A running command would keep the worker busy: break everything first,
    // then give the thread a bounded time to end.
    emit irqCommands(IRQ_BREAK_ALL);
    m_workerThread.requestInterruption();
    m_workerThread.quit();
    // Waits at most m_workerStopTimeoutMs (10 s by default). terminate is the last resort and is
    // followed by an unbounded wait for it to take effect.
    if (!m_workerThread.wait(m_workerStopTimeoutMs)) {
        qCCritical(lcUi) << "The command handler's thread did not end in time; it is terminated";
        m_workerThread.terminate();
        m_workerThread.wait();
    }
    delete ui;
}

void MainWindow::readPreferences(QString& ip, uint16_t& port, bool& tcpSelected, QString& comPort)
{
    // Defaults come first: the first table type (0 on an empty table) and language 0, each
    // overwritten only by a stored value.
    setDevTypeByte(DeviceTypeTable.isEmpty() ? 0 : uint8_t(DeviceTypeTable.first().id));
    m_selectedLanguage = 0;

    QVariant v;
    ip = m_settingsSaver->getValue(QStringLiteral("ip"), v) ? v.toString() : QStringLiteral("255.255.255.255");
    port = m_settingsSaver->getValue(QStringLiteral("tcpPort"), v) ? uint16_t(v.toUInt()) : 0;
    tcpSelected = m_settingsSaver->getValue(QStringLiteral("tcpSelected"), v) ? v.toBool() : false;
    if (m_settingsSaver->getValue(QStringLiteral("devType"), v))
        setDevTypeByte(uint8_t(v.toUInt()));
    if (m_settingsSaver->getValue(QStringLiteral("selected_language"), v))
        m_selectedLanguage = uint8_t(v.toUInt());
    comPort = m_settingsSaver->getValue(QStringLiteral("comPort"), v) ? v.toString() : QString();
    const bool haveConf = m_settingsSaver->getValue(QStringLiteral("configuratorSettings"), v);
    m_confSettings = configuratorSettingsFromPreference(haveConf ? &v : nullptr);
    // A stored PIN that fails usablePin is ignored without a message, and the built-in one stays.
    if (m_settingsSaver->getValue(FactoryPinKey, v) && usablePin(v.toString())) {
        setFactoryDefaultPin(v.toString());
        // The handler was built with the built-in value: it starts with this one.
        emit device_pin(factoryDefaultPin());
    }
    readCanFwPreferences();
    // Reset before reading, so a missing or rejected key leaves the built-in key rather than one
    // kept from before.
    TeaMacKey::resetToDefault();
    if (m_settingsSaver->getValue(MacKeyKey, v) && !TeaMacKey::setFromText(v.toString()))
        qCWarning(lcUi) << "The preference" << MacKeyKey << "is not 32 hexadecimal digits; the built-in key is used";
}

void MainWindow::writePreferences()
{
    const uint8_t type = devTypeByte();
    QString ip;
    uint16_t port = 0;
    bool tcpSelected = false;
    QString comPort;
    // Address, port, mode and COM port are taken as the connection window holds them at exit.
    m_connectionWindow->getConnectionParams(ip, port, tcpSelected, comPort);
    m_settingsSaver->setValue(QStringLiteral("ip"), ip);
    m_settingsSaver->setValue(QStringLiteral("tcpPort"), int(port));
    m_settingsSaver->setValue(QStringLiteral("tcpSelected"), tcpSelected);
    m_settingsSaver->setValue(QStringLiteral("devType"), int(type));
    m_settingsSaver->setValue(QStringLiteral("selected_language"), int(m_selectedLanguage));
    m_settingsSaver->setValue(QStringLiteral("comPort"), comPort);
    m_settingsSaver->setValue(QStringLiteral("configuratorSettings"), configuratorSettingsToPreference(m_confSettings));
    writeCanFwPreferences();
    m_settingsSaver->save();
}

void MainWindow::makeLinks()
{
    usb_handler* h = m_usbHandler;
    // The handler lives on the worker thread, so its links are queued; the direct ones join
    // objects of the GUI thread.
    const auto queued = Qt::QueuedConnection;
    const auto direct = Qt::DirectConnection;
    connect(this, &MainWindow::retranslate, h, &usb_handler::retranslate, queued);
    // Frees the handler when its thread finishes.
    connect(&m_workerThread, &QThread::finished, h, &QObject::deleteLater);
    // Polls once a second. The handler's denial or answer goes back to the pacer, which passes the
    // state on to if_State_updated.
    m_pollHandler.setInterval(1000);
    connect(&m_pollHandler, &PollHandler::pollRequest, h, &usb_handler::onUpdateStateRequest, queued);
    connect(h, &usb_handler::updStateCmdDenied, &m_pollHandler, &PollHandler::onReceiveDenied, queued);
    connect(h, &usb_handler::state_updated, &m_pollHandler, &PollHandler::onReceiveAnswer, queued);
    connect(&m_pollHandler, &PollHandler::stateUpdated, this, &MainWindow::if_State_updated, direct);
    connect(h, &usb_handler::oneParamStateUpdated, this, &MainWindow::if_State_updated, queued);
    connect(h, &usb_handler::cmdBusyDenied, this, &MainWindow::onCmdBusyDenied, queued);
    connect(h, &usb_handler::cmdDisconDenied, this, &MainWindow::onCmdDisconDenied, queued);
    connect(this, &MainWindow::irqCommands, h, &usb_handler::on_irq, queued);
    connect(h, &usb_handler::settingsChanged, this, &MainWindow::onChangeConfSettings, queued);
    // Control-button presses, including the blocker's at BlockerIndex, arrive directly in the GUI
    // thread.
    connect(&m_cntrBttnMapper, &QSignalMapper::mappedInt, this, &MainWindow::onCntrlButtonPress, direct);
    connect(h, &usb_handler::releaseCntrButton, this, &MainWindow::onReleaseCntrButton, queued);
    connect(h, &usb_handler::importantMessage, this, &MainWindow::onImportantMessage, queued);
    connect(h, &usb_handler::can_info, this, &MainWindow::if_can_info, queued);
    connect(h, &usb_handler::can_upd_fail, this, &MainWindow::if_can_upd_fail, queued);
    connect(this, &MainWindow::update_can_firmware, h, &usb_handler::upload_can_fw_to_device, queued);
    connect(this, &MainWindow::Start_device_connection, h, &usb_handler::start_connection, queued);
    connect(this, &MainWindow::Stop_device_connection, h, &usb_handler::stop_connection, queued);
    connect(this, &MainWindow::device_pin, h, &usb_handler::on_device_pin, queued);
    connect(this, &MainWindow::download_settings, h, &usb_handler::on_download_settings, queued);
    connect(this, &MainWindow::upload_settings, h, &usb_handler::on_upload_settings, queued);
    connect(this, &MainWindow::Start_firmware_update, h, &usb_handler::update_firmware, queued);
    connect(this, &MainWindow::currentStateTabChanged, h, &usb_handler::on_current_state_tab_changed, queued);
    connect(this, &MainWindow::confSettingsChanged, h, &usb_handler::onConfSettingsChanged, queued);
    connect(this, &MainWindow::start_add_dallas_keys, h, &usb_handler::on_start_add_keys, queued);
    connect(this, &MainWindow::stop_add_dallas_keys, h, &usb_handler::on_stop_add_keys, queued);
    connect(this, &MainWindow::start_add_dallas_temp, h, &usb_handler::on_start_add_temp, queued);
    connect(this, &MainWindow::stop_add_dallas_temp, h, &usb_handler::on_stop_add_temp, queued);
    connect(this, &MainWindow::download_log, h, &usb_handler::on_download_log, queued);
    connect(h, &usb_handler::device_connected, this, &MainWindow::if_Device_connected, queued);
    connect(h, &usb_handler::device_disconnected, this, &MainWindow::if_Device_disconnected, queued);
    connect(h, &usb_handler::status_message, this, &MainWindow::if_status_bar_message, queued);
    connect(h, &usb_handler::pin_request, this, &MainWindow::if_pin_request, queued);
    connect(h, &usb_handler::bar_percentage, this, &MainWindow::if_bar_percentage, queued);
    connect(h, &usb_handler::settings_updated, this, &MainWindow::if_Settings_updated, queued);
    connect(h, &usb_handler::log_data, this, &MainWindow::if_log_data, queued);
    connect(h, &usb_handler::device_list, this, &MainWindow::if_Devlist_received, queued);
    connect(h, &usb_handler::device_type_received, this, &MainWindow::if_dev_type_received, queued);
    connect(this, &MainWindow::sendServerParameters, h, &usb_handler::update_server_param, queued);
    connect(h, &usb_handler::unlockGui, this, &MainWindow::onUnlockGui, queued);
}

// Stores the handler's new settings, which are saved at exit, and sends them back out through
// confSettingsChanged.
void MainWindow::onChangeConfSettings(ConfiguratorSettings_t settings)
{
    m_confSettings = settings;
    emit confSettingsChanged(settings);
}

uint8_t MainWindow::devTypeByte()
{
    // The handler works on the same CSystem under this mutex, which it received at construction.
    QMutexLocker lock(&m_dataMutex);
    return m_dataBlock->dev_type;
}

void MainWindow::setDevTypeByte(uint8_t type)
{
    QMutexLocker lock(&m_dataMutex);
    m_dataBlock->dev_type = type;
}

uint8_t MainWindow::devFeature(uint8_t index)
{
    QMutexLocker lock(&m_dataMutex);
    // Read under the same mutex as the device type.
    return m_dataExchange->getDevFeature(index);
}
