// line_edit_widget: edits one typed setting in the device data block (a text, a float or bytes in hexadecimal).
#pragma once

#include "lineeditdescr_t.h"

#include <QByteArray>
#include <QLineEdit>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QMutex;

class line_edit_widget : public QWidget {
    Q_OBJECT
public:
    // `mutex` guards the data block; null takes no lock.
    line_edit_widget(QMutex *mutex, const LineEditDescr_t &descr, QWidget *parent = nullptr);

    void setEditable(bool editable);
    void setEchoMode(QLineEdit::EchoMode mode);

public slots:
    void Get_data();
    void Clear();

private slots:
    void Update_setting();

private:
    // Bytes the kind converts, 0 when the descriptor cannot hold the kind at all.
    int convertedSize() const;
    QString textFromBytes(const QByteArray &bytes) const;
    QByteArray bytesFromText() const;
    QString positionalText() const;
    // The float a kind 1 text reads as; a decimal comma counts as the point.
    float floatFromText(bool *ok) const;
    void showStoredIfNoNumber();

    QMutex *m_mutex;
    uint8_t *m_value;
    int32_t m_size;
    int32_t m_kind;
    QChar m_blank;
    // What text() gives for the emptied masked field: the mask's literals alone ("+" of a phone).
    QString m_emptyMaskedText;
    QLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    QHBoxLayout *m_layout = nullptr;
    // True while the editor puts its own text into the line edit: nothing is written back then.
    bool m_loading = false;
};
