// CanFwAccount: the CAN firmware server and its account. The host, port
// and login are preferences the window keeps; the password lives only in
// the key store (or for the session when no key store answers), read at
// its first use.
#pragma once

#include <QString>

class CanFwAccount {
public:
    static const QString DefaultPassword;
    static const QString PasswordKey;
    static constexpr quint16 DefaultPort = 80;

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QString login() const { return m_login; }
    void setServer(const QString &host, quint16 port);
    void setLogin(const QString &login) { m_login = login; }

    // The password the next fetch logs in with: a typed one the server has
    // not judged yet, else the key store's, else the default; the store is
    // asked once.
    QString password();
    // A typed password for the next fetches, kept nowhere until the server
    // takes it: one typo must not replace the working password.
    void tryPassword(const QString &password);
    // The server took the account: a tried password goes to the key store;
    // false when it lasts only this session because no key store took it.
    bool passwordAccepted();
    // The server refused the account: a tried password is dropped, and the
    // kept one is used again.
    void passwordRefused() { m_tried.clear(); }
    bool passwordForSessionOnly() const { return m_sessionOnly; }

    // "host" on port 80, else "host:port".
    QString serverText() const;
    // Reads "host[:port]"; false when it is no usable server address.
    static bool parseServer(const QString &text, QString *host, quint16 *port);
    // What the client can send: no control characters, a login of at most
    // 199 bytes and a password of at most 99 in the local 8-bit encoding.
    static bool acceptableAccount(const QString &login, const QString &password);

private:
    QString m_host;
    quint16 m_port = DefaultPort;
    QString m_login;
    QString m_password;
    QString m_tried;
    bool m_passwordRead = false;
    bool m_sessionOnly = false;
};
