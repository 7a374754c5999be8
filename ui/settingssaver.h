// SettingsSaver: the program's own preferences, a key/value table kept in
// the small binary file "settings.cfg" in the working directory.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

extern const QString SettingsFileName;

class SettingsSaver : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 FirstMark = 0xFA91E183u;
    static constexpr quint32 SecondMark = 0xAB45AF01u;

    explicit SettingsSaver(QObject* parent = nullptr);
    SettingsSaver(const QString& fileName, QObject* parent);

    bool getValue(const QString& key, QVariant& value) const;
    void setValue(const QString& key, const QVariant& value);
    // Both use the constructor's file name when given an empty one. A file
    // the last load refused is not overwritten until it has been set aside.
    bool save(const QString& fileName = QString()) const;
    // Replaces the store by the file's entries; false (and an empty store)
    // for a missing, foreign or damaged file. Never creates the file.
    bool load(const QString& fileName = QString());
    // True when the last load found a file and refused it.
    bool damaged() const { return m_damaged; }
    // Moves the refused file to its damaged copy's name, replacing an older
    // copy, so that the next save cannot overwrite what it held. When this
    // fails the refused file stays where it is, and save leaves it alone.
    bool setAsideDamaged();
    static QString damagedCopyName(const QString& fileName);

    int count() const { return m_store.size(); }

private:
    QString chooseName(const QString& fileName) const;

    QString m_fileName;
    QString m_loadedName;
    bool m_damaged = false;
    bool m_setAside = false;
    QHash<QString, QVariant> m_store;
};
