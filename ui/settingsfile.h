// SettingsFile: the settings set of the data block kept on the PC as a SETTINGS image (".ksf").
#pragma once

#include "settingsimage.h"

#include <QString>

class QMutex;

class SettingsFile {
public:
    enum Result { Ok = 0, OpenFailed = 1, WriteFailed = 2, NotRegularFile = 3, TooLarge = 4 };

    // Many times the largest settings image of any device type (under 10 KB;
    // even every element with its item head stays under 14 KB): a larger file
    // is no settings file, and walking it would hold the window.
    static constexpr qint64 kMaxLoadSize = 256 * 1024;

    // Writes the image through a save file, so a failed write leaves any old file intact.
    static Result save(const QString &path, CSystem &block, QMutex *mutex);
    // Applies the items after the 24-byte head; the MAC and the head are not checked,
    // items the current device type lacks are skipped, a truncated last item is dropped.
    // Only a regular file of at most kMaxLoadSize bytes is read: a named pipe or a device
    // would block the open or the read, a far larger file the walk.
    static Result load(const QString &path, CSystem &block, QMutex *mutex,
                       SettingsImage::ReadResult *read = nullptr);
};
