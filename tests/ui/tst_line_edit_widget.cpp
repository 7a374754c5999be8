// The line editor: the text each kind shows and the exact bytes it leaves in its storage.
#include "settings/line_edit_widget.h"

#include "guardedstorage.h"
#include "valuebytes.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMutex>
#include <QTextCodec>
#include <QValidator>
#include <QtEndian>
#include <QtTest>

namespace {

// Turns a string of hex digits into raw bytes, so each row can spell out the storage exactly as it
// sits in memory, with byte 0 first.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

using ValueBytes::leFloat;

// Encodes a UTF-8 literal in the Windows-1251 code page and pads it with zeros up to size bytes;
// the rows only pass texts whose encoding fits, for example four Cyrillic letters taking four of
// eight bytes.
QByteArray cp1251(const char *utf8, int size)
{
    QByteArray b = QTextCodec::codecForName("Windows-1251")->fromUnicode(QString::fromUtf8(utf8));
    b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

// Builds the editor's description around a raw pointer into the test's storage; the storage object
// is always created before the editor, so it outlives it. Label and tooltip are fixed so the
// layout test can check them.
LineEditDescr_t descr(int kind, int size, const QString &mask, uint8_t *value)
{
    LineEditDescr_t d;
    d.label = QStringLiteral("Row:");
    d.value = value;
    d.size = size;
    d.tooltip = QStringLiteral("tip");
    d.input_mask = mask;
    d.kind = kind;
    return d;
}

// Presses `key` in the field with the cursor at `cursor`.
void typeAt(QLineEdit *edit, int cursor, Qt::Key key)
{
    // Focus and cursor are set before the key so the key acts at that place, as a user's keystroke
    // would.
    edit->setFocus();
    edit->setCursorPosition(cursor);
    QTest::keyClick(edit, key);
}

} // namespace

// Each data-driven test builds a fresh storage, mutex and editor per row, so rows never share
// bytes or lock state.
class TstLineEditWidget : public QObject {
    Q_OBJECT
private slots:
    // What a freshly built editor shows; the storage is left as it was.
    void firstLoad_data()
    {
        // kind selects how the bytes are read (0 text, 1 float, 2 reversed bytes, 3 32-bit number,
        // 4 single byte, as the rows use them); size is the number of storage bytes the editor may
        // touch.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<QString>("shown");

        // The padded zeros end the shown text: 12 bytes hold "Hello" and seven zeros, and only
        // "Hello" is shown.
        QTest::newRow("text cut at zero") << 0 << 12 << QString() << cp1251("Hello", 12) << "Hello";
        // With no zero inside the size, all four bytes are shown and nothing beyond them is read.
        QTest::newRow("text without zero") << 0 << 4 << QString() << QByteArray("ABCD") << "ABCD";
        // The four Windows-1251 bytes are decoded back to the same Cyrillic word, so the code page
        // is applied both ways.
        QTest::newRow("text Cyrillic") << 0 << 8 << QString() << cp1251("Ключ", 8) << QString::fromUtf8("Ключ");
        QTest::newRow("text empty") << 0 << 5 << QString() << QByteArray(5, '\0') << QString();
        // leFloat gives the float's four bytes in little-endian order; the field shows the
        // shortest decimal that reads back as that float.
        QTest::newRow("float") << 1 << 4 << QString() << leFloat(55.75f) << "55.75";
        QTest::newRow("float zero") << 1 << 4 << QString() << leFloat(0) << "0";
        // A float not exactly a decimal shows the decimals that read back as it, not its double's digits.
        QTest::newRow("float latitude") << 1 << 4 << QString() << leFloat(55.75222f) << "55.75222";
        QTest::newRow("float negative longitude") << 1 << 4 << QString() << leFloat(-122.41942f) << "-122.41942";
        QTest::newRow("float smallest step") << 1 << 4 << QString() << leFloat(0.00001f) << "0.00001";
        QTest::newRow("float tenth") << 1 << 4 << QString() << leFloat(0.1f) << "0.1";
        // Kind 2 shows the last byte first: stored 2c 1b 0a is shown as 0a1b2c.
        QTest::newRow("bytes last first") << 2 << 3 << QString() << hex("2c1b0a") << "0a1b2c";
        // Under a mask starting with ">" the same reversal applies to all 8 bytes; these digits
        // hold no letters, so upper case changes nothing here.
        QTest::newRow("key masked upper case") << 2 << 8 << ">HHHHHHHHHHHHHHHH" << hex("0102030405060708")
                                               << "0807060504030201";
        // Kind 3 reads four bytes as a little-endian number and shows it in hex, most significant
        // digit first: 0d 0c 0b 0a is 0x0a0b0c0d.
        QTest::newRow("u32 most significant first") << 3 << 4 << QString() << hex("0d0c0b0a") << "0a0b0c0d";
        // The same number under an upper-case mask shows its hex letters in capitals.
        QTest::newRow("tag masked") << 3 << 4 << ">HHHHHHHH" << hex("0d0c0b0a") << "0A0B0C0D";
        // A single byte is shown as two lower-case hex digits, or upper case under the ">HH" mask
        // below.
        QTest::newRow("byte") << 4 << 1 << QString() << hex("0f") << "0f";
        QTest::newRow("byte masked") << 4 << 1 << ">HH" << hex("0f") << "0F";
        // The PIN mask's blank character is '-', and text() leaves blanks out, so two stored
        // digits followed by zeros show as "12".
        QTest::newRow("PIN") << 0 << 4 << "0000;-" << QByteArray("12\0\0", 4) << "12";
        // A kind no branch knows shows nothing and leaves the bytes alone.
        QTest::newRow("unknown kind") << 7 << 4 << QString() << hex("01020304") << QString();
        // A float needs four bytes and a 32-bit number four; with fewer, or with no bytes at all
        // for a byte kind, the field stays empty and nothing is read past the size.
        QTest::newRow("float in too small a field") << 1 << 2 << QString() << hex("0102") << QString();
        QTest::newRow("u32 in too small a field") << 3 << 3 << QString() << hex("010203") << QString();
        QTest::newRow("byte in no field") << 4 << 0 << QString() << QByteArray() << QString();
    }

    void firstLoad()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(QString, mask);
        QFETCH(QByteArray, initial);
        QFETCH(QString, shown);

        // storage.value() is the pointer handed to the editor; guardsIntact is checked after each
        // step, so a read or write past the size would fail the row.
        GuardedStorage storage(initial);
        // The editor receives this mutex; tryLock at the end proves the editor did not leave it
        // locked.
        QMutex mutex;
        line_edit_widget editor(&mutex, descr(kind, size, mask, storage.value()), nullptr);
        // The editor holds a single QLineEdit, found by type.
        QCOMPARE(editor.findChild<QLineEdit *>()->text(), shown);
        // Building the editor only reads: the bytes compare equal to what the row put in.
        QCOMPARE(storage.stored().toHex(), initial.toHex());
        QVERIFY(storage.guardsIntact());
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

    // A text put into the field (as typing would) and the bytes it leaves.
    void edit_data()
    {
        // initial is what the storage held before the edit; stored is the whole size after it, so
        // any byte left stale shows up.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");

        // A shorter old text is fully overwritten: "Hello!" and six zeros, never "Hello" plus
        // leftovers.
        QTest::newRow("text longer pads with zeros") << 0 << 12 << QString() << cp1251("Hello", 12) << "Hello!"
                                                     << cp1251("Hello!", 12);
        QTest::newRow("text fills without zero") << 0 << 4 << QString() << QByteArray(4, '\0') << "ABCD"
                                                 << QByteArray("ABCD");
        // Seventeen typed characters go into 12 bytes: only the first 12 are kept, with no
        // terminating zero.
        QTest::newRow("phone cut at size") << 0 << 12 << "+99999999999999999999" << QByteArray(12, '\0')
                                           << "+7912345678901234" << QByteArray("+79123456789");
        // Characters are converted to Windows-1251: the euro sign becomes its code-page byte 0x88,
        // and a character the code page lacks becomes '?'.
        QTest::newRow("text outside code page") << 0 << 3 << QString() << QByteArray(3, '\0')
                                                << QString::fromUtf8("a€中") << QByteArray("a\x88?");
        // A shorter PIN is padded with zeros over the old digits.
        QTest::newRow("PIN zero padded") << 0 << 4 << "0000;-" << QByteArray("1234") << "56"
                                         << QByteArray("56\0\0", 4);
        // An empty PIN zeroes all four bytes.
        QTest::newRow("PIN empty") << 0 << 4 << "0000;-" << QByteArray("1234") << QString()
                                   << QByteArray(4, '\0');
        // With a phone mask, an empty field and a field holding only the mask's literal "+" both
        // count as empty and zero the whole size.
        QTest::newRow("phone emptied") << 0 << 12 << "+99999999999999999999" << ValueBytes::text("+7912", 12)
                                       << QString() << QByteArray(12, '\0');
        QTest::newRow("phone of the plus alone") << 0 << 12 << "+99999999999999999999"
                                                 << ValueBytes::text("+7912", 12) << "+" << QByteArray(12, '\0');
        // One digit after the plus is a real value and is stored with its "+".
        QTest::newRow("phone one digit") << 0 << 12 << "+99999999999999999999" << QByteArray(12, '\0') << "+5"
                                         << ValueBytes::text("+5", 12);
        // Without a mask the same lone "+" is ordinary text and is stored.
        QTest::newRow("plus unmasked is a text") << 0 << 12 << QString() << QByteArray(12, '\0') << "+"
                                                 << ValueBytes::text("+", 12);
        // A point or a comma is accepted as the decimal separator; text that is not a number, an
        // empty field or two separators leave the old float untouched.
        QTest::newRow("float") << 1 << 4 << QString() << leFloat(1) << "12.5" << leFloat(12.5f);
        QTest::newRow("float decimal comma") << 1 << 4 << QString() << leFloat(1) << "12,5" << leFloat(12.5f);
        QTest::newRow("float no number stores nothing") << 1 << 4 << QString() << leFloat(1) << "x" << leFloat(1);
        QTest::newRow("float emptied stores nothing") << 1 << 4 << QString() << leFloat(1) << QString()
                                                      << leFloat(1);
        QTest::newRow("float two commas store nothing") << 1 << 4 << QString() << leFloat(1) << "1,2,5"
                                                        << leFloat(1);
        // Kind 2 is stored in reverse: the typed pairs 0A 1B 2D end up as bytes 2d 1b 0a.
        QTest::newRow("bytes pairs") << 2 << 3 << QString() << hex("000000") << "0A1B2D" << hex("2d1b0a");
        // Pairs are read from the left into the bytes from the last one down: 12 into byte 3, 34
        // into byte 2; the lone 5 and the missing fourth pair leave zeros, so nothing of the old
        // ff bytes survives.
        QTest::newRow("bytes five characters") << 2 << 4 << QString() << hex("ffffffff") << "12345"
                                               << hex("00003412");
        // A pair that is not hex stores zero for its byte: "zz" gives byte 1 = 00 and "11" gives
        // byte 0 = 11.
        QTest::newRow("bytes bad pair") << 2 << 2 << QString() << hex("ffff") << "zz11" << hex("1100");
        // Pairs beyond the size are dropped: in one byte only "ab" is stored.
        QTest::newRow("bytes beyond size ignored") << 2 << 1 << QString() << hex("00") << "abcd" << hex("ab");
        // Three typed pairs fill the three highest bytes, 0a into byte 7 down to 0c into byte 5,
        // and the remaining five are zeroed.
        QTest::newRow("key typed short") << 2 << 8 << ">HHHHHHHHHHHHHHHH" << QByteArray(8, '\0') << "0A0B0C"
                                         << hex("00000000000c0b0a");
        // Kind 3 parses hex and stores it little-endian: "1a" is 0x1a, stored as 1a 00 00 00,
        // replacing all four old bytes.
        QTest::newRow("u32") << 3 << 4 << QString() << hex("00000000") << "1a" << hex("1a000000");
        QTest::newRow("u32 masked short") << 3 << 4 << ">HHHHHHHH" << hex("ffffffff") << "1A" << hex("1a000000");
        // 0x100000000 does not fit in 32 bits and the row expects zero, not its low bits.
        QTest::newRow("u32 too large") << 3 << 4 << QString() << hex("01000000") << "100000000" << hex("00000000");
        // For a single byte only the low eight bits of the parsed value are kept: 0x1FF stores ff.
        QTest::newRow("byte low of larger") << 4 << 1 << QString() << hex("00") << "1FF" << hex("ff");
        // Unlike the float, a byte that is not a number is stored as zero instead of being left as
        // it was.
        QTest::newRow("byte no number") << 4 << 1 << QString() << hex("33") << "xy" << hex("00");
        QTest::newRow("byte masked") << 4 << 1 << ">HH" << hex("00") << "7e" << hex("7e");
        // A float in a three-byte field, and an unknown kind, write nothing whatever is typed.
        QTest::newRow("float too small stores nothing") << 1 << 3 << QString() << hex("010203") << "5"
                                                         << hex("010203");
        QTest::newRow("unknown kind stores nothing") << 9 << 2 << QString() << hex("0102") << "5" << hex("0102");
    }

    void edit()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(QString, mask);
        QFETCH(QByteArray, initial);
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);

        // Same setup as firstLoad; the QLineEdit is then driven directly.
        GuardedStorage storage(initial);
        QMutex mutex;
        line_edit_widget editor(&mutex, descr(kind, size, mask, storage.value()), nullptr);
        auto *edit = editor.findChild<QLineEdit *>();
        bool mutexFree = true;
        // Runs on each text change and records whether the editor's mutex is held at that moment;
        // a held mutex fails the row.
        connect(edit, &QLineEdit::textChanged, this, [&] {
            if (mutex.tryLock())
                mutex.unlock();
            else
                mutexFree = false;
        });
        // setText emits textChanged just as typing does, so the editor stores the text at once.
        edit->setText(text);
        QCOMPARE(storage.stored().toHex(), stored.toHex());
        QVERIFY(storage.guardsIntact());
        QVERIFY(mutexFree);

        // A reload shows what was stored and writes nothing new.
        editor.Get_data();
        QCOMPARE(storage.stored().toHex(), stored.toHex());
        QVERIFY(mutexFree);
    }

    void clear_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<QString>("shown");

        // Clear zeroes every byte and shows the zero value in each kind's own form: empty text,
        // sixteen zero digits under the key mask, "0" for the float, eight zeros for the tag.
        QTest::newRow("text") << 0 << 6 << QString() << QByteArray("abcdef") << QString();
        QTest::newRow("key") << 2 << 8 << ">HHHHHHHHHHHHHHHH" << hex("0102030405060708") << "0000000000000000";
        QTest::newRow("coordinate") << 1 << 4 << QString() << leFloat(37.5f) << "0";
        QTest::newRow("tag") << 3 << 4 << ">HHHHHHHH" << hex("0d0c0b0a") << "00000000";
    }

    void clear()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(QString, mask);
        QFETCH(QByteArray, initial);
        QFETCH(QString, shown);

        GuardedStorage storage(initial);
        QMutex mutex;
        line_edit_widget editor(&mutex, descr(kind, size, mask, storage.value()), nullptr);
        // Clear is called on an editor that was just loaded, so any byte not reached by the clear
        // would still hold its initial value.
        editor.Clear();
        QCOMPARE(editor.findChild<QLineEdit *>()->text(), shown);
        // All size bytes must be zero afterwards, whatever the kind.
        QCOMPARE(storage.stored(), QByteArray(size, '\0'));
        QVERIFY(storage.guardsIntact());
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

    // What Qt itself does: in a masked field Delete leaves a blank in place,
    // text() drops it and so moves every later digit one place left.
    void qtMaskedDeletion()
    {
        QLineEdit edit;
        edit.setInputMask(">HHHHHHHH");
        edit.setText("12345678");
        // Cursor 2 stands before the '3'; Delete blanks it instead of pulling the rest left.
        typeAt(&edit, 2, Qt::Key_Delete);
        QCOMPARE(edit.displayText(), QStringLiteral("12 45678"));
        QCOMPARE(edit.text(), QStringLiteral("1245678"));
    }

    // A digit deleted mid-field changes its own byte (key) or digit (tag) only.
    void midFieldDeletion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("stored");

        // Shown 0807060504030201; positions 4 and 5 show byte 5.
        QTest::newRow("key delete") << 2 << 8 << ">HHHHHHHHHHHHHHHH" << hex("0102030405060708") << 4
                                    << int(Qt::Key_Delete) << hex("0102030405000708");
        QTest::newRow("key backspace") << 2 << 8 << ">HHHHHHHHHHHHHHHH" << hex("0102030405060708") << 6
                                       << int(Qt::Key_Backspace) << hex("0102030405000708");
        // Shown 12345678; the 3 becomes a 0 and the rest stays in place.
        QTest::newRow("tag delete") << 3 << 4 << ">HHHHHHHH" << hex("78563412") << 2 << int(Qt::Key_Delete)
                                    << hex("78560412");
        // Deleting the last digit leaves "1234567"; with no digit after the blank it reads as
        // 0x01234567 and is stored as 67 45 23 01, so every digit moves one place.
        QTest::newRow("tag last digit") << 3 << 4 << ">HHHHHHHH" << hex("78563412") << 7 << int(Qt::Key_Delete)
                                        << hex("67452301");
        // Blanking the first digit of "a5" leaves "5", stored as 05.
        QTest::newRow("sensor address byte") << 4 << 1 << ">HH" << hex("a5") << 0 << int(Qt::Key_Delete)
                                             << hex("05");
    }

    void midFieldDeletion()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(QString, mask);
        QFETCH(QByteArray, initial);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QByteArray, stored);

        GuardedStorage storage(initial);
        // No mutex is passed here; the editor must work with a null mutex.
        line_edit_widget editor(nullptr, descr(kind, size, mask, storage.value()), nullptr);
        // The editor is shown so that the key events reach a visible field.
        editor.show();
        typeAt(editor.findChild<QLineEdit *>(), cursor, Qt::Key(key));
        QCOMPARE(storage.stored().toHex(), stored.toHex());
        QVERIFY(storage.guardsIntact());
    }

    // Typing a replacement digit over a blank puts it back into its own byte.
    void retypeAfterDeletion()
    {
        GuardedStorage storage(hex("0102030405060708"));
        line_edit_widget editor(nullptr, descr(2, 8, ">HHHHHHHHHHHHHHHH", storage.value()), nullptr);
        editor.show();
        auto *edit = editor.findChild<QLineEdit *>();
        typeAt(edit, 4, Qt::Key_Delete);
        // The cursor is put on the blank again, so the next key fills it instead of overtyping
        // another digit.
        edit->setCursorPosition(4);
        QTest::keyClicks(edit, "f");
        // Typing f into the blank restores a full pair "f6", stored in byte 5 only.
        QCOMPARE(storage.stored().toHex(), hex("0102030405f60708").toHex());
    }

    void nullStorage()
    {
        // A null value pointer: the field shows nothing, and editing, Clear and Get_data must
        // neither touch memory nor leave text in the field.
        line_edit_widget editor(nullptr, descr(0, 8, QString(), nullptr), nullptr);
        auto *edit = editor.findChild<QLineEdit *>();
        QCOMPARE(edit->text(), QString());
        edit->setText("abc");
        editor.Clear();
        editor.Get_data();
        QCOMPARE(edit->text(), QString());
    }

    // Rows for the float validator set in validator(); only a whole-string match counts as
    // acceptable.
    void validator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("coordinate") << "55.75" << true;
        QTest::newRow("negative") << "-37.12345" << true;
        // Six decimals are one more than the pattern's {0,5} allows.
        QTest::newRow("sixth decimal") << "55.123456" << false;
        QTest::newRow("second point") << "55.7.5" << false;
        QTest::newRow("decimal comma") << "55,75" << true;
        // The pattern allows one separator, point or comma, not both.
        QTest::newRow("point and comma") << "55.7,5" << false;
        QTest::newRow("letters") << "5a" << false;
        // A letter anywhere, even before the digits, breaks the match.
        QTest::newRow("number inside text") << "x55" << false;
    }

    void validator()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        GuardedStorage storage(leFloat(0));
        LineEditDescr_t d = descr(1, 4, QString(), storage.value());
        // Optional minus, any digits, at most one point or comma, then up to five decimals.
        d.validator_regexp = QStringLiteral("[-]?\\d*[\\.,]?\\d{0,5}");
        line_edit_widget editor(nullptr, d, nullptr);
        const QValidator *v = editor.findChild<QLineEdit *>()->validator();
        QVERIFY(v);
        // validate may move pos; it starts at 0 for each row.
        int pos = 0;
        // Intermediate results count as not acceptable here.
        QCOMPARE(v->validate(text, pos) == QValidator::Acceptable, acceptable);
    }

    // The PIN: dots while not edited, the digits in the storage.
    void secretField()
    {
        GuardedStorage storage(QByteArray("4321"));
        line_edit_widget editor(nullptr, descr(0, 4, "0000;-", storage.value()), nullptr);
        // The echo mode set on the editor is passed on to its QLineEdit.
        editor.setEchoMode(QLineEdit::PasswordEchoOnEdit);
        auto *edit = editor.findChild<QLineEdit *>();
        QCOMPARE(edit->echoMode(), QLineEdit::PasswordEchoOnEdit);
        // While not being edited the digits are shown as dots, yet text() still holds them.
        QVERIFY(!edit->displayText().contains(QStringLiteral("4321")));
        QCOMPARE(edit->text(), QStringLiteral("4321"));
        edit->setText("98");
        // A shorter PIN typed over "4321" is stored with zero padding.
        QCOMPARE(storage.stored(), QByteArray("98\0\0", 4));
    }

    void readOnlyStillReloads()
    {
        GuardedStorage storage(QByteArray("ab\0\0", 4));
        line_edit_widget editor(nullptr, descr(0, 4, QString(), storage.value()), nullptr);
        // Read-only blocks the user, not the reload: the field still follows the storage.
        editor.setEditable(false);
        auto *edit = editor.findChild<QLineEdit *>();
        QVERIFY(edit->isReadOnly());
        // The storage is changed behind the editor's back; only Get_data brings it into the field.
        storage.value()[0] = 'x';
        editor.Get_data();
        QCOMPARE(edit->text(), QStringLiteral("xb"));
        // setEditable(true) makes the field writable again.
        editor.setEditable(true);
        QVERIFY(!edit->isReadOnly());
    }

    void layout()
    {
        GuardedStorage storage(QByteArray(6, '\0'));
        line_edit_widget editor(nullptr, descr(0, 6, QString(), storage.value()), nullptr);
        // The layout has spacing 2 and margins 5, 0, 5, 0, with a spacer as its second item; the
        // field's maximum length equals the storage size.
        QLayout *l = editor.layout();
        QCOMPARE(l->spacing(), 2);
        QCOMPARE(l->contentsMargins(), QMargins(5, 0, 5, 0));
        QVERIFY(l->itemAt(1)->spacerItem());
        auto *edit = editor.findChild<QLineEdit *>();
        QCOMPARE(edit->maxLength(), 6);
        QCOMPARE(edit->minimumWidth(), 100);
        QCOMPARE(editor.findChild<QLabel *>()->text(), QStringLiteral("Row:"));
        QCOMPARE(edit->toolTip(), QStringLiteral("tip"));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TstLineEditWidget)
#include "tst_line_edit_widget.moc"
