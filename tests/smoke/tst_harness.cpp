// Checks what every test relies on from the harness: its own empty working
// directory (the program writes settings.cfg there) and the offscreen platform.
#include <QDir>
#include <QtTest>

class TstHarness : public QObject {
    Q_OBJECT
private slots:
    void runsInItsOwnDirectory()
    {
        QCOMPARE(QDir::current().dirName(), QStringLiteral("tst_harness"));
        QVERIFY(!QFile::exists(QStringLiteral("settings.cfg")));
    }
    void usesOffscreenPlatform()
    {
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

QTEST_GUILESS_MAIN(TstHarness)
#include "tst_harness.moc"
