// The serial connection against a real QSerialPort on a pseudo-terminal.
#include "ptypair.h"
#include "zkconnecteventinterface.h"
#include "zkusbconnection.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <ctime>
#include <sys/resource.h>

namespace {
// Counts how often each callback fires, so tests can check that a read notification happened and
// that a hang-up is reported exactly once.
struct CountingSink : ZkConnectEventInterface {
    int reads = 0;
    int lost = 0;
    void readyReadEvent() override { ++reads; }
    void linkLostEvent() override { ++lost; }
};

// Sums user and system CPU time of the whole process in seconds. The microsecond parts are added
// before dividing, so 600000 and 500000 µs contribute 1.1 s.
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Only the port path is set; every other field keeps the defaults of PortParameters_t.
PortParameters_t paramsFor(const QString &path)
{
    PortParameters_t p;
    p.comPort = path;
    return p;
}

// Polls every 5 ms until at least wanted bytes arrive or ms milliseconds pass. Each qWait lets the
// event loop run so the port can deliver data. It may return fewer bytes on timeout, or more if an
// extra chunk arrives in one read.
QByteArray readFor(ZkUsbConnection &conn, int wanted, int ms)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < wanted && t.elapsed() < ms) {
        QTest::qWait(5);
        got.append(conn.readAll());
    }
    return got;
}
}

class TestUsbConnection : public QObject
{
    Q_OBJECT
private slots:
    void freshConnection();
    void portParamsKeepEveryField();
    void open_data();
    void open();
    void everyByteValueBothWays();
    void bytesWithoutSinkStayBuffered();
    void closeIgnoresValidate_data();
    void closeIgnoresValidate();
    void hangUpClosesAndReportsOnce();
};

// A connection that was never given a path reports type 1 and an 8000 ms timeout, and writes 0
// bytes. connectToDevice returns 0 here, yet the connection still stays closed.
void TestUsbConnection::freshConnection()
{
    ZkUsbConnection conn;
    QCOMPARE(conn.connectionType(), uint8_t(1));
    QCOMPARE(conn.readTimeout(), 8000);
    QCOMPARE(conn.portParams().comPort, QString());
    QVERIFY(!conn.isOpen());
    QVERIFY(conn.readAll().isEmpty());
    QCOMPARE(conn.write("abc", 3), qint64(0));
    QCOMPARE(conn.connectToDevice(), uint8_t(0));
    QVERIFY(!conn.isOpen());
    conn.setReadTimeout(40);
    QCOMPARE(conn.readTimeout(), 40);
}

// Every field set here must come back unchanged, so setPortParams has to keep the whole struct and
// not only comPort.
void TestUsbConnection::portParamsKeepEveryField()
{
    ZkUsbConnection conn;
    PortParameters_t p;
    p.connectionKind = 2;
    p.comPort = QStringLiteral("/dev/ttyACM7");
    p.auxText = QStringLiteral("aux");
    p.auxValue1 = 11;
    p.auxValue2 = 22;
    p.serverAddress = QStringLiteral("10.0.0.1");
    p.serverPort = 4321;
    p.deviceInfo.tag = 9;
    conn.setPortParams(p);
    const PortParameters_t &got = conn.portParams();
    QCOMPARE(got.connectionKind, uint8_t(2));
    QCOMPARE(got.comPort, p.comPort);
    QCOMPARE(got.auxText, p.auxText);
    QCOMPARE(got.auxValue1, uint16_t(11));
    QCOMPARE(got.auxValue2, uint16_t(22));
    QCOMPARE(got.serverAddress, p.serverAddress);
    QCOMPARE(got.serverPort, uint16_t(4321));
    QCOMPARE(got.deviceInfo.tag, uint8_t(9));
}

// findDevice returns 0 when it opens the port; the busy, missing-path and empty-path rows all
// expect 1.
void TestUsbConnection::open_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<uint8_t>("expected");
    QTest::newRow("pty") << "pty" << uint8_t(0);
    QTest::newRow("busy") << "busy" << uint8_t(1);
    QTest::newRow("absent") << "absent" << uint8_t(1);
    QTest::newRow("no name") << "empty" << uint8_t(1);
}

void TestUsbConnection::open()
{
    QFETCH(QString, which);
    QFETCH(uint8_t, expected);
    PtyPair pty;
    QVERIFY(pty.isValid());
    // In the busy row, holder opens the slave first, so the later open of the same path by conn
    // must fail.
    ZkUsbConnection holder;
    holder.setPortParams(paramsFor(pty.slavePath()));
    if (which == "busy")
        QCOMPARE(holder.findDevice(), uint8_t(0));

    ZkUsbConnection conn;
    QString path = pty.slavePath();
    if (which == "absent")
        path = QStringLiteral("/dev/pts/no-such-port");
    else if (which == "empty")
        path.clear();
    conn.setPortParams(paramsFor(path));
    QCOMPARE(conn.findDevice(), expected);
    // The result code and the open state must agree, and each failure must leave a non-empty error
    // message.
    QCOMPARE(conn.isOpen(), expected == 0);
    if (expected != 0)
        QVERIFY(!conn.errorString().isEmpty());
}

void TestUsbConnection::everyByteValueBothWays()
{
    PtyPair pty;
    ZkUsbConnection conn;
    CountingSink sink;
    conn.setEvent(&sink);
    conn.setPortParams(paramsFor(pty.slavePath()));
    QCOMPARE(conn.findDevice(), uint8_t(0));

    // Values 0 through 255, including zero and bytes with the high bit set, catch any byte that is
    // dropped or altered in either direction.
    QByteArray all;
    for (int v = 0; v < 256; ++v)
        all.append(char(v));

    QCOMPARE(conn.write(all.constData(), all.size()), qint64(all.size()));
    QByteArray seen;
    // The comma expression appends whatever the master side has received so far. It repeats until
    // 256 bytes have built up or the QTRY timeout expires.
    QTRY_VERIFY((seen.append(pty.takeReceived()), seen.size() >= all.size()));
    QCOMPARE(seen, all);

    QVERIFY(pty.writeMaster(all));
    QCOMPARE(readFor(conn, all.size(), 3000), all);
    // Reading through readFor runs the event loop, which lets the read notification reach the sink
    // at least once.
    QVERIFY(sink.reads > 0);
}

// With no sink set, incoming bytes must still be kept so that a later readAll returns them.
void TestUsbConnection::bytesWithoutSinkStayBuffered()
{
    PtyPair pty;
    ZkUsbConnection conn;
    conn.setPortParams(paramsFor(pty.slavePath()));
    QCOMPARE(conn.findDevice(), uint8_t(0));
    QVERIFY(pty.writeMaster("\x01\x02\x03"));
    // The wait lets the bytes arrive and be handled before the first readAll, so they are buffered
    // rather than read as they come in.
    QTest::qWait(100);
    QCOMPARE(readFor(conn, 3, 2000), QByteArray("\x01\x02\x03"));
}

// close is called with both flag values, and neither call may send anything to the device.
void TestUsbConnection::closeIgnoresValidate_data()
{
    QTest::addColumn<bool>("validate");
    QTest::newRow("validated") << true;
    QTest::newRow("plain") << false;
}

void TestUsbConnection::closeIgnoresValidate()
{
    QFETCH(bool, validate);
    PtyPair pty;
    ZkUsbConnection conn;
    conn.setPortParams(paramsFor(pty.slavePath()));
    QCOMPARE(conn.findDevice(), uint8_t(0));
    conn.close(validate);
    QVERIFY(!conn.isOpen());
    QTest::qWait(50);
    // An empty master side after 50 ms shows that close wrote nothing to the port.
    QVERIFY(pty.takeReceived().isEmpty());
    // Parameters survive closing and the port opens again.
    QCOMPARE(conn.portParams().comPort, pty.slavePath());
    QCOMPARE(conn.findDevice(), uint8_t(0));
}

void TestUsbConnection::hangUpClosesAndReportsOnce()
{
    auto *pty = new PtyPair;
    ZkUsbConnection conn;
    CountingSink sink;
    conn.setEvent(&sink);
    conn.setPortParams(paramsFor(pty->slavePath()));
    QCOMPARE(conn.findDevice(), uint8_t(0));

    // Hanging up the master side is the event the connection must detect and turn into a close.
    pty->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!conn.isOpen(), 2000);
    // CPU time is measured over the 300 ms after the close to catch a connection that keeps
    // spinning on the dead descriptor. The limit of 0.15 s is half that window.
    const double before = cpuSeconds();
    QTest::qWait(300);
    const double spent = cpuSeconds() - before;
    // Exactly one linkLostEvent is allowed, although the 300 ms wait gives room for repeated error
    // notifications.
    QCOMPARE(sink.lost, 1);
    QVERIFY2(spent < 0.15, qPrintable(QStringLiteral("CPU %1 s while idle after hang-up").arg(spent)));
    // After the link is lost, reads are empty and writes report 0 bytes, the same as for a
    // connection that was never opened.
    QVERIFY(conn.readAll().isEmpty());
    QCOMPARE(conn.write("x", 1), qint64(0));
    delete pty;
}

QTEST_GUILESS_MAIN(TestUsbConnection)
#include "tst_usbconnection.moc"
