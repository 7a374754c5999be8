// State cells: what a cell answers the view for each kind and data type, within its storage.
#include "csystem.h"
#include "state/state_item.h"
#include "state/staterows.h"
#include "valuebytes.h"

#include <QDateTime>
#include <QMutex>
#include <QtTest>

#include <vector>

// Registers the Kind enum with the meta-type system so it can be carried in a QVariant.
Q_DECLARE_METATYPE(StateItemDescr_t::Kind)

namespace {

using ValueBytes::le32;
using ValueBytes::leFloat;

// Builds a date and time in local time, matching how date cells are expected to come back. The
// time parts default to midnight.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

} // namespace

// Checks State_item on its own. Each row builds a descriptor over a buffer and compares what
// data() returns for each role.
class TstStateItem : public QObject {
    Q_OBJECT
private slots:
    void display_data()
    {
        // Kind and data type are kept as ints and cast into the descriptor's fields in display.
        // The length column is 0 in every row except the text and hex rows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QByteArray>("storage");
        QTest::addColumn<int>("length");
        QTest::addColumn<QVariant>("expected");

        const QByteArray u64max = QByteArray(8, '\xff');
        // Kind 0 is a number whose width comes from the data type: 1 and 7 are one byte, 2 is two,
        // 3 is an unsigned 32-bit value, 4 is a float and 8 is 64 bits. Values are read
        // little-endian, so bytes 34 12 give 0x1234.
        QTest::newRow("u8") << 0 << 1 << QByteArray("\xc8", 1) << 0 << QVariant(int(200));
        QTest::newRow("flag byte") << 0 << 7 << QByteArray("\x01", 1) << 0 << QVariant(int(1));
        QTest::newRow("u16") << 0 << 2 << QByteArray("\x34\x12", 2) << 0 << QVariant(int(0x1234));
        // The u32 maximum must come back as uint. The type comparison in display would reject an
        // int holding -1.
        QTest::newRow("u32 max") << 0 << 3 << le32(4294967295u) << 0 << QVariant(uint(4294967295u));
        QTest::newRow("float") << 0 << 4 << leFloat(-0.5f) << 0 << QVariant(float(-0.5f));
        // A zero float and a zero u64 come back as int 0 rather than their own types. display
        // compares userType, so these rows depend on that.
        QTest::newRow("float zero is int") << 0 << 4 << leFloat(0.0f) << 0 << QVariant(int(0));
        // A float of -150 is shown as the text "ошибка" instead of a number.
        QTest::newRow("float error marker") << 0 << 4 << leFloat(-150.0f) << 0 << QVariant(QStringLiteral("ошибка"));
        QTest::newRow("u64") << 0 << 8 << u64max << 0 << QVariant(qulonglong(~0ull));
        QTest::newRow("u64 zero is int") << 0 << 8 << QByteArray(8, '\0') << 0 << QVariant(int(0));
        QTest::newRow("number over text") << 0 << 5 << QByteArray("abc", 3) << 0 << QVariant(int(0));

        // Kind 1 reads the four bytes as seconds since the epoch and shows them as a local date
        // and time.
        QTest::newRow("date epoch") << 1 << 3 << le32(0) << 0 << QVariant(local(1970, 1, 1));
        QTest::newRow("date leap day") << 1 << 3 << le32(1330473600u) << 0 << QVariant(local(2012, 2, 29));
        // Data type 5 does not change how a date is read: 1262304000 plus 3661 seconds (one hour,
        // one minute and one second) gives 01:01:01 on that day.
        QTest::newRow("date type ignored") << 1 << 5 << le32(1262304000u + 3661) << 0
                                           << QVariant(local(2010, 1, 1, 1, 1, 1));

        // Kind 2 picks text1 for a set value and text2 for a clear one. The whole width is read,
        // so a lone high byte still counts as set. Floats count as set only when positive, while
        // zero and negatives give "off". Data type 5 gives text3.
        QTest::newRow("two texts u8 set") << 2 << 1 << QByteArray("\x02", 1) << 0 << QVariant(QStringLiteral("on"));
        QTest::newRow("two texts u8 clear") << 2 << 1 << QByteArray("\x00", 1) << 0 << QVariant(QStringLiteral("off"));
        QTest::newRow("two texts u16 high byte") << 2 << 2 << QByteArray("\x00\x01", 2) << 0
                                                 << QVariant(QStringLiteral("on"));
        QTest::newRow("two texts u32 top byte") << 2 << 3 << le32(0x01000000) << 0 << QVariant(QStringLiteral("on"));
        QTest::newRow("two texts float positive") << 2 << 4 << leFloat(0.25f) << 0 << QVariant(QStringLiteral("on"));
        QTest::newRow("two texts float negative") << 2 << 4 << leFloat(-3.0f) << 0 << QVariant(QStringLiteral("off"));
        QTest::newRow("two texts float zero") << 2 << 4 << leFloat(0.0f) << 0 << QVariant(QStringLiteral("off"));
        QTest::newRow("two texts u64 top byte") << 2 << 8 << QByteArray("\0\0\0\0\0\0\0\x80", 8) << 0
                                                << QVariant(QStringLiteral("on"));
        QTest::newRow("two texts over text") << 2 << 5 << QByteArray("\x01", 1) << 0 << QVariant(QStringLiteral("---"));

        // Kind 3 takes at most length bytes and stops at the first zero byte and at the end of
        // storage. Length 40 over four bytes gives "abcd", and length 0 gives an empty string.
        QTest::newRow("text cut at length") << 3 << 5 << QByteArray("0123456789ABCDEF") << 15
                                            << QVariant(QStringLiteral("0123456789ABCDE"));
        QTest::newRow("text ends at zero") << 3 << 5 << QByteArray("ab\0cd", 5) << 5 << QVariant(QStringLiteral("ab"));
        QTest::newRow("text zero first") << 3 << 5 << QByteArray("\0abc", 4) << 4 << QVariant(QString());
        QTest::newRow("text length 0") << 3 << 5 << QByteArray("abc", 3) << 0 << QVariant(QString());
        QTest::newRow("text stops at storage") << 3 << 5 << QByteArray("abcd", 4) << 40 << QVariant(QStringLiteral("abcd"));

        // Kind 4 takes length bytes from the last to the first, each as two upper-case hex digits.
        // Bytes 01 02 0a give "0A0201", and length 2 over ab cd ef gives "CDAB".
        QTest::newRow("hex last byte first") << 4 << 6 << QByteArray("\x01\x02\x0a", 3) << 3
                                             << QVariant(QStringLiteral("0A0201"));
        QTest::newRow("hex shorter than storage") << 4 << 6 << QByteArray("\xab\xcd\xef", 3) << 2
                                                  << QVariant(QStringLiteral("CDAB"));
        QTest::newRow("hex stops at storage") << 4 << 6 << QByteArray("\x01\x02", 2) << 255
                                              << QVariant(QStringLiteral("0201"));

        // Kinds 5, 6 and 7 map the byte to a fixed text. A value past the table, or data type 2 or
        // 7 as tested here, gives text3.
        QTest::newRow("substitution normal") << 5 << 1 << QByteArray("\x01", 1) << 0 << QVariant(QStringLiteral("норма"));
        QTest::newRow("substitution multiple") << 5 << 1 << QByteArray("\x03", 1) << 0
                                               << QVariant(QStringLiteral("множественная подмена"));
        QTest::newRow("substitution outside") << 5 << 1 << QByteArray("\x04", 1) << 0 << QVariant(QStringLiteral("---"));
        QTest::newRow("substitution wrong type") << 5 << 2 << QByteArray("\x01\x00", 2) << 0
                                                 << QVariant(QStringLiteral("---"));
        QTest::newRow("access reset state") << 6 << 1 << QByteArray("\x01", 1) << 0
                                            << QVariant(QStringLiteral("Unknown (reset state)"));
        QTest::newRow("access lte") << 6 << 1 << QByteArray("\x07", 1) << 0 << QVariant(QStringLiteral("E-UTRAN"));
        QTest::newRow("access outside") << 6 << 1 << QByteArray("\x08", 1) << 0 << QVariant(QStringLiteral("---"));
        QTest::newRow("access wrong type") << 6 << 7 << QByteArray("\x00", 1) << 0 << QVariant(QStringLiteral("---"));
        QTest::newRow("link off in settings") << 7 << 1 << QByteArray("\x02", 1) << 0
                                              << QVariant(QStringLiteral("отключен(а) в настройках"));
        QTest::newRow("link none") << 7 << 1 << QByteArray("\x00", 1) << 0 << QVariant(QStringLiteral("нет связи"));
        QTest::newRow("link outside") << 7 << 1 << QByteArray("\x03", 1) << 0 << QVariant(QStringLiteral("---"));

        // A kind outside 0 to 7, in either direction, gives an invalid QVariant.
        QTest::newRow("kind outside") << 8 << 1 << QByteArray("\x01", 1) << 0 << QVariant();
        QTest::newRow("kind negative") << -1 << 1 << QByteArray("\x01", 1) << 0 << QVariant();
    }

    void display()
    {
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(QByteArray, storage);
        QFETCH(int, length);
        QFETCH(QVariant, expected);

        // Exactly the storage's bytes on the heap, so a read past them is caught.
        std::vector<uint8_t> bytes(storage.begin(), storage.end());
        uint8_t connected = 0;
        StateItemDescr_t d;
        d.kind = kind;
        d.value = bytes.data();
        d.connected = &connected;
        // These three texts are what the two-text rows and the fallback rows expect to see.
        d.text1 = QStringLiteral("on");
        d.text2 = QStringLiteral("off");
        d.text3 = QStringLiteral("---");
        d.length = static_cast<int16_t>(length);
        d.data_type = static_cast<uint8_t>(dataType);
        // The storage size is taken from the buffer itself, so the cell's bound is exactly the
        // bytes that exist.
        d.storage_size = static_cast<uint16_t>(bytes.size());
        QMutex mutex;
        State_item cell(d, &mutex);

        const QVariant shown = cell.data(Qt::DisplayRole);
        // The type is compared first because QVariant equality alone could accept, for example, a
        // float 0 where int 0 is expected.
        QCOMPARE(shown.userType(), expected.userType());
        QCOMPARE(shown, expected);
        QCOMPARE(cell.data(Qt::EditRole), expected);
        QVERIFY(!cell.data(Qt::ToolTipRole).isValid());
        // After three data() calls the mutex must be free again, which tryLock shows.
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

    // The cell keeps a pointer to the storage. Changing uptime from 5 to 6 changes the next read,
    // and a null mutex is accepted.
    void valueFollowsStorage()
    {
        uint32_t uptime = 5;
        StateItemDescr_t d;
        d.value = reinterpret_cast<uint8_t *>(&uptime);
        d.data_type = 3;
        d.storage_size = 4;
        State_item cell(d, nullptr);
        QCOMPARE(cell.data(Qt::DisplayRole).toUInt(), 5u);
        uptime = 6;
        QCOMPARE(cell.data(Qt::DisplayRole).toUInt(), 6u);
    }

    void titleOnly()
    {
        // A title-only cell answers the title for the display and edit roles and keeps values set
        // for other roles, such as role 255. Unset roles are invalid, its descriptor defaults to
        // data type 1, and connected is null.
        State_item cell(QStringLiteral("Сервер 1"));
        cell.setData(QStringLiteral("kept"), 255);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("Сервер 1"));
        QCOMPARE(cell.data(Qt::EditRole).toString(), QStringLiteral("Сервер 1"));
        QCOMPARE(cell.data(255).toString(), QStringLiteral("kept"));
        for (int role : {int(Qt::ToolTipRole), int(Qt::FontRole), int(Qt::DecorationRole), int(Qt::UserRole + 1)})
            QVERIFY2(!cell.data(role).isValid(), qPrintable(QString::number(role)));
        QCOMPARE(cell.descr().data_type, uint8_t(1));
        QVERIFY(!cell.descr().connected);
    }

    // Descriptors bound through the dictionary stay inside the parameter's storage.
    void boundToDictionary_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("askedLength");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("storageSize");

        // Id 5 asked for 15 keeps 15 over a 16-byte storage, and asked for 200 it is cut to 16. An
        // id missing from the dictionary leaves value null with length and size 0, and the cell
        // then shows an empty string.
        QTest::newRow("imei") << 5 << 15 << true << 15 << 16;
        QTest::newRow("imei asked too long") << 5 << 200 << true << 16 << 16;
        QTest::newRow("uptime") << 9 << 0 << true << 0 << 4;
        QTest::newRow("unknown id") << 64999 << 15 << false << 0 << 0;
    }

    void boundToDictionary()
    {
        QFETCH(int, id);
        QFETCH(int, askedLength);
        QFETCH(bool, bound);
        QFETCH(int, length);
        QFETCH(int, storageSize);

        uint8_t connected = 0;
        // Looks the id up in System's dictionary as a text cell of data type 5. The connected
        // pointer is passed through unchanged, and text3 is set to "---".
        const StateItemDescr_t d = StateRows::bound(System, static_cast<uint16_t>(id), StateItemDescr_t::KindText, 5,
                                                    &connected, static_cast<int16_t>(askedLength));
        QCOMPARE(d.value != nullptr, bound);
        QCOMPARE(int(d.length), length);
        QCOMPARE(int(d.storage_size), storageSize);
        QCOMPARE(d.connected, &connected);
        QCOMPARE(d.text3, QStringLiteral("---"));
        State_item cell(d, nullptr);
        if (!bound)
            QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
    }
};

QTEST_MAIN(TstStateItem)
#include "tst_state_item.moc"
