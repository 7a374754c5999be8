/*
 * Computes the per-operation figures of a benchmark's JSON line and writes each line as compact
 * JSON on stdout, flushed so a reader sees it at once.
 */
#include "benchreport.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace BenchReport {

double ms(double value)
{
    // Rounds to three decimals: 1.23456 becomes 1234.56, rounded to 1235, then 1.235.
    return std::round(value * 1000.0) / 1000.0;
}

// Takes the vector by value so sorting leaves the caller's order alone; an even count averages the
// middle pair, so {4,1,3,2} gives 2.5.
double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

QJsonObject timings(const QString &operation, const QVector<double> &wallMs, bool ok)
{
    QJsonObject o;
    o.insert(QStringLiteral("operation"), operation);
    o.insert(QStringLiteral("ok"), ok);
    o.insert(QStringLiteral("runs"), wallMs.size());
    o.insert(QStringLiteral("min_ms"), ms(wallMs.isEmpty() ? 0.0 : *std::min_element(wallMs.begin(), wallMs.end())));
    o.insert(QStringLiteral("median_ms"), ms(median(wallMs)));
    return o;
}

void print(const QJsonObject &line)
{
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
    std::fprintf(stdout, "%s\n", text.constData());
    std::fflush(stdout);
}

qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    // The second statm field is the resident page count; with 4096-byte pages, 1000 pages give
    // 4000 KiB.
    return fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

}
