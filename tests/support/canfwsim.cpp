// canfw-sim: the simulated CAN firmware server, to try the firmware download
// from the CAN settings page by hand. Prints the port it listens on.
#include "simcommandline.h"
#include "simulatedfirmwareserver.h"

#include <QCoreApplication>
#include <cstdio>

// Parses the options, checks them, adjusts the server's script and runs it. It exits with 2 on bad
// arguments and 1 if it cannot listen.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SimCommandLine line("canfw-sim", QStringLiteral("Simulated CAN firmware server"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Size of the firmware file in bytes (default 32768)."),
                                        QStringLiteral("bytes"), QStringLiteral("32768"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Listen on 127.0.0.1:<port> (default: a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("The password it accepts."),
                                            QStringLiteral("password"), QStringLiteral("Hp4Rx2nB"));
    const QCommandLineOption loginOption(QStringLiteral("login"),
                                         QStringLiteral("The only login it accepts (default: any)."),
                                         QStringLiteral("login"));
    const QCommandLineOption refuseOption(QStringLiteral("refuse-at-login"),
                                          QStringLiteral("Refuse a wrong login or password at the login, without a session."));
    // The options must be processed before any value is read from line.parser.
    line.process(app, {sizeOption, portOption, passwordOption, loginOption, refuseOption});

    // This exits with the same code, 2, as the out-of-range numbers below.
    if (!line.stopAfterTimeout(app))
        return 2;
    // number gives a negative result when the value falls outside 0 to 16777216 (16·1024·1024),
    // which the check below turns into exit code 2.
    const qint64 size = line.number(sizeOption, 0, 16 * 1024 * 1024, "--size needs 0 to 16777216 bytes");
    if (size < 0)
        return 2;
    // Port 0 lets the server pick a free port, so the port printed below is taken from
    // server.port(), not from this option.
    const qint64 port = line.number(portOption, 0, 65535, "--port needs 0 to 65535");
    if (port < 0)
        return 2;

    SimulatedFirmwareServer server;
    // The script starts from the server's current one, so fields not set here keep their defaults.
    FirmwareServerScript script = server.script();
    script.firmware = SimulatedFirmwareServer::firmwareOfSize(int(size));
    script.password = line.parser.value(passwordOption).toLocal8Bit();
    // Without the option the login is empty, which the help text describes as accepting any login.
    script.login = line.parser.value(loginOption).toLocal8Bit();
    if (line.parser.isSet(refuseOption))
        script.refusedLogin = "denied";
    server.setScript(script);
    if (!server.start(quint16(port))) {
        line.tell(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
        return 1;
    }
    std::printf("firmware server listening on 127.0.0.1:%u\n", unsigned(server.port()));
    // Flushing makes the line visible to a process reading the output before app.exec() blocks.
    std::fflush(stdout);
    return app.exec();
}
