// The parts of a benchmark's JSON line every operation shares: minimum and
// median wall time of its runs, and the process's resident memory.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace BenchReport {
// Rounded to microseconds, as the lines give milliseconds.
double ms(double value);
double median(QVector<double> values);
// "operation", "ok", "runs", "min_ms" and "median_ms".
QJsonObject timings(const QString &operation, const QVector<double> &wallMs, bool ok);
void print(const QJsonObject &line);
// Resident set size in KiB, or -1 where /proc does not tell.
qint64 residentKiB();
}
