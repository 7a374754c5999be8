// canfw-sim: the simulated CAN firmware server, to try the firmware download
// from the CAN settings page by hand. Prints the port it listens on.
#include "simulatedfirmwareserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated CAN firmware server"));
    parser.addHelpOption();
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Size of the firmware file in bytes (default 32768)."),
                                        QStringLiteral("bytes"), QStringLiteral("32768"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Listen on 127.0.0.1:<port> (default: a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("The password it accepts with any login."),
                                            QStringLiteral("password"), QStringLiteral("Hp4Rx2nB"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"),
                                           QStringLiteral("Stop after <seconds> (default 600)."),
                                           QStringLiteral("seconds"), QStringLiteral("600"));
    parser.addOptions({sizeOption, portOption, passwordOption, timeoutOption});
    parser.process(app);

    bool ok = false;
    const int seconds = parser.value(timeoutOption).toInt(&ok);
    if (!ok || seconds <= 0) {
        std::fprintf(stderr, "canfw-sim: --timeout needs a positive number of seconds\n");
        return 2;
    }
    const int size = parser.value(sizeOption).toInt(&ok);
    if (!ok || size < 0 || size > 16 * 1024 * 1024) {
        std::fprintf(stderr, "canfw-sim: --size needs 0 to 16777216 bytes\n");
        return 2;
    }
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "canfw-sim: --port needs 0 to 65535\n");
        return 2;
    }

    SimulatedFirmwareServer server;
    FirmwareServerScript script = server.script();
    script.firmware = SimulatedFirmwareServer::firmwareOfSize(size);
    script.password = parser.value(passwordOption).toLocal8Bit();
    server.setScript(script);
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "canfw-sim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("firmware server listening on 127.0.0.1:%u\n", unsigned(server.port()));
    std::fflush(stdout);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
