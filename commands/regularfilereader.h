// RegularFileReader: reads a file the user chose only when it is a regular
// file, and never more than a bound, so a named pipe or a device cannot hold
// the reading thread and a file that grows after its size was taken is refused;
// a caller that needs the size it took gets that many bytes or a refusal.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class RegularFileReader {
public:
    enum Result { Ok, NotFound, NotRegularFile, OpenFailed, TooLarge, Truncated, ReadFailed };

    // Qt has no open that never waits, and the open of a named pipe waits for
    // a writer: the path is checked right before the open, and the opened
    // handle after it, so a character device swapped in meanwhile is still
    // refused; only a pipe swapped in between the two could hold the open.
    Result open(const QString &path);
    // The opened file's size, taken from its handle.
    qint64 size() const { return m_size; }
    // The file whole, exactly size bytes: Truncated when fewer came, TooLarge
    // when it holds more, ReadFailed when the read failed.
    Result readExactly(qint64 size, QByteArray *data);
    // The file whole, at most maxSize bytes: TooLarge when it holds more,
    // ReadFailed when the read failed.
    Result readAtMost(qint64 maxSize, QByteArray *data);

private:
    QFile m_file;
    qint64 m_size = 0;
};
