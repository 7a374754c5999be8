// The CAN processor firmware from the firmware server: the button's action,
// the fetch with its attempts, progress and cancel, and the server account.
#include "mainwindow.h"

#include "csystem.h"
#include "prompts.h"
#include "settingssaver.h"

#include <QMutexLocker>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>

#include <cstring>

namespace {

constexpr int CanFwAttempts = 5;

const QString HostKey = QStringLiteral("canFwHost");
const QString PortKey = QStringLiteral("canFwPort");
const QString LoginKey = QStringLiteral("canFwLogin");

} // namespace

void MainWindow::readCanFwPreferences()
{
    QVariant v;
    QString host;
    quint16 port = CanFwAccount::DefaultPort;
    if (m_settingsSaver->getValue(HostKey, v)) {
        QString text = v.toString();
        QVariant p;
        if (m_settingsSaver->getValue(PortKey, p))
            text += QLatin1Char(':') + QString::number(p.toInt());
        // A stored server that could not be sent is asked for again.
        if (!CanFwAccount::parseServer(text, &host, &port)) {
            host.clear();
            port = CanFwAccount::DefaultPort;
        }
    }
    m_canFwAccount.setServer(host, port);
    if (m_settingsSaver->getValue(LoginKey, v) && CanFwAccount::acceptableAccount(v.toString(), QString()))
        m_canFwAccount.setLogin(v.toString());
}

void MainWindow::writeCanFwPreferences()
{
    // The password never goes here: it lives in the key store.
    m_settingsSaver->setValue(HostKey, m_canFwAccount.host());
    m_settingsSaver->setValue(PortKey, int(m_canFwAccount.port()));
    m_settingsSaver->setValue(LoginKey, m_canFwAccount.login());
}

bool MainWindow::askCanFwAccount()
{
    bool ok = false;
    const QString server = Prompts::current().getText(this, tr("Сервер ПО CAN-процессора"),
                                                      tr("Адрес сервера:") + QStringLiteral(" host[:port]"),
                                                      QLineEdit::Normal, m_canFwAccount.serverText(), &ok,
                                                      Qt::ImhUrlCharactersOnly);
    if (!ok)
        return false;
    QString login = m_canFwAccount.login();
    QString password;
    if (!Prompts::current().getAccount(this, &login, &password))
        return false;
    QString host;
    quint16 port = CanFwAccount::DefaultPort;
    if (!CanFwAccount::parseServer(server, &host, &port) || !CanFwAccount::acceptableAccount(login, password)) {
        Prompts::show(this, QMessageBox::Critical, tr("Ошибка"), tr("Недопустимый адрес сервера или учётная запись"));
        return false;
    }
    m_canFwAccount.setServer(host, port);
    m_canFwAccount.setLogin(login);
    // An empty password keeps the current one.
    if (!password.isEmpty())
        m_canFwAccount.tryPassword(password);
    return true;
}

void MainWindow::update_can_fw()
{
    if (m_canFwLoader) {
        m_canFwLoader->cancel();
        return;
    }
    if (!m_connected) {
        Prompts::show(this, QMessageBox::Warning, tr("Загрузка невозможна"),
                      tr("Для загрузки ПО необходимо подключить устройство"));
        return;
    }
    if (!m_idle) {
        emit irqCommands(IRQ_BREAK_POLLING);
        return;
    }
    if ((m_canFwAccount.host().isEmpty() || m_canFwAccount.login().isEmpty()) && !askCanFwAccount())
        return;
    emit irqCommands(IRQ_NO_BREAK);
    if (downloadCanFirmware())
        lockControls(false, m_canFwButton);
}

bool MainWindow::downloadCanFirmware()
{
    TCan_boot_inf info;
    {
        QMutexLocker lock(&m_dataMutex);
        std::memcpy(&info, &m_dataBlock->state.can.can_boot_inf, sizeof(info));
    }
    Can_loader loader;
    loader.setServer(m_canFwAccount.host(), m_canFwAccount.port());
    loader.setTimeouts(m_canFwTimeouts);
    loader.setDownloadCap(m_canFwDownloadCap);
    loader.setCredentials(m_canFwAccount.login(), m_canFwAccount.password());

    QProgressDialog progress(this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setRange(0, 0);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setCancelButtonText(tr("Отмена"));
    connect(&progress, &QProgressDialog::canceled, &progress, [&loader] { loader.cancel(); });

    // The deadline ends the attempts as a connection error would.
    bool deadlinePassed = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &deadline, [&] {
        deadlinePassed = true;
        loader.cancel();
    });
    deadline.start(m_canFwDeadlineMs);

    QByteArray image;
    int result = CAN_LOADER_CONNECTION_ERROR;
    m_canFwLoader = &loader;
    for (int attempt = 1; attempt <= CanFwAttempts; ++attempt) {
        progress.setLabelText(
                tr("Загрузка ПО CAN-процессора с сервера, попытка %1 из %2").arg(attempt).arg(CanFwAttempts));
        progress.show();
        result = loader.downloadFirmware(info, image, false);
        if (deadlinePassed)
            result = CAN_LOADER_CONNECTION_ERROR;
        if (result != CAN_LOADER_CONNECTION_ERROR || deadlinePassed)
            break;
    }
    m_canFwLoader = nullptr;
    progress.hide();

    // Only the server tells a typed password right: it is stored once the
    // file came, dropped when the login answer gave no session or the file
    // was refused under one, and tried again at the next press after
    // anything else (no connection, a bad key before the login, cancelled).
    if (result == CAN_LOADER_OK)
        m_canFwAccount.passwordAccepted();
    else if (result == CAN_LOADER_ID_ERROR || (result == CAN_LOADER_AUTH_ERROR && loader.sessionGiven()))
        m_canFwAccount.passwordRefused();

    QString text;
    switch (result) {
    case CAN_LOADER_OK:
        text = tr("Обновление ПО CAN-процессора загружено");
        break;
    case CAN_LOADER_AUTH_ERROR:
        text = tr("Ошибка авторизации, неправильный логин или пароль");
        break;
    case CAN_LOADER_ID_ERROR:
        text = tr("Ошибка ID CAN-процессора");
        break;
    case CAN_LOADER_CONNECTION_ERROR:
        text = tr("Ошибка подключения к серверу RUV-EZU");
        break;
    case CAN_LOADER_NO_UPDATE:
        text = tr("Для данного процессора обновления отсутствуют");
        break;
    case CAN_LOADER_MEMORY_ERROR:
        text = tr("Ошибка памяти во время обновления");
        break;
    case CAN_LOADER_CANCELLED:
        text = tr("Обновление ПО CAN-процессора отменено");
        break;
    default:
        text = tr("Неизвестная ошибка во время загрузки ПО");
        break;
    }
    statusBar()->showMessage(text);

    if (result == CAN_LOADER_OK) {
        emit update_can_firmware(image);
        return true;
    }
    // A refused account, a login answered without a session or an
    // unreachable server: offer both again for the next press.
    if (result == CAN_LOADER_AUTH_ERROR || result == CAN_LOADER_ID_ERROR || result == CAN_LOADER_CONNECTION_ERROR)
        askCanFwAccount();
    return false;
}
