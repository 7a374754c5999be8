// SimCommandLine: the command line the standalone simulators share.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

class QCoreApplication;

// Help, the --timeout a simulator stops after, and whole-number options read within their range; a value that
// does not fit is told on stderr as "<tool>: <what it needs>".
class SimCommandLine {
public:
    SimCommandLine(const char *tool, const QString &description);

    // Parses the arguments; exits on --help or an unknown option.
    void process(const QCoreApplication &app, const QList<QCommandLineOption> &options);
    // The option's value from min to max, or -1 once told what it needs.
    qint64 number(const QCommandLineOption &option, qint64 min, qint64 max, const char *need) const;
    // Quits the application after --timeout seconds; false once told when that is not a positive number.
    bool stopAfterTimeout(QCoreApplication &app) const;
    // Tells "<tool>: <text>" on stderr.
    void tell(const QString &text) const;

    QCommandLineParser parser;

private:
    const char *m_tool;
    const QCommandLineOption m_timeout;
};
