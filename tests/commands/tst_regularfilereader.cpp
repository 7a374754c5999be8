// A chosen file read through its checked handle: the bound holds for what is
// read, not only for the size taken at the open, so a file that grows in
// between is refused; a read of an exact size refuses a file cut in between,
// and a failed read is never taken for an empty file.
#include "regularfilereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstRegularFileReader : public QObject {
    Q_OBJECT
private slots:
    void changedAfterTheOpen_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("initial");
        // Bytes appended after the open; negative: bytes cut off.
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("result");
        QTest::newRow("unchanged, at the bound") << false << 100 << 0 << 100 << int(RegularFileReader::Ok);
        QTest::newRow("one byte past the bound") << false << 100 << 1 << 100 << int(RegularFileReader::TooLarge);
        QTest::newRow("far past the bound") << false << 10 << 300000 << 1000 << int(RegularFileReader::TooLarge);
        QTest::newRow("grown, still within the bound") << false << 100 << 50 << 200 << int(RegularFileReader::Ok);
        // A settings file is normally far smaller than its bound.
        QTest::newRow("cut, within the bound") << false << 100 << -40 << 200 << int(RegularFileReader::Ok);
        QTest::newRow("exact, unchanged") << true << 100 << 0 << 100 << int(RegularFileReader::Ok);
        QTest::newRow("exact, one byte grown") << true << 100 << 1 << 100 << int(RegularFileReader::TooLarge);
        QTest::newRow("exact, one byte cut") << true << 100 << -1 << 100 << int(RegularFileReader::Truncated);
        QTest::newRow("exact, cut to nothing") << true << 100 << -100 << 100 << int(RegularFileReader::Truncated);
    }
    void changedAfterTheOpen()
    {
        QFETCH(bool, exact);
        QFETCH(int, initial);
        QFETCH(int, change);
        QFETCH(int, limit);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.bin"));
        QByteArray bytes;
        for (int i = 0; i < initial + qMax(change, 0); ++i)
            bytes.append(char(i * 7 + 3));
        QFile writer(path);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        QCOMPARE(writer.write(bytes.left(initial)), qint64(initial));
        QVERIFY(writer.flush());

        RegularFileReader reader;
        QCOMPARE(reader.open(path), RegularFileReader::Ok);
        QCOMPARE(reader.size(), qint64(initial));
        if (change >= 0) {
            QCOMPARE(writer.write(bytes.mid(initial)), qint64(change));
            QVERIFY(writer.flush());
        } else {
            QVERIFY(writer.resize(initial + change));
            bytes.truncate(initial + change);
        }

        QByteArray data("left over");
        const RegularFileReader::Result r = exact ? reader.readExactly(limit, &data) : reader.readAtMost(limit, &data);
        QCOMPARE(int(r), result);
        QCOMPARE(data, result == RegularFileReader::Ok ? bytes : QByteArray());
    }

    // A regular file whose read fails: a process's own memory, read from
    // address 0, which is never mapped.
    void readThatFails_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::newRow("exact size") << true;
        QTest::newRow("at most a bound") << false;
    }
    void readThatFails()
    {
        QFETCH(bool, exact);
        const QString path = QStringLiteral("/proc/self/mem");
        RegularFileReader reader;
        if (reader.open(path) != RegularFileReader::Ok)
            QSKIP("no process memory file to read from");
        QByteArray data("left over");
        const RegularFileReader::Result r = exact ? reader.readExactly(16, &data) : reader.readAtMost(1000, &data);
        QCOMPARE(r, RegularFileReader::ReadFailed);
        QCOMPARE(data, QByteArray());
    }
};

QTEST_MAIN(TstRegularFileReader)
#include "tst_regularfilereader.moc"
