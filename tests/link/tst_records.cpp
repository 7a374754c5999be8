// The relay device record and the connection parameters: layout, text reading
// bounded by each field, defaults and travel through QVariant.
#include "ekelm_connect_to_dev_res.h"
#include "portparameters.h"
#include "tdevicetoconfiginfo.h"

#include <QVariant>
#include <QtTest>

namespace {

// Builds a raw device record of kSize bytes, zero-filled, with the first text at offset 0, the
// second at offset 16 and the tag at byte 56. With kSize at 57, the fields are 16 and 40 bytes
// long. The texts are copied unchecked, so callers keep them within their field.
QByteArray record(const QByteArray &first, const QByteArray &second, char tag)
{
    QByteArray r(TDeviceToConfigInfo::kSize, '\0');
    r.replace(0, first.size(), first);
    r.replace(16, second.size(), second);
    r[56] = tag;
    return r;
}

} // namespace

class TstRecords : public QObject {
    Q_OBJECT
private slots:
    void deviceTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("zero terminated") << record("ZK-4", "truck 17", 1) << "ZK-4" << "truck 17";
        QTest::newRow("first fills its field")
            << record("0123456789ABCDEF", "tail", 0) << "0123456789ABCDEF" << "tail";
        // Forty bytes fill offsets 16 to 55 and leave no terminating zero before the tag, so the
        // reader must stop at the field end.
        QTest::newRow("second fills its field")
            << record("a", QByteArray(40, 'b'), 'c') << "a" << QString(40, QLatin1Char('b'));
        QTest::newRow("utf-8") << record("Камаз", "гараж", 0) << QStringLiteral("Камаз") << QStringLiteral("гараж");
        // Bytes after the first zero in a field are not part of the text, yet toBytes still
        // returns them unchanged.
        QTest::newRow("bytes after the zero ignored")
            << record(QByteArray("ab\0cd", 5), QByteArray("x\0y", 3), 0) << "ab" << "x";
        QTest::newRow("empty") << record("", "", 0) << "" << "";
    }

    void deviceTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TDeviceToConfigInfo info;
        QVERIFY(info.fromBytes(bytes.constData(), bytes.size()));
        QCOMPARE(info.firstName(), first);
        QCOMPARE(info.secondName(), second);
        // Comparing hex strings prints readable bytes when the round trip differs.
        QCOMPARE(info.toBytes().toHex(), bytes.toHex());
    }

    void shortRecordIsRefused()
    {
        TDeviceToConfigInfo info;
        const QByteArray bytes = record("keep", "me", 7);
        QVERIFY(info.fromBytes(bytes.constData(), bytes.size()));
        // A record one byte short of 57 is refused, as is a null pointer even with the full
        // length. After both failures, the record still holds its earlier contents.
        const QByteArray shorter(56, 'x');
        QVERIFY(!info.fromBytes(shorter.constData(), shorter.size()));
        QVERIFY(!info.fromBytes(nullptr, 57));
        QCOMPARE(info.toBytes(), bytes);
    }

    void newDeviceRecordIsAllZero()
    {
        QCOMPARE(TDeviceToConfigInfo().toBytes(), QByteArray(57, '\0'));
    }

    void portParameterDefaults()
    {
        const PortParameters_t p;
        QCOMPARE(p.deviceInfo.toBytes(), QByteArray(57, '\0'));
        QCOMPARE(int(p.connectionKind), 1);
        // comPort is an empty but non-null string, while auxText and serverAddress stay null;
        // QString tells these two states apart.
        QVERIFY(p.comPort.isEmpty() && !p.comPort.isNull());
        QVERIFY(p.auxText.isNull());
        QCOMPARE(int(p.auxValue1), 0);
        QCOMPARE(int(p.auxValue2), 0);
        QVERIFY(p.serverAddress.isNull());
        QCOMPARE(int(p.serverPort), 0);
    }

    void recordsTravelInVariants()
    {
        PortParameters_t p;
        const QByteArray bytes = record("dev", "place", 9);
        QVERIFY(p.deviceInfo.fromBytes(bytes.constData(), bytes.size()));
        p.connectionKind = 2;
        p.serverAddress = QStringLiteral("127.0.0.1");
        p.serverPort = 7000;
        // QVariant::fromValue needs PortParameters_t registered as a metatype. The round trip must
        // keep the record and the connection fields.
        const PortParameters_t back = QVariant::fromValue(p).value<PortParameters_t>();
        QVERIFY(back.deviceInfo == p.deviceInfo);
        QCOMPARE(int(back.connectionKind), 2);
        QCOMPARE(back.serverAddress, p.serverAddress);
        QCOMPARE(int(back.serverPort), 7000);
    }

    void connectResults()
    {
        // Pins the numeric values of the connect results, with unknown as 0xFF.
        QCOMPARE(int(EKelm_connect_ok), 0);
        QCOMPARE(int(EKelm_connect_error), 1);
        QCOMPARE(int(EKelm_connect_not_found), 2);
        QCOMPARE(int(EKelm_connect_busy), 3);
        QCOMPARE(int(EKelm_connect_unknown), 0xFF);
    }
};

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
