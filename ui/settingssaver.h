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
    // Both use the constructor's file name when given an empty one.
    bool save(const QString& fileName = QString()) const;
    // Replaces the store by the file's entries; false (and an empty store)
    // for a missing, foreign or damaged file. Never creates the file.
    bool load(const QString& fileName = QString());

    int count() const { return m_store.size(); }

private:
    QString chooseName(const QString& fileName) const;

    QString m_fileName;
    QHash<QString, QVariant> m_store;
};
