// The program's debug lines are off by default and on with QT_LOGGING_RULES;
// warnings always show.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

class TstLogRules : public QObject
{
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
};

// Each row gives the QT_LOGGING_RULES value and the categories whose debug line must appear. The
// "default" row leaves the variable unset, so no debug line may show.
void TstLogRules::rules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("debugShown");
    const QStringList all {"kelm.link", "kelm.model", "kelm.commands", "kelm.ui", "kelm.canfw", "kelm.labels"};
    QTest::newRow("default") << QString() << QStringList();
    QTest::newRow("all on") << QStringLiteral("kelm.*.debug=true") << all;
    QTest::newRow("link only") << QStringLiteral("kelm.link.debug=true") << QStringList {"kelm.link"};
    QTest::newRow("CAN firmware only") << QStringLiteral("kelm.canfw.debug=true") << QStringList {"kelm.canfw"};
}

// Runs the probe as a separate process, so each row's environment is in place before the probe
// sets up its logging.
void TstLogRules::rules()
{
    QFETCH(QString, rule);
    QFETCH(QStringList, debugShown);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Logging rules or a logging config inherited from the caller's environment would change what
    // every row sees, so both are removed first.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("QT_LOGGING_CONF"));
    if (!rule.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rule);
    // Each line becomes "<type> <message>", which is what the checks below search for, such as
    // "debug probe debug kelm.link".
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} %{message}"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(KELM_LOGRULES_PROBE), QStringList());
    // A probe that hangs fails the row after 20 seconds instead of blocking the run.
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(probe.exitCode(), 0);
    // Qt's message handler writes to standard error, so only that stream is read.
    const QString out = QString::fromUtf8(probe.readAllStandardError());
    for (const QString cat : {"kelm.link", "kelm.model", "kelm.commands", "kelm.ui", "kelm.canfw", "kelm.labels"}) {
        // Every category's warning must show in every row, whatever the debug rule.
        QVERIFY2(out.contains(QStringLiteral("warning probe warning ") + cat), qPrintable(out));
        QCOMPARE(out.contains(QStringLiteral("debug probe debug ") + cat), debugShown.contains(cat));
    }
}

QTEST_GUILESS_MAIN(TstLogRules)
#include "tst_logrules.moc"
