// The connection switcher: which connection exists, which one is selected,
// and that only the selected one reaches the adapter.
#include "fakeconnection.h"
#include "zkconnectionswitcher.h"
#include "zktcpconnection.h"
#include "zkusbconnection.h"

#include <QSignalSpy>
#include <QTest>

class TestSwitcher : public QObject
{
    Q_OBJECT
private slots:
    void startsWithSerial();
    void switchingReusesConnections();
    void sameKindTouchesNothing();
    void otherKindIsSerial();
    void forwardsToSelected_data();
    void forwardsToSelected();
    void deselectedConnectionIsSilent();
};

void TestSwitcher::startsWithSerial()
{
    ZkConnectionSwitcher sw;
    // A new switcher selects kind 1 with an 8000 ms read timeout and creates only the serial
    // connection; no TCP connection exists until kind 2 is selected.
    QCOMPARE(sw.connectionType(), uint8_t(1));
    QCOMPARE(sw.readTimeout(), 8000);
    QCOMPARE(sw.findChildren<ZkUsbConnection *>().size(), 1);
    QCOMPARE(sw.findChildren<ZkTcpConnection *>().size(), 0);
}

void TestSwitcher::switchingReusesConnections()
{
    ZkConnectionSwitcher sw;
    ZkConnectInterfaceAddSetEvent *usb = sw.connection(1);
    // Selecting kind 2 creates the TCP connection and reports its 30000 ms read timeout. Switching
    // back and forth returns the same objects, so each kind keeps one child.
    sw.setConnectionType(2);
    ZkConnectInterfaceAddSetEvent *tcp = sw.connection(2);
    QVERIFY(tcp);
    QCOMPARE(sw.connectionType(), uint8_t(2));
    QCOMPARE(sw.readTimeout(), 30000);
    sw.setConnectionType(1);
    QCOMPARE(sw.connection(1), usb);
    sw.setConnectionType(2);
    QCOMPARE(sw.connection(2), tcp);
    QCOMPARE(sw.findChildren<ZkTcpConnection *>().size(), 1);
    QCOMPARE(sw.findChildren<ZkUsbConnection *>().size(), 1);

    // A deselected connection is closed and loses its sink.
    FakeConnection a;
    FakeConnection b;
    // Fakes installed under kinds 5 and 6 show what selection does to a connection's sink and open
    // state.
    sw.installConnection(5, &a);
    sw.installConnection(6, &b);
    sw.setConnectionType(5);
    QCOMPARE(a.event(), static_cast<ZkConnectEventInterface *>(&sw));
    // Calling findDevice on the fake opens it, so deselecting it later has something to close; b
    // is never opened this way.
    QCOMPARE(a.findDevice(), uint8_t(0));
    sw.setConnectionType(6);
    QCOMPARE(a.closeCount(), 1);
    // Deselection closes the connection with false as its flag.
    QCOMPARE(a.closeFlags(), QList<bool>({false}));
    QVERIFY(!a.event());
    QCOMPARE(b.event(), static_cast<ZkConnectEventInterface *>(&sw));
    sw.setConnectionType(1);
    QCOMPARE(b.closeCount(), 0); // b was never open
}

void TestSwitcher::sameKindTouchesNothing()
{
    ZkConnectionSwitcher sw;
    FakeConnection fake;
    // The fake takes the place of the serial connection, which is already selected, so findDevice
    // through the switcher reaches it and opens it.
    sw.installConnection(1, &fake);
    QCOMPARE(sw.findDevice(), uint8_t(0));
    // Selecting the kind that is already selected neither closes nor recreates its connection.
    sw.setConnectionType(1);
    QVERIFY(fake.isOpen());
    QCOMPARE(fake.closeCount(), 0);
}

void TestSwitcher::otherKindIsSerial()
{
    ZkConnectionSwitcher sw;
    // Kind 3 gets a serial connection of its own, a second ZkUsbConnection, and the switcher
    // reports its type as 1.
    sw.setConnectionType(3);
    QVERIFY(sw.connection(3));
    QVERIFY(sw.connection(3) != sw.connection(1));
    QCOMPARE(sw.connectionType(), uint8_t(1));
    QCOMPARE(sw.findChildren<ZkUsbConnection *>().size(), 2);
}

void TestSwitcher::forwardsToSelected_data()
{
    QTest::addColumn<uint8_t>("kind");
    QTest::addColumn<int>("timeout");
    // Two rows, so both built-in kinds are replaced by the fake in turn.
    QTest::newRow("serial") << uint8_t(1) << 1234;
    QTest::newRow("tcp") << uint8_t(2) << 4321;
}

void TestSwitcher::forwardsToSelected()
{
    QFETCH(uint8_t, kind);
    QFETCH(int, timeout);
    ZkConnectionSwitcher sw;
    FakeConnection fake;
    fake.m_kind = kind;
    fake.m_readTimeout = timeout;
    fake.findResult = 3;
    // Every call below goes through the switcher and must reach the fake unchanged, its return
    // values included.
    sw.installConnection(kind, &fake);
    sw.setConnectionType(kind);
    QCOMPARE(sw.connectionType(), kind);
    QCOMPARE(sw.readTimeout(), timeout);
    QCOMPARE(sw.findDevice(), uint8_t(3));
    QCOMPARE(sw.connectToDevice(), uint8_t(0));
    QVERIFY(sw.isOpen());
    QCOMPARE(sw.write("xy", 2), qint64(2));
    QCOMPARE(fake.written(), QByteArray("xy"));
    PortParameters_t p;
    p.serverPort = 77;
    sw.setPortParams(p);
    QCOMPARE(fake.portParams().serverPort, uint16_t(77));
    QCOMPARE(sw.errorString(), QStringLiteral("fake error"));
    // A delivery on the selected connection is re-emitted once as readyDataRead, and readAll
    // returns its bytes.
    QSignalSpy ready(&sw, &ZkConnectionSwitcher::readyDataRead);
    fake.deliver("abc");
    QCOMPARE(ready.count(), 1);
    QCOMPARE(sw.readAll(), QByteArray("abc"));
    sw.close(true);
    QCOMPARE(fake.closeFlags(), QList<bool>({true}));
}

void TestSwitcher::deselectedConnectionIsSilent()
{
    ZkConnectionSwitcher sw;
    FakeConnection serial;
    FakeConnection tcp;
    tcp.m_kind = 2;
    sw.installConnection(1, &serial);
    sw.installConnection(2, &tcp);
    sw.setConnectionType(2);
    QSignalSpy ready(&sw, &ZkConnectionSwitcher::readyDataRead);
    QSignalSpy lost(&sw, &ZkConnectionSwitcher::linkLost);
    // The serial connection was deselected when kind 2 was chosen, so its data no longer reaches
    // the switcher.
    serial.deliver("zz");
    QCOMPARE(ready.count(), 0);
    tcp.deliver("yy");
    QCOMPARE(ready.count(), 1);
    // The link-lost event is raised through the sink installed on the selected connection and is
    // re-emitted as linkLost.
    if (tcp.event())
        tcp.event()->linkLostEvent();
    QCOMPARE(lost.count(), 1);
}

QTEST_GUILESS_MAIN(TestSwitcher)
#include "tst_switcher.moc"
