// Collects the Qt message log of a test body, so tests can assert what was logged.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handler); active() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        active() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;
    QStringList criticals;

private:
    static LogCapture *&active()
    {
        static LogCapture *current = nullptr;
        return current;
    }
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        LogCapture *c = active();
        if (!c)
            return;
        c->lines.append(msg);
        if (type == QtCriticalMsg)
            c->criticals.append(msg);
    }

    QtMessageHandler previous;
};
