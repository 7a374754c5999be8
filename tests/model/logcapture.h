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
    QStringList categories; // one per line, in the same order

private:
    static LogCapture *&active()
    {
        static LogCapture *current = nullptr;
        return current;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
    {
        LogCapture *c = active();
        if (!c)
            return;
        c->lines.append(msg);
        c->categories.append(QString::fromLatin1(context.category ? context.category : ""));
        if (type == QtCriticalMsg)
            c->criticals.append(msg);
    }

    QtMessageHandler previous;
};
