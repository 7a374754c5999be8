// Page registry, device type and language switching of MainWindow.
#include "mainwindow.h"

#include "aboutdialog.h"
#include "cntrbttnsblocker.h"
#include "connection_window.h"
#include "csystem.h"
#include "devicetypetable.h"
#include "iobjdataexchange.h"
#include "programversion.h"
#include "prompts.h"
#include "settings/cansettingspage.h"
#include "settings/geozonesettingspage.h"
#include "settings/lorasenssettingswidget.h"
#include "settings/nrfbeaconssettingswidget.h"
#include "settings/securitysettingspage.h"
#include "settings/sleepsettingspage.h"
#include "settings/scenariosettingspage.h"
#include "settings/iosettingspage.h"
#include "settings/serversettingspage.h"
#include "settings/tracksettingspage.h"
#include "settngsconfiguratorwidget.h"
#include "state/canstatepage.h"
#include "state/extblockstatepage.h"
#include "state/gsmstatepage.h"
#include "state/iostatepage.h"
#include "state/navstatepage.h"
#include "state/systemstatepage.h"
#include "ui_mainwindow.h"
#include "uilog.h"
#include "usb_handler.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QMutexLocker>
#include <QPushButton>
#include <QStatusBar>

// Every tab added here is recorded under its tab widget, so removeDeviceTabs can take it out
// again. Only state tabs get a state-type entry, and a title already mapped keeps its first entry.
void MainWindow::addDeviceTab(QTabWidget* tabs, QWidget* page, const QString& title, EStateType state)
{
    TabRecord& record = m_tabRegistry[tabs];
    record.titles.append(title);
    tabs->addTab(page, title);
    if (tabs == ui->sysStateTabs && !m_stateTabMap.contains(title))
        m_stateTabMap.insert(title, state);
}

void MainWindow::removeTabsByTitle(QTabWidget* tabs, const QString& text)
{
    // The search runs from the last tab down to index 1, so tab 0 is never removed. Titles match
    // by case-sensitive substring, and only the highest matching tab goes per call. For tabs [Sys,
    // CAN 1, CAN 2] and text "CAN", only "CAN 2" is removed.
    for (int i = tabs->count() - 1; i >= 1; --i) {
        if (!tabs->tabText(i).contains(text, Qt::CaseSensitive))
            continue;
        QWidget* page = tabs->widget(i);
        tabs->removeTab(i);
        // The page is retired after removeTab so that the tab widget no longer refers to it when
        // it is hidden and scheduled for deletion.
        retirePage(page);
        return;
    }
}

// The first four state tabs map by position to EStateType 0 to 3. This is the same order
// if_State_updated uses for its views. Any fifth fixed tab gets no entry and is only reported in
// the log.
void MainWindow::buildStateTabMap()
{
    m_stateTabMap.clear();
    for (int i = 0; i < 4 && i < ui->sysStateTabs->count(); ++i)
        m_stateTabMap.insert(ui->sysStateTabs->tabText(i), EStateType(i));
    if (ui->sysStateTabs->count() > 4)
        qCCritical(lcUi) << "you are needed to add a tabsStates item here";
}

void MainWindow::removeDeviceTabs()
{
    for (auto it = m_tabRegistry.begin(); it != m_tabRegistry.end(); ++it) {
        QTabWidget* tabs = it.key();
        // The currentChanged connections are cut first. Removing tabs shifts the current index,
        // and that would otherwise run the tab-change slots and emit commands in the middle of
        // teardown.
        disconnect(tabs, &QTabWidget::currentChanged, nullptr, nullptr);
        // The index is saved before any removal. restoreTabIndexes puts it back when the rebuild
        // keeps the same device type.
        it->savedIndex = uint16_t(tabs->currentIndex());
        // Titles are removed newest first, one removeTabsByTitle call each.
        for (int i = it->titles.size() - 1; i >= 0; --i)
            removeTabsByTitle(tabs, it->titles.at(i));
        // A title kept past its tab would later match another tab that
        // contains it, a fixed one included.
        it->titles.clear();
    }
    // After the teardown, the state map is rebuilt from the fixed tabs alone.
    buildStateTabMap();
}

void MainWindow::restoreTabIndexes()
{
    for (auto it = m_tabRegistry.constBegin(); it != m_tabRegistry.constEnd(); ++it)
        it.key()->setCurrentIndex(it->savedIndex);
}

// Every connection from this window to the page and to each of its descendants is cut first.
// Signals emitted before the deferred deletion then reach no object that is about to be deleted.
// The page is hidden so it leaves the screen at once. A null page is ignored.
void MainWindow::retirePage(QObject* page)
{
    if (!page)
        return;
    disconnect(this, nullptr, page, nullptr);
    const auto children = page->findChildren<QObject*>();
    for (QObject* child : children)
        disconnect(this, nullptr, child, nullptr);
    if (auto* w = qobject_cast<QWidget*>(page))
        w->hide();
    page->deleteLater();
}

// The button lists are emptied before the pages that own those buttons are retired.
void MainWindow::clearDevicePages()
{
    m_cntrBttns.clear();
    m_disabledBttns.clear();
    retirePage(m_pageWidgetHolder);
    retirePage(m_pageObjectHolder);
    // The holders are nulled so the next pageContext cannot hand out an object that is already
    // scheduled for deletion.
    m_pageWidgetHolder = nullptr;
    m_pageObjectHolder = nullptr;
    // The retired page is deleted later: until then the locking must not reach its button.
    m_canFwButton = nullptr;
    m_canInfoLabel = nullptr;
    removeDeviceTabs();
}

// The data exchange receives the type and language under the mutex before any page reads it.
// m_buildLanguage is set before the first builder, because pageContext copies it. Device feature
// flags decide which optional pages are built; types 57 and 59 get no CAN settings page even with
// feature 9.
void MainWindow::buildDevicePages(uint8_t devType, uint8_t language)
{
    {
        QMutexLocker lock(&m_dataMutex);
        m_dataExchange->setDevTypeAndLanguage(devType, language);
    }
    // The blocker's blockControls signal is routed through the mapper under BlockerIndex.
    // UniqueConnection keeps repeated builds from stacking duplicate connections, and the direct
    // type makes map run in the emitting thread.
    m_cntrBttnMapper.setMapping(m_blocker, BlockerIndex);
    connect(m_blocker, &CntrBttnsBlocker::blockControls, &m_cntrBttnMapper, qOverload<>(&QSignalMapper::map),
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));

    // Both holders are children of the window and are created fresh on each build.
    // clearDevicePages retires them as a whole. The widget holder stays hidden.
    auto* widgetHolder = new QWidget(this);
    widgetHolder->setObjectName(QStringLiteral("pageWidgetHolder"));
    widgetHolder->hide();
    m_pageWidgetHolder = widgetHolder;
    m_pageObjectHolder = new QObject(this);
    m_pageObjectHolder->setObjectName(QStringLiteral("pageObjectHolder"));

    m_buildLanguage = language;
    // The map is reset to the fixed tabs before the builders run, so tabs added through
    // addStateTab come after those entries.
    buildStateTabMap();
    // The page builders in the order of the page table.
    buildSystemStatePage();
    buildNavStatePage();
    buildIoStatePage();
    buildGsmStatePage();
    if (devFeature(12))
        buildCanStatePage(1);
    if (devFeature(13))
        buildCanStatePage(2);
    if (devFeature(11))
        buildCanStatePage(3);
    if (devFeature(10))
        buildCanStatePage(4);
    if (devFeature(19))
        buildExtBlockStatePage();
    if (devFeature(21) != 0)
        buildRadioTagStatePage();
    if (devFeature(24) != 0)
        buildLoraStatePage();
    if (devFeature(22) != 0)
        buildRadioRelayStatePage();
    buildServerSettingsPage();
    buildTrackSettingsPage();
    buildSleepSettingsPage();
    buildSecuritySettingsPage();
    buildGeozoneSettingsPage();
    buildIoSettingsPage();
    buildScenarioSettingsPage();
    if (devFeature(9) && devType != 57 && devType != 59)
        buildCanSettingsPage();
    if (devFeature(21))
        buildRadioTagSettingsPage();
    if (devFeature(24))
        buildLoraSettingsPage(devType);
}

// A new context is made for every builder. It carries pointers to the window's block, mutex, flag
// and holders, not copies. Its lambdas capture this, so they stay valid only while the window
// exists.
PageBuildContext MainWindow::pageContext()
{
    PageBuildContext ctx;
    ctx.block = m_dataBlock;
    ctx.mutex = &m_dataMutex;
    // The cells only read the flag; a bool is one byte that is 0 or 1.
    ctx.connected = reinterpret_cast<uint8_t*>(&m_connected);
    ctx.handler = m_usbHandler;
    ctx.modelHolder = m_pageObjectHolder;
    ctx.widgetHolder = m_pageWidgetHolder;
    ctx.window = this;
    // Buttons registered through the context join the window's control locking via
    // connectCntrlBttnToBlocker.
    ctx.registerButton = [this](QAbstractButton* button) { connectCntrlBttnToBlocker(button); };
    ctx.releaseControls = [this]() { onReleaseCntrButton(); };
    ctx.exchange = m_dataExchange;
    ctx.language = m_buildLanguage;
    ctx.nameCodec = m_logCodec;
    // State tabs go through addDeviceTab so they are registered for removal and get their
    // state-type entry.
    ctx.addStateTab = [this](QWidget* page, const QString& title, EStateType group) {
        addDeviceTab(ui->sysStateTabs, page, title, group);
    };
    return ctx;
}

void MainWindow::buildSystemStatePage()
{
    SystemStatePage::build(pageContext(), ui->StateSysView);
}

void MainWindow::buildNavStatePage()
{
    NavStatePage::build(pageContext(), ui->StateNavView);
}

void MainWindow::buildIoStatePage()
{
    IoStatePage::build(pageContext(), ui->StateIOView);
}

void MainWindow::buildGsmStatePage()
{
    GsmStatePage::build(pageContext(), ui->StateNetView);
}

void MainWindow::buildCanStatePage(uint8_t kind)
{
    CanStatePage::build(pageContext(), kind);
}

void MainWindow::buildExtBlockStatePage()
{
    ExtBlockStatePage::build(pageContext());
}

void MainWindow::buildServerSettingsPage()
{
    ServerSettingsPage::build(pageContext(), ui->SetConnectionView, ui->TranslationScrollArea);
}

void MainWindow::buildTrackSettingsPage()
{
    TrackSettingsPage::build(pageContext(), ui->SetTrackView);
}

void MainWindow::buildIoSettingsPage()
{
    IoSettingsPage::build(pageContext(), ui->SetSensorsView);
}

void MainWindow::buildSleepSettingsPage()
{
    SleepSettingsPage::build(pageContext(), ui->SetPowerView);
}

void MainWindow::buildSecuritySettingsPage()
{
    SecuritySettingsPage::build(pageContext(), ui->SetSecurityView);
}

void MainWindow::buildGeozoneSettingsPage()
{
    GeozoneSettingsPage::build(pageContext(), ui->SetGeozoneView);
}

// The button and label are kept so later CAN results reach the label. clearDevicePages nulls both
// when the page is retired. The page starts from the CAN text already worded in m_canInfoText.
void MainWindow::buildCanSettingsPage()
{
    const CanSettingsPage::Built page = CanSettingsPage::build(pageContext(), m_canInfoText);
    addDeviceTab(ui->sysSettingsTabs, page.page, tr("CAN"), StateDummy);
    m_canFwButton = page.firmwareButton;
    m_canInfoLabel = page.infoLabel;
    connect(page.firmwareButton, &QPushButton::clicked, this, &MainWindow::update_can_fw);
}

void MainWindow::buildRadioTagSettingsPage()
{
    addDeviceTab(ui->sysSettingsTabs, NRFBeaconsSettingsWidget::buildPage(pageContext()), tr("Радиометки"),
                 StateDummy);
}

void MainWindow::buildLoraSettingsPage(uint8_t devType)
{
    addDeviceTab(ui->sysSettingsTabs, lorasenssettingswidget::buildPage(pageContext(), devType),
                 tr("Беспроводные термодатчики"), StateDummy);
}

void MainWindow::buildScenarioSettingsPage()
{
    ScenarioSettingsPage::build(pageContext(), ui->SetScenariesView);
}

// The connection is made before the emit, so a quick reply cannot be missed. quit is queued into
// this loop, which blocks until allCmdReseted arrives. The connection ends with loop when the
// method returns.
void MainWindow::waitAllCmdReset(CmdIrqPermitLevel_t level)
{
    QEventLoop loop;
    connect(m_usbHandler, &usb_handler::allCmdReseted, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    emit irqCommands(level);
    loop.exec();
}

// The combo's signal is cut while the rows are rewritten, so clear, addItem and setCurrentIndex do
// not start change_device_type. NothingApplied means the block's stored type is used. An unknown
// type keeps the current row, and while connected every row shows dashes. Only the selected row
// gets the port, when connected with a connection kind other than 2. For example, row 3 with COM5
// reads "name (COM5)".
void MainWindow::fillDevTypeCombo(uint8_t devType)
{
    disconnect(ui->DevtypeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &MainWindow::change_device_type);
    if (devType == NothingApplied)
        devType = devTypeByte();

    const bool known = m_devTypeMap.contains(devType);
    const int select = known ? m_devTypeMap.value(devType) : ui->DevtypeCombo->currentIndex();
    const QString portNote = (m_connected && m_portParams.connectionKind != 2) ? m_portParams.comPort : QString();

    ui->DevtypeCombo->clear();
    for (int i = 0; i < DeviceTypeTable.size(); ++i) {
        QString text = (!known && m_connected) ? QStringLiteral("--------") : DeviceTypeTable.at(i).name;
        if (i == select && !portNote.isEmpty())
            text += QStringLiteral(" (") + portNote + QStringLiteral(")");
        ui->DevtypeCombo->addItem(text, DeviceTypeTable.at(i).id);
    }
    ui->DevtypeCombo->setCurrentIndex(select);
    connect(ui->DevtypeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::change_device_type);
}

// Language 1 installs m_translator; every other value installs m_qtTranslator instead. The swap
// comes before retranslateUi so tr picks up the new catalogue. The combo is set with its signal
// cut, so change_language is not re-entered. Row index is taken to equal the language code.
void MainWindow::retranslateWindow(uint8_t language)
{
    if (language == 1) {
        QCoreApplication::removeTranslator(&m_qtTranslator);
        QCoreApplication::installTranslator(&m_translator);
    } else {
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::installTranslator(&m_qtTranslator);
    }
    ui->retranslateUi(this);
    emit retranslate(language);
    // The CAN information was put into words in the language of its read.
    if (m_canInfoSource == CanInfoSource::Read)
        m_canInfoText = canInfoText(m_canInfoRead);
    else if (m_canInfoSource == CanInfoSource::Failed)
        m_canInfoText = tr("Отсутствует");
    m_connectionWindow->retranslate(language);
    if (m_confDialog)
        m_confDialog->retranslateUi();
    if (m_aboutDialog)
        m_aboutDialog->updateTexts(language);
    // Connected, the title keeps the device's name, as the connect put it.
    QString title = tr("Конфигуратор ") + QLatin1String(ProgramVersion);
    if (m_connected && !m_connectedDeviceName.isEmpty())
        title += QStringLiteral(" - ") + m_connectedDeviceName;
    setWindowTitle(title);
    // The icon path also goes through tr, so a translation can replace the logo.
    ui->KelmLogo->setPixmap(QPixmap(tr(":/icons/Kelm_logo.png")));
    if (ui->LanguageCombo->currentData(Qt::UserRole).toInt() != language) {
        disconnect(ui->LanguageCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   &MainWindow::change_language);
        ui->LanguageCombo->setCurrentIndex(language);
        connect(ui->LanguageCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &MainWindow::change_language);
    }
}

void MainWindow::applyDevTypeAndLanguage(uint8_t devType, uint8_t language)
{
    // The rebuild waits for the handler in a local event loop, where another
    // choice may arrive; a rebuild inside the running one would leave the
    // window between two types or languages, so the latest choice is kept
    // and applied once the running one ends.
    if (m_rebuilding) {
        m_pendingRebuild = {true, devType, language};
        return;
    }
    m_rebuilding = true;
    const uint8_t languageBefore = m_appliedLanguage;
    bool deferred = false;
    rebuildPages(devType, language);
    // Each queued request overwrites the one before it, so this loop builds only the latest
    // choice, and keeps going until none arrives during a rebuild. m_rebuilding stays set until
    // the loop is drained.
    while (m_pendingRebuild.wanted) {
        const PendingRebuild_t next = m_pendingRebuild;
        m_pendingRebuild = PendingRebuild_t();
        deferred = true;
        rebuildPages(next.devType, next.language);
    }
    m_rebuilding = false;
    // The retranslated form shows the idle text; the language slot sets the
    // connection state's text only after its own request.
    if (deferred && m_appliedLanguage != languageBefore)
        ui->connectToDeviceBttn->setText(m_connected ? tr("Отключиться") : tr("Соединиться"));
}

// Nothing happens when neither type nor language changed. Polling is stopped and the handler's
// commands drained before any page is touched; polling restarts only if it was active. The very
// first build only connects the language combo, and later ones clear the old pages first.
// Retranslation comes before the build, so new pages use the new translator. Tab positions return
// only when the type is unchanged.
void MainWindow::rebuildPages(uint8_t devType, uint8_t language)
{
    if (devType == m_appliedDevType && language == m_appliedLanguage)
        return;
    const bool polling = m_pollHandler.isActive();
    m_pollHandler.stop();
    waitAllCmdReset(IRQ_NO_BREAK);
    statusBar()->showMessage(tr("Идет загрузка вкладок ..."));

    if (m_appliedDevType == NothingApplied && m_appliedLanguage == NothingApplied) {
        connect(ui->LanguageCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &MainWindow::change_language, Qt::UniqueConnection);
    } else {
        clearDevicePages();
    }
    if (language != m_appliedLanguage)
        retranslateWindow(language);

    fillDevTypeCombo(devType);
    buildDevicePages(devType, language);
    if (devType == m_appliedDevType)
        restoreTabIndexes();

    // Both connections are made after the build, so adding tabs does not fire these slots.
    // UniqueConnection avoids a second link if one survived.
    connect(ui->sysStateTabs, &QTabWidget::currentChanged, this, &MainWindow::on_StatesCurrentTabChanged,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    connect(ui->sysSettingsTabs, &QTabWidget::currentChanged, this, &MainWindow::on_SettingsCurrentTabChanged,
            Qt::UniqueConnection);

    // The previous type is captured before the update, so the warning below fires only on a real
    // type change.
    const uint8_t previousType = m_appliedDevType;
    m_appliedDevType = devType;
    m_appliedLanguage = language;
    statusBar()->showMessage(m_connected ? tr("Устройство подключено") : tr("Устройство отключено"));
    if (polling)
        m_pollHandler.start();

    if (previousType != devType && m_connected && !m_devTypeMap.contains(devType)) {
        Prompts::show(this, QMessageBox::Warning, tr("Внимание"),
                      tr("Текущий тип программы \"Конфигуратор\" не подходит для выбранного типа блока "
                         "мониторинга, и может работать не корректно."));
    }
}

void MainWindow::if_dev_type_received()
{
    applyDevTypeAndLanguage(devTypeByte(), m_selectedLanguage);
}

// A row outside the table keeps the block's stored type. Otherwise the row's table id is written
// into the block before the rebuild.
void MainWindow::change_device_type()
{
    const int row = ui->DevtypeCombo->currentIndex();
    uint8_t type = devTypeByte();
    if (row >= 0 && row < DeviceTypeTable.size()) {
        type = uint8_t(DeviceTypeTable.at(row).id);
        setDevTypeByte(type);
    }
    applyDevTypeAndLanguage(type, m_selectedLanguage);
}

// The handler gets the new language by queued call, after the window has been rebuilt.
void MainWindow::change_language()
{
    m_selectedLanguage = uint8_t(ui->LanguageCombo->currentData(Qt::UserRole).toInt());
    applyDevTypeAndLanguage(devTypeByte(), m_selectedLanguage);
    ui->connectToDeviceBttn->setText(m_connected ? tr("Отключиться") : tr("Соединиться"));
    QMetaObject::invokeMethod(m_usbHandler, "set_current_language", Qt::QueuedConnection,
                              Q_ARG(uint8_t, m_selectedLanguage));
}

// The index argument is ignored; the current tab's title is looked up instead. A tab without a
// state entry emits no currentStateTabChanged, but updateSectionState still runs.
void MainWindow::on_StatesCurrentTabChanged(int index)
{
    Q_UNUSED(index)
    emit irqCommands(IRQ_NO_BREAK);
    const QString title = ui->sysStateTabs->tabText(ui->sysStateTabs->currentIndex());
    const auto it = m_stateTabMap.constFind(title);
    if (it != m_stateTabMap.constEnd())
        emit currentStateTabChanged(it.value());
    updateSectionState();
}

void MainWindow::on_SettingsCurrentTabChanged(int index)
{
    Q_UNUSED(index)
    emit irqCommands(IRQ_NO_BREAK);
}
