// The values the demo terminal and the sample device hold, as the pages show them: every text field
// ends in zeros up to its full size, so no page shows what happened to be in memory after the text
// (the sanitizer build fills new memory with a non-zero pattern, which makes such bytes show).
#include "demoterminal.h"
#include "simulatedterminal.h"

#include <QDateTime>
#include <QtTest>
#include <QtEndian>

#include <functional>

namespace {

struct TextField {
    bool setting;
    uint16_t id;
    uint16_t index;
    int offset;
    int size;
};

// The text fields of the demo areas and of the sample device.
QVector<TextField> textFields()
{
    QVector<TextField> fields;
    for (uint16_t n = 0; n < 4; ++n) {
        fields << TextField {true, 3001, n, 0, 32} << TextField {true, 3007, n, 0, 5};
    }
    for (uint16_t i = 0; i < 2; ++i) {
        fields << TextField {true, 3002, i, 0, 30} << TextField {true, 3002, i, 30, 16}
               << TextField {true, 3002, i, 46, 16} << TextField {true, 3003, i, 0, 8};
    }
    for (uint16_t i = 0; i < 10; ++i)
        fields << TextField {true, 3253, i, 0, 13};
    fields << TextField {true, 3251, 0, 0, 5};
    for (uint16_t id : {2, 3, 4, 5, 8, 22, 1257, 1259, 2017})
        fields << TextField {false, id, 0, 0, -1};
    return fields;
}

// Bytes after the first zero of a field that are not zero.
int strayBytes(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    if (zero < 0)
        return 0;
    int stray = 0;
    for (int i = zero; i < field.size(); ++i)
        stray += field.at(i) != '\0';
    return stray;
}

using Fill = std::function<void(SimulatedTerminal &)>;

} // namespace

Q_DECLARE_METATYPE(Fill)

class TstDemoTerminal : public QObject {
    Q_OBJECT
private slots:
    void textFieldsEndInZeros_data()
    {
        QTest::addColumn<Fill>("fill");
        for (uint8_t type : {36, 55, 58, 59}) {
            QTest::addRow("demo type %d", type) << Fill([type](SimulatedTerminal &t) {
                DemoTerminal demo(&t, type, QByteArray("861230040000011"));
            });
        }
        QTest::addRow("sample device") << Fill([](SimulatedTerminal &t) { t.loadSampleDevice(); });
    }
    void textFieldsEndInZeros()
    {
        QFETCH(Fill, fill);
        SimulatedTerminal t;
        fill(t);
        int checked = 0;
        for (const TextField &f : textFields()) {
            if (f.setting ? !t.hasSetting(f.id, f.index) : !t.hasState(f.id))
                continue;
            const QByteArray value = f.setting ? t.setting(f.id, f.index) : t.state(f.id);
            const QByteArray field = value.mid(f.offset, f.size);
            QVERIFY2(strayBytes(field) == 0, qPrintable(QStringLiteral("%1 %2 index %3 at %4: %5")
                                                            .arg(f.setting ? "setting" : "state")
                                                            .arg(f.id)
                                                            .arg(f.index)
                                                            .arg(f.offset)
                                                            .arg(QString::fromLatin1(field.toHex()))));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // The clock shows the PC's UTC time and moves with it, as a terminal's does.
    void clockRunsAtUtc()
    {
        SimulatedTerminal t;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        DemoTerminal demo(&t, 50, QByteArray("861230040000011"));
        const auto clock = [&t] { return qint64(qFromLittleEndian<quint32>(t.state(10).constData())); };
        QCOMPARE(t.state(10).size(), 4);
        const qint64 start = clock();
        QVERIFY2(start >= before && start <= QDateTime::currentSecsSinceEpoch(), qPrintable(QString::number(start)));
        QTRY_VERIFY_WITH_TIMEOUT(clock() > start, 10000);
        QVERIFY(clock() <= QDateTime::currentSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(TstDemoTerminal)
#include "tst_demoterminal.moc"
