#include "settingssaver.h"

#include "uilog.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

const QString SettingsFileName = QStringLiteral("settings.cfg");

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
    if (it == m_store.constEnd())
        return false;
    value = it.value();
    return true;
}

void SettingsSaver::setValue(const QString& key, const QVariant& value)
{
    m_store.insert(key, value);
}

QString SettingsSaver::chooseName(const QString& fileName) const
{
    return fileName.isEmpty() ? m_fileName : fileName;
}

bool SettingsSaver::save(const QString& fileName) const
{
    const QString name = chooseName(fileName);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcUi) << "SettingsSaver: cannot open" << name << "for writing:" << file.errorString();
        return false;
    }
    QDataStream out(&file);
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
    m_store.clear();
    const QString name = chooseName(fileName);
    QFile file(name);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "SettingsSaver: cannot open" << name << "for reading:" << file.errorString();
        return false;
    }
    QDataStream in(&file);
    quint32 first = 0;
    quint32 second = 0;
    quint32 count = 0;
    in >> first >> second;
    if (in.status() != QDataStream::Ok || first != FirstMark || second != SecondMark) {
        qCWarning(lcUi) << "SettingsSaver:" << name << "is not a preferences file";
        return false;
    }
    in >> count;
    QHash<QString, QVariant> entries;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key;
        QVariant value;
        in >> key;
        if (in.status() != QDataStream::Ok)
            break;
        in >> value;
        if (in.status() == QDataStream::Ok)
            entries.insert(key, value);
    }
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcUi) << "SettingsSaver:" << name << "is damaged; its preferences are ignored";
        return false;
    }
    m_store = entries;
    return true;
}
