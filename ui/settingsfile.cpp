/*
 * Keeps the data block's settings on disk. save() writes the image that SettingsImage::build
 * returns through a QSaveFile. load() accepts only a regular file within kMaxLoadSize, reads it
 * with a second bound, and gives the bytes after the head to SettingsImage::readItems.
 */
#include "settingsfile.h"

#include "regularfilereader.h"

#include <QSaveFile>

SettingsFile::Result SettingsFile::save(const QString &path, CSystem &block, QMutex *mutex)
{
    QSaveFile file(path);
    // Open failure is checked before the image is built, so an unwritable path never builds the
    // image.
    if (!file.open(QIODevice::WriteOnly))
        return OpenFailed;
    const QByteArray image = SettingsImage::build(block, mutex);
    // A short write and a failed commit both give WriteFailed; an uncommitted QSaveFile does not
    // replace the target.
    if (file.write(image) != image.size() || !file.commit())
        return WriteFailed;
    return Ok;
}

SettingsFile::Result SettingsFile::load(const QString &path, CSystem &block, QMutex *mutex,
                                        SettingsImage::ReadResult *read)
{
    RegularFileReader file;
    switch (file.open(path)) {
    case RegularFileReader::Ok: break;
    case RegularFileReader::NotRegularFile: return NotRegularFile;
    default: return OpenFailed;
    }
    if (file.size() > kMaxLoadSize)
        return TooLarge;
    QByteArray data;
    // Bounded again while read: the file may have grown since its size was taken.
    switch (file.readAtMost(kMaxLoadSize, &data)) {
    case RegularFileReader::Ok: break;
    case RegularFileReader::TooLarge: return TooLarge;
    default: return OpenFailed;
    }
    const SettingsImage::ReadResult r =
            SettingsImage::readItems(block, data, SettingsImage::HEAD_SIZE, SettingsImage::Source::SettingsFile, mutex);
    if (read)
        *read = r;
    // Ok even when readItems took no item; the caller learns what was applied only through `read`.
    return Ok;
}
