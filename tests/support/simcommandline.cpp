/*
 * Wraps a QCommandLineParser with help and a --timeout option. process must run before number or
 * stopAfterTimeout, since both read values that the parse filled in.
 */
#include "simcommandline.h"

#include <QCoreApplication>
#include <QTimer>

#include <climits>
#include <cstdio>

SimCommandLine::SimCommandLine(const char *tool, const QString &description)
    : m_tool(tool),
      m_timeout(QStringLiteral("timeout"), QStringLiteral("Stop after <seconds> (default 600)."),
                QStringLiteral("seconds"), QStringLiteral("600"))
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
}

void SimCommandLine::process(const QCoreApplication &app, const QList<QCommandLineOption> &options)
{
    parser.addOptions(options);
    parser.addOption(m_timeout);
    parser.process(app);
}

// Returns -1 for a non-number or an out-of-range value, so callers can tell it apart from a real
// value only while min is not negative.
qint64 SimCommandLine::number(const QCommandLineOption &option, qint64 min, qint64 max, const char *need) const
{
    bool ok = false;
    const qint64 value = parser.value(option).toLongLong(&ok);
    if (ok && value >= min && value <= max)
        return value;
    tell(QString::fromLatin1(need));
    return -1;
}

bool SimCommandLine::stopAfterTimeout(QCoreApplication &app) const
{
    // The timer counts milliseconds in an int.
    const qint64 seconds = number(m_timeout, 1, INT_MAX / 1000, "--timeout needs a positive number of seconds");
    if (seconds < 0)
        return false;
    // The cap of INT_MAX / 1000 keeps this product inside an int, which allows at most 2147483
    // seconds.
    QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
    return true;
}

void SimCommandLine::tell(const QString &text) const
{
    std::fprintf(stderr, "%s: %s\n", m_tool, qPrintable(text));
}
