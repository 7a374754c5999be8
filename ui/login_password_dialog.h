// login_password_dialog: asks for a login and a password.
#pragma once

#include <QDialog>

class QLineEdit;

class login_password_dialog : public QDialog {
    Q_OBJECT
public:
    explicit login_password_dialog(QWidget* parent = nullptr);

    QString login() const { return m_login; }
    QString password() const { return m_password; }
    // Shows a login to start from.
    void presetLogin(const QString& login);

public slots:
    void set_login(const QString& loginstring);
    void set_pass(const QString& passstring);

private:
    QLineEdit* m_loginEdit = nullptr;
    QString m_login;
    QString m_password;
};
