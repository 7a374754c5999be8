// terminal-sim: a simulated terminal to try the program against by hand,
// either on a pseudo-terminal or behind a simulated relay server.
#include "demoterminal.h"
#include "simcommandline.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>

int main(int argc, char **argv)
{
    // Exit code 2 below always means rejected command-line input, and 1 means the pseudo-terminal
    // or the listening port could not be had.
    QCoreApplication app(argc, argv);
    SimCommandLine line("terminal-sim", QStringLiteral("Simulated KELM ZK terminal"));
    const QCommandLineOption ptyOption(QStringLiteral("pty"),
                                       QStringLiteral("Serve on a pseudo-terminal; its path is the first line."));
    const QCommandLineOption relayOption(QStringLiteral("relay"),
                                         QStringLiteral("Listen on 127.0.0.1:<port> as a relay server with two terminals in its list (0: a free port)."),
                                         QStringLiteral("port"));
    const QCommandLineOption pinOption(QStringLiteral("pin"), QStringLiteral("The terminal's PIN (default 5807)."),
                                       QStringLiteral("pin"), QStringLiteral("5807"));
    const QCommandLineOption typeOption(QStringLiteral("type"),
                                        QStringLiteral("The device type id the terminal reports (default 55)."),
                                        QStringLiteral("id"), QStringLiteral("55"));
    const QCommandLineOption imeiOption(QStringLiteral("imei"),
                                        QStringLiteral("The IMEI the terminal reports (default 861230040000011)."),
                                        QStringLiteral("digits"), QStringLiteral("861230040000011"));
    const QCommandLineOption noiseOption(QStringLiteral("noise"),
                                         QStringLiteral("As the relay, send <bytes> random bytes of any value to the configurator every 10 seconds once a terminal is chosen."),
                                         QStringLiteral("bytes"));
    line.process(app, {ptyOption, relayOption, pinOption, typeOption, imeiOption, noiseOption});

    if (!line.stopAfterTimeout(app))
        return 2;
    // Both set or both unset is refused, so exactly one transport is ever served.
    if (line.parser.isSet(ptyOption) == line.parser.isSet(relayOption)) {
        line.tell(QStringLiteral("give exactly one of --pty and --relay PORT"));
        return 2;
    }
    if (line.parser.isSet(noiseOption) && !line.parser.isSet(relayOption)) {
        line.tell(QStringLiteral("--noise needs --relay PORT"));
        return 2;
    }

    // number() gives a negative value for a rejected option, so each of its calls is followed by a
    // check that returns 2.
    const qint64 type = line.number(typeOption, 0, 255, "--type needs a device type id from 0 to 255");
    if (type < 0)
        return 2;
    const QByteArray imei = line.parser.value(imeiOption).toLatin1();
    // The IMEI must be 1 to 15 ASCII digits; being non-empty also lets the second IMEI below
    // change its last character.
    if (imei.isEmpty() || imei.size() > 15 || !std::all_of(imei.begin(), imei.end(), ::isdigit)) {
        line.tell(QStringLiteral("--imei needs 1 to 15 digits"));
        return 2;
    }

    SimulatedTerminal terminal;
    terminal.setPin(line.parser.value(pinOption));
    DemoTerminal demo(&terminal, uint8_t(type), imei);

    if (line.parser.isSet(ptyOption)) {
        // The pty object lives in this block until app.exec() returns, so the terminal stays
        // reachable for the whole run.
        TerminalOnPty pty(&terminal);
        if (!pty.isValid()) {
            line.tell(QStringLiteral("no pseudo-terminal available"));
            return 1;
        }
        // The slave path is the first line on stdout and is flushed at once, so a script reading
        // the output gets it before the event loop starts.
        std::printf("%s\n", qPrintable(pty.path()));
        std::fflush(stdout);
        return app.exec();
    }

    // Port 0 asks for a free port; the port actually bound is printed once listening succeeds.
    const qint64 port = line.number(relayOption, 0, 65535, "--relay needs a port from 0 to 65535");
    if (port < 0)
        return 2;
    qint64 noise = 0;
    if (line.parser.isSet(noiseOption)) {
        noise = line.number(noiseOption, 8, 4096, "--noise needs a number of bytes from 8 to 4096");
        if (noise < 0)
            return 2;
    }
    SimulatedRelay relay(&terminal);
    // Both rows lead to the one simulated terminal; the second has an IMEI of its own.
    QByteArray secondImei = imei;
    // Only the last digit changes, raised by one modulo 10: 861230040000011 gives 861230040000012,
    // and a final 9 becomes 0.
    secondImei[secondImei.size() - 1] = char('0' + (secondImei.at(secondImei.size() - 1) - '0' + 1) % 10);
    relay.setDevices({SimulatedRelay::makeDevice("ZK-SIM", imei), SimulatedRelay::makeDevice("ZK-SIM-2", secondImei)});
    if (!relay.listen(quint16(port))) {
        line.tell(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
        return 1;
    }
    QTimer noiseTimer;
    // The seed is captured by value and raised after each burst, so successive bursts differ;
    // nothing is sent until the relay is forwarding to a chosen terminal.
    QObject::connect(&noiseTimer, &QTimer::timeout, &relay, [&relay, noise, seed = quint32(1)]() mutable {
        if (relay.forwarding())
            relay.sendRaw(SimulatedRelay::noise(int(noise), seed++));
    });
    // noise stays 0 without --noise and is at least 8 with it, so the timer runs only when noise
    // was asked for.
    if (noise > 0)
        noiseTimer.start(10000);
    // relay.port() is printed rather than the option, so a request for port 0 still shows the real
    // port.
    std::printf("relay listening on 127.0.0.1:%u\n", unsigned(relay.port()));
    std::fflush(stdout);
    return app.exec();
}
