/*
 * Keeps the firmware server's address and the account password. password() reads the key store
 * once and falls back to the default; a typed password waits in m_tried until the server judges
 * it. passwordAccepted() makes the tried password the kept one and writes it to the key store,
 * recording whether it lasts only this session. parseServer() and acceptableAccount() check user
 * input before it reaches a request.
 */
#include "canfwaccount.h"

#include "keystore.h"

const QString CanFwAccount::DefaultPassword = QStringLiteral("Hp4Rx2nB");
const QString CanFwAccount::PasswordKey = QStringLiteral("canFwPassword");

namespace {

// Control characters here are C0 (below 0x20), DEL and the C1 range 0x80 to 0x9F.
bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return true;
    }
    return false;
}

} // namespace

void CanFwAccount::setServer(const QString &host, quint16 port)
{
    m_host = host;
    m_port = port;
}

QString CanFwAccount::password()
{
    // A tried password wins over the kept one until the server has judged it.
    if (!m_tried.isEmpty())
        return m_tried;
    if (!m_passwordRead) {
        m_passwordRead = true;
        m_password = DefaultPassword;
        QString stored;
        bool found = false;
        // A failed read or a missing entry leaves the default in place; m_passwordRead is already
        // set, so the store is asked only once.
        if (KeyStore::current().read(PasswordKey, &stored, &found) && found)
            m_password = stored;
    }
    return m_password;
}

void CanFwAccount::tryPassword(const QString &password)
{
    m_tried = password;
}

bool CanFwAccount::passwordAccepted()
{
    // With nothing tried, the result only repeats whether the kept password is for this session
    // alone.
    if (m_tried.isEmpty())
        return !m_sessionOnly;
    m_password = m_tried;
    m_passwordRead = true;
    m_tried.clear();
    // When the write is refused, the password stays in memory and is flagged as session-only.
    m_sessionOnly = !KeyStore::current().write(PasswordKey, m_password);
    return !m_sessionOnly;
}

QString CanFwAccount::serverText() const
{
    return m_port == DefaultPort ? m_host : m_host + QLatin1Char(':') + QString::number(m_port);
}

bool CanFwAccount::parseServer(const QString &text, QString *host, quint16 *port)
{
    QString name = text.trimmed();
    uint number = DefaultPort;
    // The split is at the last colon: "srv:8080" gives host "srv" and port 8080, while "a:b:80"
    // leaves host "a:b", which the colon check below refuses.
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        // toUInt fails on empty text, so "srv:" is refused; "srv:0" and "srv:70000" fail the range
        // check.
        number = name.mid(colon + 1).toUInt(&ok);
        if (!ok || number < 1 || number > 65535)
            return false;
        name = name.left(colon);
    }
    if (name.isEmpty() || hasControl(name))
        return false;
    // The name goes into the Host line and the connection: nothing that
    // would change either.
    for (const QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('@') || c == QLatin1Char(':'))
            return false;
    }
    *host = name;
    *port = quint16(number);
    return true;
}

bool CanFwAccount::acceptableAccount(const QString &login, const QString &password)
{
    // The byte limits are one under Can_loader's LoginCapacity (200) and PasswordCapacity (100).
    return !login.isEmpty() && !hasControl(login) && !hasControl(password) && login.toLocal8Bit().size() <= 199 &&
           password.toLocal8Bit().size() <= 99;
}
