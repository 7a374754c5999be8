// A chosen file read through its checked handle: the bound holds for what is
// read, not only for the size taken at the open, so a file that grows in
// between is refused.
#include "regularfilereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstRegularFileReader : public QObject {
    Q_OBJECT
private slots:
    void growthAfterTheOpen_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("appended");
        QTest::addColumn<int>("bound");
        QTest::addColumn<int>("result");
        QTest::newRow("unchanged, at the bound") << 100 << 0 << 100 << int(RegularFileReader::Ok);
        QTest::newRow("one byte past the bound") << 100 << 1 << 100 << int(RegularFileReader::TooLarge);
        QTest::newRow("far past the bound") << 10 << 300000 << 1000 << int(RegularFileReader::TooLarge);
        QTest::newRow("grown, still within the bound") << 100 << 50 << 200 << int(RegularFileReader::Ok);
    }
    void growthAfterTheOpen()
    {
        QFETCH(int, initial);
        QFETCH(int, appended);
        QFETCH(int, bound);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.bin"));
        QByteArray bytes;
        for (int i = 0; i < initial + appended; ++i)
            bytes.append(char(i * 7 + 3));
        QFile writer(path);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        QCOMPARE(writer.write(bytes.left(initial)), qint64(initial));
        QVERIFY(writer.flush());

        RegularFileReader reader;
        QCOMPARE(reader.open(path), RegularFileReader::Ok);
        QCOMPARE(reader.size(), qint64(initial));
        QCOMPARE(writer.write(bytes.mid(initial)), qint64(appended));
        QVERIFY(writer.flush());

        QByteArray data("left over");
        QCOMPARE(int(reader.readAll(bound, &data)), result);
        QCOMPARE(data, result == RegularFileReader::Ok ? bytes : QByteArray());
    }
};

QTEST_MAIN(TstRegularFileReader)
#include "tst_regularfilereader.moc"
