// select_device_dialog: lets the user pick one terminal from the relay
// server's device list, with a free-text filter above the list.
#pragma once

#include <QDialog>
#include <QStringList>

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class select_device_dialog : public QDialog {
    Q_OBJECT
public:
    select_device_dialog(const QStringList& rows, QWidget* parent = nullptr);

    QString chosenDevice() const { return m_chosenDevice; }
    // Row of the full list that was chosen, or -1 while none is.
    int chosenRow() const { return m_chosenRow; }

public slots:
    void filter_devs(const QString& filterdata);
    void select_device(const QString& device);
    void accepted();

private:
    QString m_chosenDevice;
    QVBoxLayout* m_mainLayout;
    QHBoxLayout* m_buttonLayout;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QLineEdit* m_filter;
    QListWidget* m_list;
    QStringList m_rows;
    int m_chosenRow = -1;
};
