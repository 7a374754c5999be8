// The SETTINGS image of the device data block: building it and reading item lists back.
#pragma once

#include "csystem.h"

#include <QByteArray>

class QMutex;

class SettingsImage {
public:
    static constexpr int MAC_SIZE = 8;
    static constexpr int HEAD_SIZE = 24;    // MAC, "SETTINGS", eight zero bytes
    static constexpr int ITEM_HEAD_SIZE = 6;
    static constexpr int POSITIONS = 1024;

    // Who reads the item list; each writes its own log lines for skipped items:
    // a download one line per item, a settings file one line for them all.
    enum class Source { BaseDownload, SettingsFile };

    struct ReadResult {
        int applied = 0;
        int skipped = 0;
        bool truncated = false;   // the last item reached past the end and was not applied
    };

    // The whole image with its MAC under the integrity key. `mutex`, when given,
    // is held for each enumeration call and each value copy.
    static QByteArray build(CSystem &block, QMutex *mutex = nullptr);

    // Applies the items of `data` from `offset` on to the block: an item whose
    // size matches the element's is copied, any other is logged and skipped.
    static ReadResult readItems(CSystem &block, const QByteArray &data, int offset, Source source,
                                QMutex *mutex = nullptr);
};
