// Binding tables: which bytes of the device data block each editor of a settings page shows and edits.
// A page test writes its table by hand, fills the settings area with a pattern and seeds every row's bytes with
// a value of its own, builds the page and hands the editors it shows, one per row, to checkBindings(): each row
// must show its own bytes, and an edit through each row's widget must change those bytes and nothing else in the
// whole data block.
#pragma once

#include "csystem.h"
#include "settings/check_edit_widget.h"
#include "settings/combo_widget.h"
#include "settings/line_edit_widget.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVector>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>

namespace bindings {

// How a row shows its bytes.
enum class Shape {
    Check,  // check editor, box only: 0 or 1
    Both,   // check editor, box and spin box: 0 unticked, else min..max
    Spin,   // check editor, spin box only: min..max
    Combo,  // combo editor: the item's position, 0..max
    Text,   // line editor of a text as long as its bytes, zero-padded when shorter
    Digits, // such a text of digits
    Phone,  // '+' and digits, the '+' the mask's own
    Float,  // line editor of a float
    Hex,    // line editor of the bytes in hexadecimal, last byte first
    Sensor, // such digits read-only beside a button that clears them
    PinUse, // a plain check box: 2 ticked, 1 unticked
};

struct Binding {
    QString title;
    uint16_t id;
    uint16_t index;
    int offset;
    int width;
    Shape shape;
    // Spin box range; for a combo box 0 and the last item's position.
    int min = 0;
    int max = 0;
};

using Table = QVector<Binding>;

// A row as the page shows it: its title and its editor.
struct Shown {
    QString title;
    QWidget *editor;
};

inline QByteArray blockBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&System), int(sizeof(CSystem)));
}

// Offset of a row's bytes in the block, or -1 when the device lacks them.
inline int blockOffset(const Binding &b)
{
    uint8_t *storage = nullptr;
    const int size = System.Find_setting(b.id, b.index, &storage);
    if (!storage || b.offset < 0 || b.offset + b.width > size)
        return -1;
    return int(storage - reinterpret_cast<uint8_t *>(&System)) + b.offset;
}

inline QString nameOf(const Binding &b)
{
    return QStringLiteral("'%1' (%2 index %3 bytes %4..%5)")
            .arg(b.title)
            .arg(b.id)
            .arg(b.index)
            .arg(b.offset)
            .arg(b.offset + b.width - 1);
}

inline QByteArray littleEndian(qint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

inline qint64 fromLittleEndian(const QByteArray &bytes)
{
    qint64 v = 0;
    for (int i = bytes.size() - 1; i >= 0; --i)
        v = v << 8 | uint8_t(bytes[i]);
    return v;
}

inline QByteArray textBytes(const QString &text, int width)
{
    QByteArray bytes = text.toLatin1().left(width);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

inline QString textOf(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

inline QByteArray floatBytes(float f)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<float>(f, bytes.data());
    return bytes;
}

// The lowest value a ticked row holds: a check-and-spin row stores 0 for unticked.
inline int lowest(const Binding &b)
{
    return b.shape == Shape::Both ? std::max(b.min, 1) : b.min;
}

// Row k's own value, valid for its editor: wide numbers get a different byte in each place, narrow ranges step
// through their values, texts and identifiers differ per row.
inline QByteArray seedValue(const Binding &b, int k)
{
    switch (b.shape) {
    case Shape::Check:
        return littleEndian(k % 2, b.width);
    case Shape::Both:
    case Shape::Spin:
    case Shape::Combo: {
        const qint64 lo = lowest(b);
        const qint64 range = qint64(b.max) - lo + 1;
        if (b.max < 0x3000)
            return littleEndian(lo + (7 * k + 3) % range, b.width);
        qint64 v = std::max(lo, qint64((0x20 + k % 0xd0) << 8 | ((0x61 + 3 * k) & 0xff)));
        for (int i = 2; i < b.width; ++i)
            v |= qint64(0x11 + (k + 13 * i) % 0x5f) << (8 * i);
        return littleEndian(v > b.max ? lo + v % range : v, b.width);
    }
    case Shape::Text: {
        QString text;
        for (int i = 0; i < b.width; ++i)
            text += QChar('A' + (3 * k + i) % 26);
        return textBytes(text, b.width);
    }
    case Shape::Digits:
        return textBytes(QStringLiteral("%1").arg((4821 + 1237 * k) % 10000, b.width, 10, QLatin1Char('0')), b.width);
    case Shape::Phone:
        return textBytes(QStringLiteral("+79%1").arg((123456789 + 1111111 * k) % 1000000000, b.width - 3, 10,
                                                   QLatin1Char('0')),
                         b.width);
    case Shape::Float:
        return floatBytes(float(k % 80) + 0.25f);
    case Shape::Hex:
    case Shape::Sensor: {
        QByteArray bytes(b.width, '\0');
        for (int i = 0; i < b.width; ++i)
            bytes[i] = char((0x11 + 8 * k + i) & 0xff);
        return bytes;
    }
    case Shape::PinUse:
        // Ticked: the PIN field beside the box takes typing only then.
        return littleEndian(2, b.width);
    }
    return QByteArray();
}

// Another valid value for the row, or empty when its widget offers none. A text gets shorter too, so the edit
// must also clear the bytes its old end stood in.
inline QByteArray editedValue(const Binding &b, const QByteArray &seed)
{
    switch (b.shape) {
    case Shape::Check:
        return littleEndian(fromLittleEndian(seed) ? 0 : 1, b.width);
    case Shape::Both:
    case Shape::Spin:
    case Shape::Combo: {
        const qint64 v = fromLittleEndian(seed);
        if (lowest(b) == b.max)
            return b.shape == Shape::Both ? littleEndian(0, b.width) : QByteArray();
        return littleEndian(v == b.max ? v - 1 : v + 1, b.width);
    }
    case Shape::Text:
    case Shape::Digits: {
        QString text = textOf(seed);
        text.truncate(std::max(1, text.size() / 2));
        for (QChar &c : text)
            c = c.isDigit() ? QChar('0' + (c.digitValue() + 1) % 10) : QChar('A' + (c.unicode() - 'A' + 1) % 26);
        return textBytes(text, b.width);
    }
    case Shape::Phone: {
        QString text = textOf(seed);
        for (QChar &c : text) {
            if (c.isDigit())
                c = QChar('0' + (c.digitValue() + 1) % 10);
        }
        return textBytes(text, b.width);
    }
    case Shape::Float:
        return floatBytes(qFromLittleEndian<float>(seed.constData()) + 1.5f);
    case Shape::Hex: {
        QByteArray bytes = seed;
        for (char &c : bytes)
            c = char(c ^ 0x5a);
        return bytes;
    }
    case Shape::Sensor:
        return QByteArray(b.width, '\0');
    case Shape::PinUse:
        return littleEndian(fromLittleEndian(seed) > 1 ? 1 : 2, b.width);
    }
    return QByteArray();
}

inline QString hexText(const QByteArray &bytes)
{
    QByteArray reversed = bytes;
    std::reverse(reversed.begin(), reversed.end());
    return QString::fromLatin1(reversed.toHex()).toUpper();
}

// What the row's editor shows, in the form expectedText() gives for its bytes; empty when it is not the editor
// the shape needs.
inline QString shownText(QWidget *editor, const Binding &b)
{
    auto *check = editor->findChild<QCheckBox *>();
    auto *spin = editor->findChild<QSpinBox *>();
    switch (b.shape) {
    case Shape::Check:
        return qobject_cast<check_edit_widget *>(editor) && check && !spin ? QString::number(check->isChecked())
                                                                            : QString();
    case Shape::Both:
        if (!qobject_cast<check_edit_widget *>(editor) || !check || !spin)
            return QString();
        return check->isChecked() ? QString::number(spin->value()) : QStringLiteral("0");
    case Shape::Spin:
        return qobject_cast<check_edit_widget *>(editor) && spin && !check ? QString::number(spin->value())
                                                                           : QString();
    case Shape::Combo:
        return qobject_cast<combo_widget *>(editor) ? QString::number(editor->findChild<QComboBox *>()->currentIndex())
                                                    : QString();
    case Shape::Text:
    case Shape::Digits:
    case Shape::Phone:
    case Shape::Float:
    case Shape::Hex:
    case Shape::Sensor:
        return qobject_cast<line_edit_widget *>(editor) ? editor->findChild<QLineEdit *>()->text() : QString();
    case Shape::PinUse: {
        auto *box = qobject_cast<QCheckBox *>(editor);
        return box ? QString::number(box->isChecked() ? 2 : 1) : QString();
    }
    }
    return QString();
}

inline QString expectedText(const Binding &b, const QByteArray &bytes)
{
    switch (b.shape) {
    case Shape::Check:
    case Shape::Both:
    case Shape::Spin:
    case Shape::Combo:
    case Shape::PinUse:
        return QString::number(fromLittleEndian(bytes));
    case Shape::Text:
    case Shape::Digits:
    case Shape::Phone:
        return textOf(bytes);
    case Shape::Float:
        return QString::number(double(qFromLittleEndian<float>(bytes.constData())));
    case Shape::Hex:
    case Shape::Sensor:
        return hexText(bytes);
    }
    return QString();
}

inline QString normalised(const Binding &b, const QString &shown)
{
    if (b.shape == Shape::Float)
        return QString::number(double(QLocale::c().toFloat(shown)));
    return shown;
}

inline void typeInto(QWidget *field, const QString &text)
{
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        spin->selectAll();
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Enter);
}

// Changes the row to `to` as a user would: toggles, types, picks the neighbouring item or presses the button.
inline void edit(QWidget *editor, const Binding &b, const QByteArray &seed, const QByteArray &to)
{
    switch (b.shape) {
    case Shape::Check:
        editor->findChild<QCheckBox *>()->click();
        return;
    case Shape::Both:
        if (fromLittleEndian(to) == 0) {
            editor->findChild<QCheckBox *>()->click();
            return;
        }
        typeInto(editor->findChild<QSpinBox *>(), QString::number(fromLittleEndian(to)));
        return;
    case Shape::Spin:
        typeInto(editor->findChild<QSpinBox *>(), QString::number(fromLittleEndian(to)));
        return;
    case Shape::Combo:
        QTest::keyClick(editor->findChild<QComboBox *>(),
                        fromLittleEndian(to) > fromLittleEndian(seed) ? Qt::Key_Down : Qt::Key_Up);
        return;
    case Shape::Text:
    case Shape::Digits:
        typeInto(editor->findChild<QLineEdit *>(), textOf(to));
        return;
    case Shape::Phone:
        // The '+' is the mask's own.
        typeInto(editor->findChild<QLineEdit *>(), textOf(to).mid(1));
        return;
    case Shape::Float:
        typeInto(editor->findChild<QLineEdit *>(),
                 QString::number(double(qFromLittleEndian<float>(to.constData())), 'f', 2));
        return;
    case Shape::Hex:
        typeInto(editor->findChild<QLineEdit *>(), hexText(to));
        return;
    case Shape::Sensor:
        editor->parentWidget()->findChild<QPushButton *>()->click();
        return;
    case Shape::PinUse:
        qobject_cast<QCheckBox *>(editor)->click();
        return;
    }
}

// The block against what it should hold: empty when equal, else the first bytes that differ and the table rows
// whose bytes they are.
inline QString strayBytes(const QByteArray &expected, const QByteArray &actual, const Table &table)
{
    QVector<int> where;
    for (const Binding &b : table)
        where << blockOffset(b);
    QStringList found;
    int count = 0;
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (expected[i] == actual[i])
            continue;
        if (++count > 8)
            continue;
        QString owner = QStringLiteral("no row");
        for (int r = 0; r < table.size(); ++r) {
            if (where[r] >= 0 && i >= where[r] && i < where[r] + table[r].width)
                owner = nameOf(table[r]);
        }
        found << QStringLiteral("block byte %1 (%2): %3 instead of %4")
                         .arg(i)
                         .arg(owner)
                         .arg(uint8_t(actual[i]), 2, 16, QLatin1Char('0'))
                         .arg(uint8_t(expected[i]), 2, 16, QLatin1Char('0'));
    }
    if (count > found.size())
        found << QStringLiteral("%1 bytes in all").arg(count);
    return found.join(QStringLiteral(", "));
}

// Fills the whole settings area with a pattern, no byte of it 0, so a row bound elsewhere shows a value not its
// own. A page test fills first, then sets what its page needs besides its table, then seeds.
inline void fill()
{
    auto *area = reinterpret_cast<uint8_t *>(&System.settings);
    for (size_t i = 0; i < sizeof(System.settings); ++i)
        area[i] = uint8_t(0x80 | ((i * 37 + 5) & 0x7f));
}

// Every row's bytes get its own value; the bytes between rows and the rest of each setting keep what they hold.
inline void seed(const Table &table)
{
    for (int k = 0; k < table.size(); ++k) {
        const int at = blockOffset(table[k]);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("the device lacks the bytes of %1").arg(nameOf(table[k]))));
        const QByteArray value = seedValue(table[k], k);
        std::memcpy(System.At(uint16_t(at)), value.constData(), size_t(value.size()));
    }
}

// The seeded block against the built page `shown`: titles in page order, nothing touched by the build, every
// row showing its own value, and each edit changing its own row's bytes alone.
inline void checkBindings(const Table &table, const QVector<Shown> &shown, const QByteArray &seeded)
{
    QVector<int> where;
    for (const Binding &b : table)
        where << blockOffset(b);
    for (int r = 0; r < table.size(); ++r) {
        for (int o = 0; o < r; ++o) {
            QVERIFY2(where[r] + table[r].width <= where[o] || where[o] + table[o].width <= where[r],
                     qPrintable(QStringLiteral("the table gives %1 and %2 the same bytes")
                                        .arg(nameOf(table[r]), nameOf(table[o]))));
        }
    }

    QStringList expectedTitles;
    QStringList shownTitles;
    for (const Binding &b : table)
        expectedTitles << b.title;
    for (const Shown &s : shown)
        shownTitles << s.title;
    QCOMPARE(shownTitles, expectedTitles);

    const QString touched = strayBytes(seeded, blockBytes(), table);
    QVERIFY2(touched.isEmpty(), qPrintable(QStringLiteral("building the page changed %1").arg(touched)));

    for (int r = 0; r < table.size(); ++r) {
        const Binding &b = table[r];
        const QByteArray value = seeded.mid(where[r], b.width);
        QVERIFY2(shown[r].editor, qPrintable(QStringLiteral("%1 has no editor").arg(nameOf(b))));
        const QString got = normalised(b, shownText(shown[r].editor, b));
        QVERIFY2(got == expectedText(b, value), qPrintable(QStringLiteral("%1 shows '%2', its own bytes hold '%3'")
                                                                   .arg(nameOf(b), got, expectedText(b, value))));
    }

    for (int r = 0; r < table.size(); ++r) {
        const Binding &b = table[r];
        const QByteArray before = blockBytes();
        const QByteArray from = before.mid(where[r], b.width);
        const QByteArray to = editedValue(b, from);
        if (to.isEmpty())
            continue;
        QVERIFY2(to != from, qPrintable(nameOf(b)));
        edit(shown[r].editor, b, from, to);
        QByteArray expected = before;
        expected.replace(where[r], b.width, to);
        const QString wrong = strayBytes(expected, blockBytes(), table);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("after editing %1 the block differs from the expected one at %2")
                                    .arg(nameOf(b), wrong)));
    }
}

inline QString labelOf(QWidget *editor)
{
    auto *label = editor ? editor->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QString();
}

inline bool isEditor(QWidget *w)
{
    return qobject_cast<check_edit_widget *>(w) || qobject_cast<combo_widget *>(w)
           || qobject_cast<line_edit_widget *>(w);
}

// The editors a cell or a container holds, in layout order.
inline QVector<QWidget *> editorsIn(QWidget *w)
{
    if (!w)
        return {};
    if (isEditor(w))
        return {w};
    QVector<QWidget *> list;
    for (int i = 0; w->layout() && i < w->layout()->count(); ++i) {
        QWidget *item = w->layout()->itemAt(i)->widget();
        if (item && isEditor(item))
            list << item;
    }
    return list;
}

inline QString joined(QStringList parts)
{
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" / "));
}

// The editors laid out in a container, each titled by its label.
inline QVector<Shown> shownInLayout(QWidget *container)
{
    QVector<Shown> rows;
    for (QWidget *e : editorsIn(container))
        rows << Shown{labelOf(e), e};
    return rows;
}

// The editors in a page's tree or table, row by row and column by column, each titled by the texts of the
// groups above it, for a cell beside the first column by its row's first cell and the title row's text of
// its column, and by its own label.
inline QVector<Shown> shownInView(QTreeView &view)
{
    QVector<Shown> rows;
    const QAbstractItemModel *m = view.model();
    std::function<void(const QModelIndex &, const QStringList &)> walk = [&](const QModelIndex &parent,
                                                                             const QStringList &path) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            for (int c = 0; c < m->columnCount(parent); ++c) {
                const QModelIndex cell = m->index(r, c, parent);
                QStringList place = path;
                if (c > 0)
                    place << m->index(r, 0, parent).data().toString() << m->index(0, c, parent).data().toString();
                for (QWidget *e : editorsIn(view.indexWidget(cell)))
                    rows << Shown{joined(place + QStringList{labelOf(e)}), e};
            }
            const QModelIndex first = m->index(r, 0, parent);
            if (m->rowCount(first) > 0)
                walk(first, path + QStringList{first.data().toString()});
        }
    };
    walk(QModelIndex(), {});
    return rows;
}

// The bound editor inside a container whose label reads `title`, titled by it; no editor when there is none.
inline Shown titled(QWidget *container, const QString &title)
{
    for (QWidget *w : container ? container->findChildren<QWidget *>() : QList<QWidget *>()) {
        if (isEditor(w) && labelOf(w) == title)
            return {title, w};
    }
    return {QString(), nullptr};
}

// A page's editors looked up row by row, for pages whose table holds a part of what they show.
inline QVector<Shown> shownBy(const Table &table, const std::function<Shown(const Binding &)> &lookup)
{
    QVector<Shown> rows;
    for (const Binding &b : table)
        rows << lookup(b);
    return rows;
}

} // namespace bindings
