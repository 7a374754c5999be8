// Times whole operations of the command handler against the simulated
// terminal and prints one JSON line per operation. Over the pseudo-terminal
// the terminal side runs on its own thread, paced at 921600 baud, so the
// only waits measured are the handler's; each line gives the bytes both
// ways, the round trips, the time the same bytes need on the wire alone and
// the ratio of the median to it. Through the simulated relay on loopback
// (unpaced) a line gives the milliseconds per round trip. Every line also
// gives the bytes the program's codec received and the bytes its CRC routines
// read for it; an operation fails when they read more than it received. A
// last line gives the resident memory before and after a long run of polls.
#include "benchreport.h"
#include "pacedterminal.h"
#include "relayterminal.h"

#include "canproimage.h"
#include "cconfiguratorhandlerport.h"
#include "csystem.h"
#include "csystemdataobj.h"
#include "kelmpacketadapter.h"
#include "settingslots.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "usb_handler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QVector>
#include <cstdio>
#include <functional>

namespace {

const char kPin[] = "5807";

struct Options {
    int runs = 5;
    int firmwareBytes = 256 * 1024;
    int logBytes = 64 * 1024;
    int canFirmwareBytes = 32 * 1024;
    int soakPolls = 100000;
    int noiseBytes = 300 * 1000;
};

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

struct SettingValue {
    uint16_t id;
    uint16_t index;
    QByteArray value;
};

// One value per setting the connected device type has.
QVector<SettingValue> fullSettingsSet(QMutex &mutex)
{
    QVector<SettingValue> values;
    forEachSetting(mutex, [&values](uint16_t slot, uint16_t id, uint16_t index, int size) {
        values.append({id, index, pattern(size, slot)});
    });
    return values;
}

// Identity, every state value the program knows, a LOG, and a PIN asked for.
void prepareTerminal(SimulatedTerminal &terminal, int logBytes)
{
    terminal.loadSampleDevice();
    for (const SensorTableRow_t &row : CSystem::sensor_table) {
        if (!terminal.hasState(row.id))
            terminal.setState(row.id, pattern(row.size, row.id));
    }
    terminal.setLog(pattern(logBytes, 5));
    terminal.setAuthRequired(true);
}

void applySettings(SimulatedTerminal &terminal, const QVector<SettingValue> &values)
{
    for (const SettingValue &v : values)
        terminal.setSetting(v.id, v.index, v.value);
}

// The handler and what it reported last.
struct Program {
    QMutex mutex;
    CSystemDataObj dataObj;
    usb_handler handler {&System, &dataObj, &mutex};
    QMessageBox::Icon lastIcon = QMessageBox::NoIcon;

    Program()
    {
        QObject::connect(&handler, &usb_handler::importantMessage,
                         [this](const QString &, QMessageBox::Icon icon) { lastIcon = icon; });
        handler.on_device_pin(QString::fromLatin1(kPin));
    }

    void disconnect()
    {
        if (handler.isConnected())
            handler.stop_connection();
    }
    bool reportedSuccess() const { return lastIcon == QMessageBox::Information; }
    bool noFailure() const { return handler.isConnected() && lastIcon != QMessageBox::Critical; }
};

struct Operation {
    QString name;
    std::function<void()> prepare; // untimed, before every run
    std::function<bool()> run;
};

// The bytes the program's codec received and what its CRC routines read of them.
struct CodecReads {
    qint64 received = 0;
    qint64 crcRead = 0;
};

CodecReads codecReads(const Program &program)
{
    const KelmPacketCodec &codec = program.handler.handlerPort()->adapter()->codec();
    return {codec.bytesAppended(), codec.crcBytesRead()};
}

// Runs an operation `runs` times and returns the wall time of each run;
// `before` runs untimed just before each timed run. Fails the operation when
// the codec's CRC routines read more than the bytes it received: a check
// that reads its frame again stays unseen in the timings of small runs.
QVector<double> timeRuns(Program &program, const Operation &op, int runs, const std::function<void()> &before,
                         bool &ok, CodecReads &reads)
{
    QVector<double> wallMs;
    ok = true;
    const CodecReads start = codecReads(program);
    for (int i = 0; i < runs; ++i) {
        if (op.prepare)
            op.prepare();
        program.lastIcon = QMessageBox::NoIcon;
        before();
        QElapsedTimer clock;
        clock.start();
        ok = op.run() && ok;
        wallMs.append(double(clock.nsecsElapsed()) / 1e6);
    }
    const CodecReads end = codecReads(program);
    reads = {end.received - start.received, end.crcRead - start.crcRead};
    if (reads.crcRead > reads.received) {
        std::fprintf(stderr, "bench: %s: the codec's CRC routines read %lld bytes of %lld received\n",
                     qPrintable(op.name), static_cast<long long>(reads.crcRead),
                     static_cast<long long>(reads.received));
        ok = false;
    }
    return wallMs;
}

void insertCodecReads(QJsonObject &o, const CodecReads &reads)
{
    o.insert(QStringLiteral("codec_bytes_received"), double(reads.received));
    o.insert(QStringLiteral("codec_crc_bytes_read"), double(reads.crcRead));
}

bool runSerial(Program &program, const Options &options, const QString &firmwarePath)
{
    PacedTerminal line(true);
    if (!line.startServing()) {
        std::fprintf(stderr, "bench: no pseudo-terminal\n");
        return false;
    }
    line.withTerminal([&](SimulatedTerminal &t) { prepareTerminal(t, options.logBytes); });
    usb_handler &handler = program.handler;

    PortParameters_t params;
    params.connectionKind = 1;
    params.comPort = line.slavePath();
    auto connectNow = [&] {
        line.withTerminal([](SimulatedTerminal &t) { t.resetLink(); });
        handler.start_connection(params);
        return handler.isConnected();
    };

    bool allOk = true;
    auto measure = [&](const Operation &op) {
        int requests = 0;
        bool ok = false;
        CodecReads reads;
        const QVector<double> wallMs = timeRuns(program, op, options.runs, [&] {
            line.resetCounters();
            line.withTerminal([&](SimulatedTerminal &t) { requests = t.requests().size(); });
        }, ok, reads);
        const PacedTerminal::Counters c = line.counters();
        line.withTerminal([&](SimulatedTerminal &t) { requests = t.requests().size() - requests; });
        QJsonObject o = BenchReport::timings(op.name, wallMs, ok);
        const double boundMs = PacedTerminal::wireTimeMs(c.toTerminal + c.toProgram);
        o.insert(QStringLiteral("bytes_to_terminal"), double(c.toTerminal));
        o.insert(QStringLiteral("bytes_to_program"), double(c.toProgram));
        o.insert(QStringLiteral("round_trips"), c.roundTrips);
        o.insert(QStringLiteral("requests"), requests);
        o.insert(QStringLiteral("wire_bound_ms"), BenchReport::ms(boundMs));
        o.insert(QStringLiteral("ratio"), boundMs > 0 ? BenchReport::ms(BenchReport::median(wallMs) / boundMs) : 0.0);
        o.insert(QStringLiteral("pacer_realtime"), line.realTime());
        o.insert(QStringLiteral("pacer_late_max_us"), BenchReport::ms(double(c.latestLateNs) / 1e3));
        o.insert(QStringLiteral("program_turn_mean_us"),
                 c.turns > 0 ? BenchReport::ms(double(c.turnSumNs) / c.turns / 1e3) : 0.0);
        o.insert(QStringLiteral("program_turn_max_us"), BenchReport::ms(double(c.turnMaxNs) / 1e3));
        o.insert(QStringLiteral("pacer_late_mean_us"),
                 c.pieces > 0 ? BenchReport::ms(double(c.lateSumNs) / c.pieces / 1e3) : 0.0);
        insertCodecReads(o, reads);
        BenchReport::print(o);
        allOk = allOk && ok;
    };

    measure({QStringLiteral("connect"), [&] { program.disconnect(); }, connectNow});
    if (!handler.isConnected() && !connectNow())
        return false;
    // A firmware upload ends with the terminal disconnected.
    auto connected = [&] {
        if (!handler.isConnected())
            connectNow();
    };

    const EStateType group = largestStateGroup(program.dataObj, program.mutex);
    for (uint16_t batch : {uint16_t(1), uint16_t(30)}) {
        measure({QStringLiteral("poll_largest_group_batch_%1").arg(batch),
                 [&, batch] {
                     connected();
                     handler.onConfSettingsChanged(ConfiguratorSettings_t {batch, 30});
                     handler.on_current_state_tab_changed(group);
                 },
                 [&] {
                     handler.onUpdateStateRequest();
                     return handler.isConnected();
                 }});
    }

    const QVector<SettingValue> settings = fullSettingsSet(program.mutex);
    line.withTerminal([&](SimulatedTerminal &t) { applySettings(t, settings); });
    measure({QStringLiteral("settings_download_base"), connected, [&] {
                 handler.on_download_settings();
                 return program.reportedSuccess();
             }});
    measure({QStringLiteral("settings_upload"), connected, [&] {
                 handler.on_upload_settings();
                 return program.reportedSuccess();
             }});
    measure({QStringLiteral("firmware_upload_%1k").arg(options.firmwareBytes / 1024), connected, [&] {
                 handler.update_firmware(firmwarePath);
                 return program.reportedSuccess();
             }});
    measure({QStringLiteral("log_download_%1k").arg(options.logBytes / 1024), connected, [&] {
                 handler.on_download_log();
                 return program.reportedSuccess();
             }});
    // The file transfer alone: the wait for the CAN processor to write it
    // is the terminal's time, not the line's.
    const QByteArray canImage = CanproImage::build(pattern(options.canFirmwareBytes, 11));
    measure({QStringLiteral("can_firmware_upload_%1k").arg(options.canFirmwareBytes / 1024), connected, [&] {
                 return handler.uploadFile("CANPRO", canImage, 2) == NoError;
             }});
    measure({QStringLiteral("parameter_write"), connected, [&] {
                 handler.on_reset_odo();
                 return program.noFailure();
             }});
    measure({QStringLiteral("device_command"), connected, [&] {
                 handler.on_blinker_flash();
                 return program.noFailure();
             }});
    program.disconnect();
    return allOk;
}

bool runRelay(Program &program, const Options &options)
{
    RelayTerminal server;
    if (!server.startServing()) {
        std::fprintf(stderr, "bench: the relay could not listen on 127.0.0.1\n");
        return false;
    }
    server.withTerminal([&](SimulatedTerminal &t, SimulatedRelay &) { prepareTerminal(t, options.logBytes); });
    usb_handler &handler = program.handler;

    PortParameters_t params;
    params.connectionKind = 2;
    params.serverAddress = QStringLiteral("127.0.0.1");
    params.serverPort = server.port();
    auto connectNow = [&] {
        server.withTerminal([](SimulatedTerminal &t, SimulatedRelay &) { t.resetLink(); });
        handler.start_connection(params);
        return handler.isConnected();
    };

    bool allOk = true;
    // noiseBytes: what the relay sends in front of each answer, and what the
    // wire at 921600 baud would take to carry it.
    auto measure = [&](const Operation &op, qint64 noiseBytes = 0) {
        int frames = 0;
        qint64 toServer = 0;
        qint64 toProgram = 0;
        auto snapshot = [&](int &f, qint64 &in, qint64 &out) {
            server.withTerminal([&](SimulatedTerminal &, SimulatedRelay &r) {
                f = r.received().size();
                in = r.wire().size();
                out = r.sentBytes();
            });
        };
        bool ok = false;
        CodecReads reads;
        const QVector<double> wallMs = timeRuns(program, op, options.runs, [&] {
            snapshot(frames, toServer, toProgram);
        }, ok, reads);
        int framesAfter = 0;
        qint64 toServerAfter = 0;
        qint64 toProgramAfter = 0;
        snapshot(framesAfter, toServerAfter, toProgramAfter);
        const int roundTrips = framesAfter - frames;
        QJsonObject o = BenchReport::timings(op.name, wallMs, ok);
        o.insert(QStringLiteral("bytes_to_server"), double(toServerAfter - toServer));
        o.insert(QStringLiteral("bytes_to_program"), double(toProgramAfter - toProgram));
        o.insert(QStringLiteral("round_trips"), roundTrips);
        o.insert(QStringLiteral("ms_per_round_trip"),
                 roundTrips > 0 ? BenchReport::ms(BenchReport::median(wallMs) / roundTrips) : 0.0);
        if (noiseBytes > 0) {
            const double noiseWireMs = PacedTerminal::wireTimeMs(noiseBytes);
            o.insert(QStringLiteral("noise_bytes"), double(noiseBytes));
            o.insert(QStringLiteral("noise_wire_ms"), BenchReport::ms(noiseWireMs));
            o.insert(QStringLiteral("ratio_to_noise_wire"), BenchReport::ms(BenchReport::median(wallMs) / noiseWireMs));
        }
        insertCodecReads(o, reads);
        BenchReport::print(o);
        allOk = allOk && ok;
    };

    measure({QStringLiteral("relay_connect"), [&] { program.disconnect(); }, connectNow});
    if (!handler.isConnected() && !connectNow())
        return false;
    const QVector<SettingValue> settings = fullSettingsSet(program.mutex);
    server.withTerminal([&](SimulatedTerminal &t, SimulatedRelay &) { applySettings(t, settings); });
    measure({QStringLiteral("relay_settings_download_base"), {}, [&] {
                 handler.on_download_settings();
                 return program.reportedSuccess();
             }});
    measure({QStringLiteral("relay_settings_upload"), {}, [&] {
                 handler.on_upload_settings();
                 return program.reportedSuccess();
             }});

    // A device command whose answer comes behind a run of noise: random bytes,
    // and heads of long frames of packet types, one every three bytes, each
    // whole (and so checked) long before the answer.
    const QList<QPair<QString, QByteArray>> noises = {
        {QStringLiteral("relay_command_behind_random_noise"), SimulatedRelay::noise(options.noiseBytes, 7)},
        {QStringLiteral("relay_command_behind_01ff05_heads"),
         QByteArray::fromHex("01ff05").repeated(options.noiseBytes / 3)},
        {QStringLiteral("relay_command_behind_f90109_heads"),
         QByteArray::fromHex("f90109").repeated(options.noiseBytes / 3)}};
    for (const auto &noise : noises) {
        QMetaObject::Connection hook;
        server.withTerminal([&](SimulatedTerminal &t, SimulatedRelay &r) {
            const QByteArray bytes = noise.second;
            hook = QObject::connect(&t, &SimulatedTerminal::requestReceived, &r, [&r, bytes] { r.sendRaw(bytes); });
        });
        measure({noise.first, {}, [&] {
                     handler.on_blinker_flash();
                     return program.noFailure();
                 }},
                noise.second.size());
        server.withTerminal([&](SimulatedTerminal &, SimulatedRelay &) { QObject::disconnect(hook); });
    }
    program.disconnect();
    return allOk;
}

// Polls of the largest group at batch 30 over an unpaced line: the resident
// memory after the first tenth (the caches are warm by then) and at the end.
bool runSoak(Program &program, const Options &options)
{
    if (options.soakPolls <= 0)
        return true;
    PacedTerminal line(false);
    if (!line.startServing())
        return false;
    line.withTerminal([&](SimulatedTerminal &t) { prepareTerminal(t, options.logBytes); });
    usb_handler &handler = program.handler;
    PortParameters_t params;
    params.connectionKind = 1;
    params.comPort = line.slavePath();
    handler.start_connection(params);
    if (!handler.isConnected())
        return false;
    handler.onConfSettingsChanged(ConfiguratorSettings_t {30, 30});
    handler.on_current_state_tab_changed(largestStateGroup(program.dataObj, program.mutex));

    const int warm = qMax(1, options.soakPolls / 10);
    qint64 startKiB = -1;
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    for (int i = 0; i < options.soakPolls && ok; ++i) {
        if (i == warm)
            startKiB = BenchReport::residentKiB();
        // The terminal's record of requests would grow the process too.
        if (i % 100 == 0)
            line.withTerminal([](SimulatedTerminal &t) { t.clearRequests(); });
        handler.onUpdateStateRequest();
        ok = handler.isConnected();
    }
    const qint64 endKiB = BenchReport::residentKiB();
    QJsonObject o;
    o.insert(QStringLiteral("operation"), QStringLiteral("memory_over_polls"));
    o.insert(QStringLiteral("ok"), ok);
    o.insert(QStringLiteral("polls"), options.soakPolls);
    o.insert(QStringLiteral("rss_start_kib"), double(startKiB));
    o.insert(QStringLiteral("rss_end_kib"), double(endKiB));
    o.insert(QStringLiteral("wall_s"), BenchReport::ms(double(clock.elapsed()) / 1e3));
    BenchReport::print(o);
    program.disconnect();
    return ok;
}

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the command handler's operations against the simulated terminal."));
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs of each operation (at least 5)."),
                                  QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption soak(QStringLiteral("soak"), QStringLiteral("Polls of the memory run (0: none)."),
                                  QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Every operation once and small: checks the benchmark still works."));
    parser.addOptions({runs, soak, smoke});
    parser.process(app);

    Options o;
    o.runs = qMax(5, parser.value(runs).toInt());
    o.soakPolls = qMax(0, parser.value(soak).toInt());
    if (parser.isSet(smoke)) {
        o.runs = 1;
        o.firmwareBytes = 16 * 1024;
        o.logBytes = 4 * 1024;
        o.canFirmwareBytes = 4 * 1024;
        o.soakPolls = parser.isSet(soak) ? o.soakPolls : 20;
        o.noiseBytes = 3000;
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    // As in the program: its debug lines off unless QT_LOGGING_RULES asks.
    QLoggingCategory::setFilterRules(QStringLiteral("kelm.*.debug=false"));
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app);

    QTemporaryDir dir;
    const QString firmwarePath = dir.filePath(QStringLiteral("bench.kbf"));
    {
        QFile f(firmwarePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(pattern(options.firmwareBytes, 9)) != options.firmwareBytes)
            return 1;
    }

    Program program;
    bool ok = runSerial(program, options, firmwarePath);
    ok = runRelay(program, options) && ok;
    ok = runSoak(program, options) && ok;
    return ok ? 0 : 1;
}
