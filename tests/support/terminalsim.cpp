// terminal-sim: a simulated terminal to try the program against by hand,
// either on a pseudo-terminal or behind a simulated relay server.
#include "demoterminal.h"
#include "simulatedrelay.h"
#include "simulatedterminal.h"
#include "terminalonpty.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated KELM ZK terminal"));
    parser.addHelpOption();
    const QCommandLineOption ptyOption(QStringLiteral("pty"),
                                       QStringLiteral("Serve on a pseudo-terminal; its path is the first line."));
    const QCommandLineOption relayOption(QStringLiteral("relay"),
                                         QStringLiteral("Listen on 127.0.0.1:<port> as a relay server with two terminals in its list (0: a free port)."),
                                         QStringLiteral("port"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"),
                                           QStringLiteral("Stop after <seconds> (default 600)."),
                                           QStringLiteral("seconds"), QStringLiteral("600"));
    const QCommandLineOption pinOption(QStringLiteral("pin"), QStringLiteral("The terminal's PIN (default 5807)."),
                                       QStringLiteral("pin"), QStringLiteral("5807"));
    const QCommandLineOption typeOption(QStringLiteral("type"),
                                        QStringLiteral("The device type id the terminal reports (default 55)."),
                                        QStringLiteral("id"), QStringLiteral("55"));
    const QCommandLineOption imeiOption(QStringLiteral("imei"),
                                        QStringLiteral("The IMEI the terminal reports (default 861230040000011)."),
                                        QStringLiteral("digits"), QStringLiteral("861230040000011"));
    parser.addOptions({ptyOption, relayOption, timeoutOption, pinOption, typeOption, imeiOption});
    parser.process(app);

    bool ok = false;
    const int seconds = parser.value(timeoutOption).toInt(&ok);
    if (!ok || seconds <= 0) {
        std::fprintf(stderr, "terminal-sim: --timeout needs a positive number of seconds\n");
        return 2;
    }
    if (parser.isSet(ptyOption) == parser.isSet(relayOption)) {
        std::fprintf(stderr, "terminal-sim: give exactly one of --pty and --relay PORT\n");
        return 2;
    }

    const uint type = parser.value(typeOption).toUInt(&ok);
    if (!ok || type > 255) {
        std::fprintf(stderr, "terminal-sim: --type needs a device type id from 0 to 255\n");
        return 2;
    }
    const QByteArray imei = parser.value(imeiOption).toLatin1();
    if (imei.isEmpty() || imei.size() > 15 || !std::all_of(imei.begin(), imei.end(), ::isdigit)) {
        std::fprintf(stderr, "terminal-sim: --imei needs 1 to 15 digits\n");
        return 2;
    }

    SimulatedTerminal terminal;
    terminal.setPin(parser.value(pinOption));
    DemoTerminal demo(&terminal, uint8_t(type), imei);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);

    if (parser.isSet(ptyOption)) {
        TerminalOnPty pty(&terminal);
        if (!pty.isValid()) {
            std::fprintf(stderr, "terminal-sim: no pseudo-terminal available\n");
            return 1;
        }
        std::printf("%s\n", qPrintable(pty.path()));
        std::fflush(stdout);
        return app.exec();
    }

    const uint port = parser.value(relayOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "terminal-sim: --relay needs a port from 0 to 65535\n");
        return 2;
    }
    SimulatedRelay relay(&terminal);
    // Both rows lead to the one simulated terminal; the second has an IMEI of its own.
    QByteArray secondImei = imei;
    secondImei[secondImei.size() - 1] = char('0' + (secondImei.at(secondImei.size() - 1) - '0' + 1) % 10);
    relay.setDevices({SimulatedRelay::makeDevice("ZK-SIM", imei), SimulatedRelay::makeDevice("ZK-SIM-2", secondImei)});
    if (!relay.listen(quint16(port))) {
        std::fprintf(stderr, "terminal-sim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("relay listening on 127.0.0.1:%u\n", unsigned(relay.port()));
    std::fflush(stdout);
    return app.exec();
}
