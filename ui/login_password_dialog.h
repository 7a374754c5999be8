// login_password_dialog: asks for a login and a password.
#pragma once

#include <QDialog>

class login_password_dialog : public QDialog {
    Q_OBJECT
public:
    explicit login_password_dialog(QWidget* parent = nullptr);

    QString login() const { return m_login; }
    QString password() const { return m_password; }

public slots:
    void set_login(const QString& loginstring);
    void set_pass(const QString& passstring);

private:
    QString m_login;
    QString m_password;
};
