// SettingsFile: the settings set of the data block kept on the PC as a SETTINGS image (".ksf").
#pragma once

#include "settingsimage.h"

#include <QString>

class QMutex;

class SettingsFile {
public:
    enum Result { Ok = 0, OpenFailed = 1, WriteFailed = 2, NotRegularFile = 3 };

    // Writes the image through a save file, so a failed write leaves any old file intact.
    static Result save(const QString &path, CSystem &block, QMutex *mutex);
    // Applies the items after the 24-byte head; the MAC and the head are not checked,
    // items the current device type lacks are skipped, a truncated last item is dropped.
    // Only a regular file is opened: a named pipe or a device would block the open or the read.
    static Result load(const QString &path, CSystem &block, QMutex *mutex,
                       SettingsImage::ReadResult *read = nullptr);
};
