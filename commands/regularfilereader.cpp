#include "regularfilereader.h"

#include <QFileInfo>

RegularFileReader::Result RegularFileReader::open(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return NotFound;
    if (!info.isFile())
        return NotRegularFile;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return OpenFailed;
    // Qt's handle check: pipes, sockets and character devices are sequential.
    if (m_file.isSequential()) {
        m_file.close();
        return NotRegularFile;
    }
    m_size = m_file.size();
    return Ok;
}

RegularFileReader::Result RegularFileReader::readExactly(qint64 size, QByteArray *data)
{
    const Result r = readAtMost(size, data);
    if (r != Ok || data->size() == size)
        return r;
    data->clear();
    return Truncated;
}

RegularFileReader::Result RegularFileReader::readAtMost(qint64 maxSize, QByteArray *data)
{
    // One byte past the bound tells a file that grew past it.
    *data = m_file.read(maxSize + 1);
    // A failed read gives no bytes, as the end of the file does.
    const bool failed = m_file.error() != QFileDevice::NoError;
    m_file.close();
    if (failed) {
        data->clear();
        return ReadFailed;
    }
    if (data->size() > maxSize) {
        data->clear();
        return TooLarge;
    }
    return Ok;
}
