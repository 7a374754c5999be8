// Demo values of the service side: a LOG with Cyrillic lines and a short
// text in the answer to every device command.
#include "demoterminal.h"
#include "simulatedterminal.h"

#include <QTextCodec>

namespace DemoValues {
void fillService(SimulatedTerminal &terminal, uint8_t type)
{
    Q_UNUSED(type)
    QString log;
    for (int i = 0; i < 80; ++i) {
        log += QStringLiteral("%1.12.2026 %2:%3:00 ").arg(1 + i / 24, 2, 10, QLatin1Char('0'))
                   .arg(i % 24, 2, 10, QLatin1Char('0')).arg((i * 7) % 60, 2, 10, QLatin1Char('0'));
        switch (i % 4) {
        case 0: log += QStringLiteral("Включение питания, напряжение 12.6 В\r\n"); break;
        case 1: log += QStringLiteral("GSM: регистрация в сети, уровень сигнала 21\r\n"); break;
        case 2: log += QStringLiteral("GPS: найдено 9 спутников, координаты определены\r\n"); break;
        default: log += QStringLiteral("Сервер 1: пакет отправлен, ответ получен\r\n"); break;
        }
    }
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    terminal.setLog(codec ? codec->fromUnicode(log) : log.toLatin1());
    // Operations 2 and 3 are parameter writes and reads, not commands.
    for (int code = 0; code < 256; ++code) {
        if (code != 2 && code != 3)
            terminal.setCommandResult(uint8_t(code), 1, QStringLiteral("Выполнено"));
    }
}
}
