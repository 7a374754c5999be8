// PreferencesReader: the reader of the preferences file's bytes. Bounded in
// size, and each key is taken only in the type it is stored as, so a crafted
// file cannot nest values or make the reader allocate without limit.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

class PreferencesReader {
public:
    // Far above what the handful of preferences take.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    enum Result {
        Read,
        // Not a preferences file: the marks are missing or wrong.
        Foreign,
        // Cut short, or an entry of a type its key is never stored as.
        Damaged,
        TooLarge,
    };

    // Fills entries only when the whole file is read; bytes after the
    // counted entries are ignored.
    static Result read(const QByteArray& bytes, QHash<QString, QVariant>& entries);

    // Whether a value of this variant type is taken for the key. The
    // program's own keys have one type each (any number for the older
    // device type key); other keys may hold a plain number, text or bytes.
    static bool typeAllowed(const QString& key, int type);
};
