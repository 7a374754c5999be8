// Times whole operations of the command handler against the simulated
// terminal on a pseudo-terminal paced at 921600 baud, and prints one JSON
// line per operation: bytes on the wire, round trips, wall time and the time
// the same bytes need on the wire alone.
#include "pacedline.h"

#include "csystem.h"
#include "csystemdataobj.h"
#include "ptypair.h"
#include "simulatedterminal.h"
#include "usb_handler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace {

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 7 + 1) & 0xFF);
    return b;
}

// The state group with the most members on the connected device type.
EStateType largestStateGroup(IObjDataExchange &dataObj, QMutex &mutex)
{
    EStateType best = StateSystem;
    int most = -1;
    QMutexLocker lock(&mutex);
    for (int g = 0; g < STATE_GROUP_COUNT; ++g) {
        StateGroupParams_t record;
        dataObj.getStateGroupParams(record, EStateType(g));
        if (record.sensIds.size() > most) {
            most = record.sensIds.size();
            best = EStateType(g);
        }
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    PtyPair pty;
    if (!pty.isValid()) {
        std::fprintf(stderr, "bench: no pseudo-terminal\n");
        return 1;
    }
    SimulatedTerminal terminal;
    terminal.loadSampleDevice();
    for (const SensorTableRow_t &row : CSystem::sensor_table) {
        if (!terminal.hasState(row.id))
            terminal.setState(row.id, pattern(row.size, row.id));
    }
    PacedLine line(&pty, &terminal);

    QMutex mutex;
    CSystemDataObj dataObj;
    usb_handler handler(&System, &dataObj, &mutex);
    bool failed = false;
    QMessageBox::Icon lastIcon = QMessageBox::NoIcon;
    QObject::connect(&handler, &usb_handler::importantMessage, [&](const QString &, QMessageBox::Icon icon) {
        lastIcon = icon;
    });

    auto measure = [&](const QString &operation, const std::function<bool()> &op) {
        line.resetCounters();
        const int requestsBefore = terminal.requests().size();
        lastIcon = QMessageBox::NoIcon;
        QElapsedTimer clock;
        clock.start();
        const bool ok = op();
        const double wallMs = double(clock.nsecsElapsed()) / 1e6;
        QJsonObject o;
        o.insert(QStringLiteral("operation"), operation);
        o.insert(QStringLiteral("ok"), ok);
        o.insert(QStringLiteral("wire_bytes"), double(line.bytes()));
        o.insert(QStringLiteral("round_trips"), line.roundTrips());
        o.insert(QStringLiteral("requests"), terminal.requests().size() - requestsBefore);
        o.insert(QStringLiteral("wall_ms"), qRound(wallMs * 100) / 100.0);
        o.insert(QStringLiteral("wire_bound_ms"), qRound(PacedLine::wireTimeMs(line.bytes()) * 100) / 100.0);
        out << QJsonDocument(o).toJson(QJsonDocument::Compact) << '\n';
        out.flush();
        failed = failed || !ok;
    };

    PortParameters_t params;
    params.connectionKind = 1;
    params.comPort = pty.slavePath();
    measure(QStringLiteral("connect"), [&] {
        handler.start_connection(params);
        return handler.isConnected();
    });
    if (!handler.isConnected())
        return 1;

    const EStateType group = largestStateGroup(dataObj, mutex);
    for (uint16_t batch : {uint16_t(1), uint16_t(30)}) {
        measure(QStringLiteral("poll_batch_%1").arg(batch), [&] {
            handler.onConfSettingsChanged(ConfiguratorSettings_t {batch, 30});
            handler.on_current_state_tab_changed(group);
            handler.onUpdateStateRequest();
            return handler.isConnected();
        });
    }

    // A full settings set on the terminal side, one value per setting the
    // connected device type has.
    {
        QMutexLocker lock(&mutex);
        for (uint16_t p = 0; p < 1024; ++p) {
            uint16_t id = 0;
            uint16_t index = 0;
            uint8_t *storage = nullptr;
            const int16_t size = System.Get_setting(p, &id, &index, &storage);
            if (size == 0)
                break;
            if (size > 0)
                terminal.setSetting(id, index, pattern(size, p));
        }
    }
    measure(QStringLiteral("settings_download_base"), [&] {
        handler.on_download_settings();
        return lastIcon == QMessageBox::Information;
    });
    measure(QStringLiteral("settings_upload"), [&] {
        handler.on_upload_settings();
        return lastIcon == QMessageBox::Information;
    });

    terminal.setLog(pattern(64 * 1024, 5));
    measure(QStringLiteral("log_download_64k"), [&] {
        handler.on_download_log();
        return lastIcon == QMessageBox::Information;
    });

    QTemporaryDir dir;
    const QString firmwarePath = dir.filePath(QStringLiteral("bench.kbf"));
    {
        QFile f(firmwarePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(pattern(256 * 1024, 9)) != 256 * 1024)
            return 1;
    }
    measure(QStringLiteral("firmware_upload_256k"), [&] {
        handler.update_firmware(firmwarePath);
        return lastIcon == QMessageBox::Information;
    });
    return failed ? 1 : 0;
}
