// The demo terminal's scenarios, for every device type, against the sensor list the program offers that
// type: a trigger naming anything else is cleared by the editor at the first read and write.
#include "csystem.h"
#include "csystemdataobj.h"
#include "demoterminal.h"
#include "devicetypetable.h"
#include "settings/scenario_widget.h"
#include "simulatedterminal.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// The conditions the editor lists for a sensor: none for no sensor, "Изменились" only for a text.
QList<int> conditionsOf(uint16_t sensor)
{
    uint8_t type = 0;
    if (!sensor || !System.Get_sensor_info_rus(sensor, nullptr, nullptr, &type))
        return {0};   // an empty list stores condition 0
    if (type == SENS_STRING)
        return {2};
    return {0, 1, 2, 3};
}

} // namespace

class TstDemoScenarios : public QObject {
    Q_OBJECT
private slots:
    void triggersNameOfferedSensors_data()
    {
        QTest::addColumn<int>("type");
        for (const DeviceTypeEntry_t &entry : DeviceTypeTable)
            QTest::addRow("type %d", int(entry.id)) << int(entry.id);
    }

    void triggersNameOfferedSensors()
    {
        QFETCH(int, type);
        SimulatedTerminal terminal;
        DemoTerminal demo(&terminal, uint8_t(type), QByteArray("861230040000011"));

        CSystemDataObj model;
        model.setDevTypeAndLanguage(uint8_t(type), 0);
        QMutex mutex;
        std::unique_ptr<QStandardItemModel> offered(scenario_widget::sensorModel(&mutex, &System, &model, 0, nullptr));
        auto isOffered = [&](uint16_t id) {
            return !offered->match(offered->index(0, 0), Qt::UserRole, int(id), 1, Qt::MatchExactly).isEmpty();
        };

        int records = 0;
        int triggers = 0;
        for (uint16_t n = 0; terminal.hasSetting(4001, n); ++n) {
            const QByteArray record = terminal.setting(4001, n);
            QCOMPARE(record.size(), 50);
            const auto *p = reinterpret_cast<const uchar *>(record.constData());
            for (int at : {0, 8}) {
                const uint16_t sensor = qFromLittleEndian<quint16>(p + at);
                const int condition = p[at == 0 ? 6 : 14];
                QVERIFY2(sensor == 0 || isOffered(sensor),
                         qPrintable(QStringLiteral("scenario %1 names sensor %2").arg(n + 1).arg(sensor)));
                QVERIFY2(conditionsOf(sensor).contains(condition),
                         qPrintable(QStringLiteral("scenario %1: condition %2 for sensor %3")
                                            .arg(n + 1)
                                            .arg(condition)
                                            .arg(sensor)));
                triggers += sensor ? 1 : 0;
            }
            ++records;
        }
        QCOMPARE(records, int(System.counts.scenarioCount));
        // The demo does set some rules.
        QVERIFY(triggers > 0);
    }
};

QTEST_MAIN(TstDemoScenarios)
#include "tst_demoscenarios.moc"
