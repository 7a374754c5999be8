// Binding tables of settings pages: one line per editor (its title, the setting element and the bytes it edits),
// and the checks that a built page shows every field's own value and that an edit through one editor changes that
// editor's bytes and nothing else in the settings block.
#pragma once

#include "csystem.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/line_edit_widget.h"
#include "settings/settingfield.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace BindingTable {

enum class Kind {
    Spin,      // check editor, spin box only: u8/u16/u32 in low..high
    CheckSpin, // check editor, box and spin box: 0 off, else low..high
    Check,     // check editor, box only: 0 or 1
    Combo,     // combo editor: the item's position, high items
    Text,      // line editor of texts, at most high characters, zero-padded over width bytes
    Digits,    // as Text, digits only
    Hex32,     // line editor of kind 3: u32 shown as eight hexadecimal digits
    Hex8,      // line editor of kind 4: one byte shown as two hexadecimal digits
    PinUse,    // a plain check box: 2 ticked, 1 unticked
};

struct Binding {
    const char *title; // the row's label (%1 standing for the element's number counted from 1), or the name
                       // beside an editor without a label of its own
    uint16_t id;
    uint16_t index;
    int offset;
    int width;
    Kind kind;
    int low;
    int high;
};

// The table of one element's fields, for the element `index`.
inline QVector<Binding> atIndex(const QVector<Binding> &fields, uint16_t index)
{
    QVector<Binding> rows;
    for (Binding b : fields) {
        b.index = index;
        rows << b;
    }
    return rows;
}

inline QString titleOf(const Binding &b)
{
    const QString t = QString::fromUtf8(b.title);
    return t.contains(QLatin1String("%1")) ? t.arg(b.index + 1) : t;
}

inline QString nameOf(const Binding &b)
{
    return QStringLiteral("\"%1\" %2/%3 byte %4").arg(titleOf(b)).arg(b.id).arg(b.index).arg(b.offset);
}

inline QByteArray settingsBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&System.settings), int(sizeof System.settings));
}

// Every byte of the block gets a value of its own, so an editor bound to a neighbour shows something else.
inline void fillNoise()
{
    auto *p = reinterpret_cast<uint8_t *>(&System.settings);
    for (size_t i = 0; i < sizeof System.settings; ++i)
        p[i] = uint8_t((i * 7 + 0x31) ^ (i >> 8));
}

// The position of a field in the settings block, -1 when the device lacks it.
inline int positionOf(const Binding &b)
{
    const uint8_t *p = settingField(System, b.id, b.index, b.offset, b.width);
    return p ? int(p - reinterpret_cast<const uint8_t *>(&System.settings)) : -1;
}

inline quint32 mix(int salt)
{
    return quint32(salt + 1) * 2654435761u;
}

inline QByteArray textBytes(const QByteArray &text, int width)
{
    return text.left(width).leftJustified(width, '\0');
}

inline QByteArray textFor(const Binding &b, int salt, int length)
{
    QByteArray t;
    for (int k = 0; k < length; ++k)
        t += b.kind == Kind::Digits ? char('0' + (salt + k) % 10) : char('A' + (salt * 3 + k) % 26);
    return t;
}

// A value valid for the row's editor, its own for every salt as far as the range allows.
inline QByteArray seedFor(const Binding &b, int salt)
{
    switch (b.kind) {
    case Kind::Spin:
    case Kind::CheckSpin: {
        const quint64 range = quint64(qint64(b.high) - b.low) + 1;
        QByteArray out(4, '\0');
        qToLittleEndian(quint32(b.low + qint64(mix(salt) % range)), out.data());
        return out.left(b.width);
    }
    case Kind::Check:
        return QByteArray(1, '\1');
    case Kind::Combo:
        return QByteArray(1, char(mix(salt) % quint32(b.high)));
    case Kind::Text:
    case Kind::Digits:
        return textBytes(textFor(b, salt, b.high), b.width);
    case Kind::Hex32: {
        QByteArray out(4, '\0');
        qToLittleEndian(mix(salt) | 0x10101010u, out.data());
        return out;
    }
    case Kind::Hex8:
        return QByteArray(1, char(0x10 + mix(salt) % 0xe0));
    case Kind::PinUse:
        return QByteArray(1, '\2');
    }
    return QByteArray();
}

inline quint32 numberOf(const QByteArray &bytes)
{
    quint32 v = 0;
    for (int k = bytes.size() - 1; k >= 0; --k)
        v = (v << 8) | uint8_t(bytes[k]);
    return v;
}

inline QString hexOf(const QByteArray &littleEndian)
{
    QByteArray reversed(littleEndian.size(), '\0');
    std::reverse_copy(littleEndian.cbegin(), littleEndian.cend(), reversed.begin());
    return QString::fromLatin1(reversed.toHex()).toUpper();
}

inline QString labelOf(QWidget *editor)
{
    auto *l = editor ? editor->findChild<QLabel *>() : nullptr;
    return l ? l->text() : QString();
}

// The bound editor (check, line or combo editor) of the container whose label reads `title`.
inline QWidget *editorTitled(QWidget *container, const QString &title)
{
    if (!container)
        return nullptr;
    for (QWidget *w : container->findChildren<QWidget *>()) {
        const bool editor = qobject_cast<check_edit_widget *>(w) || qobject_cast<line_edit_widget *>(w)
                            || qobject_cast<combo_widget *>(w);
        if (editor && labelOf(w) == title)
            return w;
    }
    return nullptr;
}

// What the row's editor shows, compared with the bytes it stands for; empty when they agree.
inline QString showsOwnValue(const Binding &b, QWidget *editor, const QByteArray &value)
{
    if (!editor)
        return QStringLiteral("%1: no editor").arg(nameOf(b));
    if (b.kind != Kind::PinUse && editor->findChild<QLabel *>() && labelOf(editor) != titleOf(b))
        return QStringLiteral("%1: the editor is titled \"%2\"").arg(nameOf(b), labelOf(editor));
    QString shown;
    QString expected;
    switch (b.kind) {
    case Kind::Spin:
    case Kind::CheckSpin: {
        auto *spin = editor->findChild<QSpinBox *>();
        auto *box = editor->findChild<QCheckBox *>();
        shown = QString::number(spin ? spin->value() : -1);
        if (b.kind == Kind::CheckSpin)
            shown += box && box->isChecked() ? QStringLiteral(" ticked") : QStringLiteral(" unticked");
        expected = QString::number(numberOf(value)) + (b.kind == Kind::CheckSpin ? QStringLiteral(" ticked") : QString());
        break;
    }
    case Kind::Check: {
        auto *box = editor->findChild<QCheckBox *>();
        shown = box && box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
        expected = value[0] ? QStringLiteral("ticked") : QStringLiteral("unticked");
        break;
    }
    case Kind::Combo: {
        auto *combo = editor->findChild<QComboBox *>();
        shown = QString::number(combo ? combo->currentIndex() : -2);
        expected = QString::number(uint8_t(value[0]));
        break;
    }
    case Kind::Text:
    case Kind::Digits:
        shown = editor->findChild<QLineEdit *>()->text();
        expected = QString::fromLatin1(value.left(b.high).constData());
        break;
    case Kind::Hex32:
    case Kind::Hex8:
        shown = editor->findChild<QLineEdit *>()->text();
        expected = hexOf(value);
        break;
    case Kind::PinUse: {
        auto *box = qobject_cast<QCheckBox *>(editor);
        shown = box && box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
        expected = uint8_t(value[0]) > 1 ? QStringLiteral("ticked") : QStringLiteral("unticked");
        break;
    }
    }
    if (shown == expected)
        return QString();
    return QStringLiteral("%1 shows %2 instead of %3").arg(nameOf(b), shown, expected);
}

// Changes the row's value through its editor, as a user would, to another valid value; gives the bytes the
// field should then hold.
inline QByteArray editThrough(const Binding &b, QWidget *editor, const QByteArray &seeded)
{
    switch (b.kind) {
    case Kind::Spin:
    case Kind::CheckSpin: {
        const qint64 range = qint64(b.high) - b.low + 1;
        const qint64 v = b.low + (qint64(numberOf(seeded)) - b.low + std::max<qint64>(1, range / 2)) % range;
        editor->findChild<QSpinBox *>()->setValue(int(v));
        QByteArray out(4, '\0');
        qToLittleEndian(quint32(v), out.data());
        return out.left(b.width);
    }
    case Kind::Check: {
        auto *box = editor->findChild<QCheckBox *>();
        box->click();
        return QByteArray(1, box->isChecked() ? '\1' : '\0');
    }
    case Kind::Combo: {
        const int next = (uint8_t(seeded[0]) + 1) % b.high;
        editor->findChild<QComboBox *>()->setCurrentIndex(next);
        return QByteArray(1, char(next));
    }
    case Kind::Text:
    case Kind::Digits: {
        const QByteArray t = b.kind == Kind::Digits ? QByteArray("90") : QByteArray("new.host");
        editor->findChild<QLineEdit *>()->setText(QString::fromLatin1(t));
        return textBytes(t, b.width);
    }
    case Kind::Hex32:
    case Kind::Hex8: {
        QByteArray next = seeded;
        for (char &c : next)
            c = char(uint8_t(c) ^ 0x5a);
        editor->findChild<QLineEdit *>()->setText(hexOf(next));
        return next;
    }
    case Kind::PinUse: {
        auto *box = qobject_cast<QCheckBox *>(editor);
        box->click();
        return QByteArray(1, box->isChecked() ? '\2' : '\1');
    }
    }
    return QByteArray();
}

// The block against what it should hold: empty when equal, else the first bytes that differ and whose they are.
inline QString differences(const QByteArray &expected, const QByteArray &actual, const QVector<Binding> &rows)
{
    QStringList found;
    for (int i = 0; i < expected.size() && found.size() < 4; ++i) {
        if (expected[i] == actual[i])
            continue;
        QString owner = QStringLiteral("no row of the table");
        for (const Binding &b : rows) {
            const int at = positionOf(b);
            if (at >= 0 && i >= at && i < at + b.width)
                owner = nameOf(b);
        }
        found << QStringLiteral("block byte %1 (%2): %3 instead of %4")
                         .arg(i)
                         .arg(owner)
                         .arg(uint8_t(actual[i]), 2, 16, QLatin1Char('0'))
                         .arg(uint8_t(expected[i]), 2, 16, QLatin1Char('0'));
    }
    return found.join(QStringLiteral("; "));
}

// Seeds a table into the block, checks a page built on it and edits every row once.
struct Checker {
    QVector<Binding> rows;
    QVector<QByteArray> seeds;
    QByteArray expected;

    // After fillNoise() and whatever the page's other settings need: every row gets its own valid value.
    QString seed()
    {
        seeds.clear();
        for (int salt = 0; salt < rows.size(); ++salt) {
            const Binding &b = rows[salt];
            const int at = positionOf(b);
            if (at < 0)
                return QStringLiteral("%1: the device has no such field").arg(nameOf(b));
            seeds << seedFor(b, salt);
            std::memcpy(reinterpret_cast<char *>(&System.settings) + at, seeds.last().constData(),
                        size_t(b.width));
        }
        expected = settingsBytes();
        return QString();
    }

    // The page as built leaves the seeded block alone and shows every row's own value.
    QString showsSeeds(const std::function<QWidget *(const Binding &)> &editorOf) const
    {
        const QString changed = differences(expected, settingsBytes(), rows);
        if (!changed.isEmpty())
            return QStringLiteral("building the page changed the block: ") + changed;
        for (int r = 0; r < rows.size(); ++r) {
            const QString wrong = showsOwnValue(rows[r], editorOf(rows[r]), seeds[r]);
            if (!wrong.isEmpty())
                return wrong;
        }
        return QString();
    }

    // Row r edited through its editor: its bytes hold the new value, and no other byte of the block changed.
    QString edit(int r, QWidget *editor)
    {
        const Binding &b = rows[r];
        const QByteArray value = editThrough(b, editor, seeds[r]);
        expected.replace(positionOf(b), b.width, value);
        const QString changed = differences(expected, settingsBytes(), rows);
        if (!changed.isEmpty())
            return QStringLiteral("editing %1: %2").arg(nameOf(b), changed);
        return QString();
    }
};

} // namespace BindingTable
