#include "settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

SettingsFile::Result SettingsFile::save(const QString &path, CSystem &block, QMutex *mutex)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return OpenFailed;
    const QByteArray image = SettingsImage::build(block, mutex);
    if (file.write(image) != image.size() || !file.commit())
        return WriteFailed;
    return Ok;
}

SettingsFile::Result SettingsFile::load(const QString &path, CSystem &block, QMutex *mutex,
                                        SettingsImage::ReadResult *read)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return NotRegularFile;
    if (info.size() > kMaxLoadSize)
        return TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OpenFailed;
    const QByteArray data = file.readAll();
    file.close();
    const SettingsImage::ReadResult r =
            SettingsImage::readItems(block, data, SettingsImage::HEAD_SIZE, SettingsImage::Source::SettingsFile, mutex);
    if (read)
        *read = r;
    return Ok;
}
