/*
 * Binds a byte range of the shared settings block to a labelled QLineEdit, converting according to
 * kind. Kind 0 is Windows-1251 text, kind 1 a little-endian float shown in decimal, kind 2 bytes
 * shown as hex last first, kind 3 a little-endian 32-bit value shown as hex, and kind 4 one byte
 * shown as hex. Get_data copies the bytes under the mutex and shows their text with m_loading
 * raised, so the textChanged this causes writes nothing. Each edit by the user goes through
 * bytesFromText and is copied back only when it converts to exactly convertedSize bytes. Clear
 * zeroes the storage and reloads it.
 */
#include "line_edit_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QRegExp>
#include <QRegExpValidator>
#include <QTextCodec>
#include <QVariant>
#include <QtEndian>

#include <QLocale>

#include <algorithm>
#include <cstring>

namespace {

QTextCodec *cp1251()
{
    // The codec is looked up once, on the first call, and then reused.
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec;
}

// The character an input mask shows in an empty position (after ';', else a blank).
QChar maskBlank(const QString &mask)
{
    const int delimiter = mask.indexOf(QLatin1Char(';'));
    // ">HH;_" gives '_', and a mask with no ';' or nothing after it gives a blank.
    if (delimiter < 0 || delimiter + 1 >= mask.size())
        return QLatin1Char(' ');
    return mask.at(delimiter + 1);
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // Blanks and any other non-hex character give -1.
    return -1;
}

// The fewest decimals that read back as the same float: a float widened to double would
// show digits nobody typed (55.75222 as 55.752220153808594), more than the geozone fields'
// validator lets the user edit.
QString floatText(float value)
{
    // 2.0f already reads back as "2" with 0 decimals.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const QString text = QString::number(double(value), 'f', decimals);
        bool ok = false;
        if (QLocale::c().toFloat(text, &ok) == value && ok)
            return text;
    }
    // Reached when no precision up to 9 reads back equal, for example for NaN, which never
    // compares equal.
    return QVariant(value).toString();
}

} // namespace

line_edit_widget::line_edit_widget(QMutex *mutex, const LineEditDescr_t &descr, QWidget *parent)
    : QWidget(parent), m_mutex(mutex), m_value(descr.value), m_size(descr.size), m_kind(descr.kind),
      m_blank(maskBlank(descr.input_mask))
{
    m_label = new QLabel(descr.label, this);
    m_label->setToolTip(descr.tooltip);
    m_edit = new QLineEdit(this);
    // Only text gets a length limit; each Windows-1251 character is one byte, so characters match
    // bytes.
    if (m_kind == 0 && m_size > 0)
        m_edit->setMaxLength(m_size);
    m_edit->setToolTip(descr.tooltip);
    // A floor that FieldWidth only ever raises.
    m_edit->setMinimumWidth(100);
    if (!descr.validator_regexp.isEmpty())
        m_edit->setValidator(new QRegExpValidator(
                QRegExp(descr.validator_regexp, Qt::CaseSensitive, QRegExp::RegExp), m_edit));
    if (!descr.input_mask.isEmpty()) {
        m_edit->setInputMask(descr.input_mask);
        // The text of an empty masked field, literals only, which bytesFromText later treats as
        // empty.
        m_emptyMaskedText = m_edit->text();
    }

    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_label);
    m_layout->addStretch();
    m_layout->addWidget(m_edit);
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(5, 0, 5, 0);
    setContentsMargins(5, 0, 5, 0);

    // textChanged also fires on setText and clear, which is why Get_data raises m_loading.
    connect(m_edit, &QLineEdit::textChanged, this, &line_edit_widget::Update_setting);
    connect(m_edit, &QLineEdit::editingFinished, this, &line_edit_widget::showStoredIfNoNumber);
    Get_data();
}

void line_edit_widget::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}

void line_edit_widget::setEchoMode(QLineEdit::EchoMode mode)
{
    m_edit->setEchoMode(mode);
}

// The number of bytes read and written; 0 turns loading and saving off.
int line_edit_widget::convertedSize() const
{
    if (!m_value)
        return 0;
    switch (m_kind) {
    case 0:
        return m_size > 0 ? m_size : 0;
    case 1:
    case 3:
        return m_size >= 4 ? 4 : 0;
    case 2:
        return m_size >= 1 && m_size <= 255 ? m_size : 0;
    case 4:
        return m_size >= 1 ? 1 : 0;
    default:
        return 0;
    }
}

QString line_edit_widget::textFromBytes(const QByteArray &bytes) const
{
    switch (m_kind) {
    case 0: {
        const QString text = cp1251()->toUnicode(bytes);
        const int zero = text.indexOf(QChar(0));
        // Text stops at the first NUL: "AB\0\0" shows "AB".
        return zero < 0 ? text : text.left(zero);
    }
    case 1:
        return floatText(qFromLittleEndian<float>(bytes.constData()));
    case 2:
    case 3: {
        // The bytes 01 02 03 04 show as "04030201".
        QByteArray reversed(bytes.size(), '\0');
        std::reverse_copy(bytes.cbegin(), bytes.cend(), reversed.begin());
        return QString::fromLatin1(reversed.toHex());
    }
    case 4:
        return QString::fromLatin1(bytes.toHex());
    default:
        return QString();
    }
}

// A masked line edit's text() drops the blanks, which shifts every later
// digit left after a deletion mid-field; the displayed text keeps each
// character at its position, a blank standing for a missing one.
QString line_edit_widget::positionalText() const
{
    // With a password echo, displayText would show the echo characters, so text() is used.
    if (m_edit->inputMask().isEmpty() || m_edit->echoMode() != QLineEdit::Normal)
        return m_edit->text();
    return m_edit->displayText();
}

float line_edit_widget::floatFromText(bool *ok) const
{
    QString text = m_edit->text();
    // A decimal comma is read as the point, as the geozone validator allows.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return QLocale::c().toFloat(text, ok);
}

// Empty bytes when the text is no value: a float field keeps what it stores.
QByteArray line_edit_widget::bytesFromText() const
{
    const int n = convertedSize();
    QByteArray out(n, '\0');
    switch (m_kind) {
    case 0: {
        // An emptied masked field is an empty text, not its literals.
        if (!m_edit->inputMask().isEmpty() && m_edit->text() == m_emptyMaskedText)
            break;
        const QByteArray encoded = cp1251()->fromUnicode(m_edit->text());
        // Text longer than n is cut, and a shorter text leaves the rest zero.
        std::memcpy(out.data(), encoded.constData(), std::min<size_t>(encoded.size(), n));
        break;
    }
    case 1: {
        bool ok = false;
        const float f = floatFromText(&ok);
        // Empty bytes make Update_setting skip, so the float keeps its value.
        if (!ok)
            return QByteArray();
        qToLittleEndian<float>(f, out.data());
        break;
    }
    case 2: {
        const QString text = positionalText();
        for (int i = 0; i < n; ++i) {
            // Byte i comes from the hex pair at 2*(n-1-i): with n = 8, byte 0 is read from
            // characters 14 and 15; a missing or partial pair leaves the byte 0.
            const int pos = 2 * (n - 1 - i);
            if (pos + 1 >= text.size())
                continue;
            const int hi = text.at(pos) == m_blank ? -1 : hexDigit(text.at(pos));
            const int lo = text.at(pos + 1) == m_blank ? -1 : hexDigit(text.at(pos + 1));
            if (hi >= 0 && lo >= 0)
                out[i] = char(hi * 16 + lo);
        }
        break;
    }
    case 3:
    case 4: {
        QString text = positionalText();
        if (!m_edit->inputMask().isEmpty() && m_edit->echoMode() == QLineEdit::Normal) {
            int end = text.size();
            // Trailing blanks are dropped and inner ones read as 0: with a blank '_', "1_2_"
            // becomes "102".
            while (end > 0 && text.at(end - 1) == m_blank)
                --end;
            text.truncate(end);
            text.replace(m_blank, QLatin1Char('0'));
        }
        bool ok = false;
        const uint v = text.toUInt(&ok, 16);
        // Text that does not parse, an empty field included, leaves the zero-filled bytes, so 0 is
        // stored.
        if (!ok)
            break;
        if (m_kind == 3)
            qToLittleEndian<quint32>(v, out.data());
        else
            out[0] = char(v & 0xff);
        break;
    }
    default:
        break;
    }
    return out;
}

void line_edit_widget::Get_data()
{
    const int n = convertedSize();
    QByteArray bytes;
    if (n > 0) {
        QMutexLocker lock(m_mutex);
        // Bytes are copied under the lock; the conversion runs outside it.
        bytes = QByteArray(reinterpret_cast<const char *>(m_value), n);
    }
    const QString text = n > 0 ? textFromBytes(bytes) : QString();
    m_loading = true;
    if (text.isEmpty())
        m_edit->clear();
    else
        m_edit->setText(text);
    m_loading = false;
}

void line_edit_widget::Clear()
{
    if (convertedSize() > 0) {
        QMutexLocker lock(m_mutex);
        // Zeroes all m_size bytes of the field, which may be more than convertedSize.
        std::memset(m_value, 0, static_cast<size_t>(m_size));
    }
    Get_data();
}

void line_edit_widget::Update_setting()
{
    if (m_loading)
        return;
    const int n = convertedSize();
    if (n == 0)
        return;
    const QByteArray bytes = bytesFromText();
    // A size mismatch (a float that is no number) leaves the storage untouched.
    if (bytes.size() != n)
        return;
    QMutexLocker lock(m_mutex);
    std::memcpy(m_value, bytes.constData(), static_cast<size_t>(n));
}

// Typing may pass through texts that are no number ("-", an emptied field);
// once the user is done, the field shows what it still stores.
void line_edit_widget::showStoredIfNoNumber()
{
    // Only float fields are restored; other kinds store whatever their text converts to.
    if (m_kind != 1 || convertedSize() == 0)
        return;
    bool ok = false;
    floatFromText(&ok);
    if (!ok)
        Get_data();
}
