// demo-prefs: writes the program's preferences file for a demo working
// directory, pointing the connection window at a relay server.
#include "settingssaver.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const uint port = args.size() == 4 ? args.at(3).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "usage: demo-prefs <preferences file> <relay host> <relay port>\n");
        return 2;
    }
    // Keeps what an earlier demo run chose (language, device type).
    SettingsSaver prefs(args.at(1), nullptr);
    prefs.load();
    prefs.setValue(QStringLiteral("ip"), args.at(2));
    prefs.setValue(QStringLiteral("tcpPort"), int(port));
    prefs.setValue(QStringLiteral("tcpSelected"), true);
    return prefs.save() ? 0 : 1;
}
