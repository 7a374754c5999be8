/*
 * Holds the program's preferences in a QHash. load() fills it through PreferencesReader and marks
 * a refused file as damaged. setAsideDamaged() renames that file, and only after the rename may
 * save() overwrite the same name. save() writes two marks, the entry count and the key/value pairs
 * in key order through a QSaveFile.
 */
#include "settingssaver.h"

#include "preferencesreader.h"
#include "uilog.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

const QString SettingsFileName = QStringLiteral("settings.cfg");

// Leaves the file name empty, so with this constructor save and load need a name passed in.
SettingsSaver::SettingsSaver(QObject* parent)
    : QObject(parent)
{
}

SettingsSaver::SettingsSaver(const QString& fileName, QObject* parent)
    : QObject(parent)
    , m_fileName(fileName)
{
}

bool SettingsSaver::getValue(const QString& key, QVariant& value) const
{
    const auto it = m_store.constFind(key);
    // On a missing key `value` is left as it was.
    if (it == m_store.constEnd())
        return false;
    value = it.value();
    return true;
}

void SettingsSaver::setValue(const QString& key, const QVariant& value)
{
    // An existing key has its value replaced.
    m_store.insert(key, value);
}

QString SettingsSaver::chooseName(const QString& fileName) const
{
    return fileName.isEmpty() ? m_fileName : fileName;
}

bool SettingsSaver::save(const QString& fileName) const
{
    const QString name = chooseName(fileName);
    // Refuses only the very file the last load rejected; saving under another name goes ahead.
    if (m_damaged && !m_setAside && name == m_loadedName) {
        qCWarning(lcUi) << "SettingsSaver:" << name << "is damaged and could not be set aside; it is not overwritten";
        return false;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcUi) << "SettingsSaver: cannot open" << name << "for writing:" << file.errorString();
        return false;
    }
    QDataStream out(&file);
    // The file layout is both marks, then the entry count, then one key and value per entry.
    out << FirstMark << SecondMark << quint32(m_store.size());
    // Sorted keys keep the file the same from run to run; readers do not
    // depend on the order.
    QStringList keys = m_store.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& key : qAsConst(keys))
        out << key << m_store.value(key);
    if (out.status() != QDataStream::Ok || !file.commit()) {
        qCWarning(lcUi) << "SettingsSaver: writing" << name << "failed:" << file.errorString();
        return false;
    }
    return true;
}

bool SettingsSaver::load(const QString& fileName)
{
    // Cleared before anything can fail, so every false return leaves an empty store.
    m_store.clear();
    m_damaged = false;
    m_setAside = false;
    const QString name = chooseName(fileName);
    // Recorded even when the file turns out missing, so setAsideDamaged always renames the last
    // name tried.
    m_loadedName = name;
    QFile file(name);
    // A missing file or one that cannot be opened is not marked damaged, so a later save may
    // create or write it.
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "SettingsSaver: cannot open" << name << "for reading:" << file.errorString();
        return false;
    }
    // One byte past the bound tells a file that is too large.
    const QByteArray bytes = file.read(PreferencesReader::kMaxFileSize + 1);
    file.close();
    QHash<QString, QVariant> entries;
    switch (PreferencesReader::read(bytes, entries)) {
    case PreferencesReader::Read:
        m_store = entries;
        return true;
    case PreferencesReader::Foreign:
        qCWarning(lcUi) << "SettingsSaver:" << name << "is not a preferences file";
        break;
    case PreferencesReader::TooLarge:
        qCWarning(lcUi) << "SettingsSaver:" << name << "is larger than" << PreferencesReader::kMaxFileSize
                   << "bytes; its preferences are ignored";
        break;
    case PreferencesReader::Damaged:
        qCWarning(lcUi) << "SettingsSaver:" << name << "is damaged; its preferences are ignored";
        break;
    }
    // Reached by the foreign, too-large and damaged outcomes, which all lock save() out of this
    // name.
    m_damaged = true;
    return false;
}

bool SettingsSaver::setAsideDamaged()
{
    if (!m_damaged)
        return false;
    const QString copy = damagedCopyName(m_loadedName);
    // QFile::rename fails when the target exists, so an older copy is removed first.
    if (QFile::exists(copy) && !QFile::remove(copy)) {
        qCWarning(lcUi) << "SettingsSaver: cannot replace" << copy;
        return false;
    }
    if (!QFile::rename(m_loadedName, copy)) {
        qCWarning(lcUi) << "SettingsSaver: cannot keep" << m_loadedName << "as" << copy;
        return false;
    }
    m_setAside = true;
    return true;
}

QString SettingsSaver::damagedCopyName(const QString& fileName)
{
    // For example, "settings.cfg" becomes "settings.cfg.damaged".
    return fileName + QStringLiteral(".damaged");
}
