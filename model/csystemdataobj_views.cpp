/*
 * Builds the view items for the input/output group from the device's capability counts and
 * attaches presenters where a value needs text. It then indexes every item under each prefix of
 * its group path. fillSensViews must run before buildViewGroupIndex, because the index stores
 * positions in m_viewItems. Items built without a name take the name of their first state id's
 * record in m_sensInfo.
 */
#include "csystemdataobj.h"

#include "cmainviewaproach.h"
#include "modellog.h"
#include "multifuncviewaproach.h"

#include <QDebug>
#include <QSet>

namespace {

// Makes an item for one state id and leaves its name empty, so the check pass in fillSensViews
// fills the name from m_sensInfo.
SensViewItem_t viewItem(const QStringList &path, uint16_t id, const QString &unit = QString(),
                        CBaseViewAproach *presenter = nullptr)
{
    SensViewItem_t item;
    item.groupPath = path;
    item.unit = unit;
    item.sensIds = {id};
    item.presenter = presenter;
    return item;
}

} // namespace

// Deletes the presenters of the previous list before clearing it, so a rebuild does not keep them
// alive; each new presenter gets this object as its parent.
void CSystemDataObj::fillSensViews()
{
    for (const SensViewItem_t &item : qAsConst(m_viewItems))
        delete item.presenter;
    m_viewItems.clear();

    // The counts decide how many channel items are made; a count of 0 adds none.
    const DeviceCapabilityCounts &counts = m_block->counts;
    const QString io = tr("Входы/выходы");
    const QStringList ioPath {io};

    for (int n = 1; n <= counts.multifuncInCount; ++n) {
        SensViewItem_t item;
        item.groupPath = QStringList {io, tr("Мультифункциональные входы")};
        item.name = tr("Мультифункциональный вход") + QStringLiteral(" %1").arg(n);
        // Each multifunction input covers four state ids at offsets 1000, 1040, 1080 and 1100; for
        // n = 2 they are 1002, 1042, 1082 and 1102, with setting 3371 at index n-1 = 1.
        item.sensIds = {uint16_t(1000 + n), uint16_t(1040 + n), uint16_t(1080 + n), uint16_t(1100 + n)};
        item.settings.append({3371, uint16_t(n - 1)});
        auto *presenter = new MultifuncInputViewAproach(this);
        presenter->channelNumber = uint8_t(n);
        item.presenter = presenter;
        m_viewItems.append(item);
    }
    for (int n = 1; n <= counts.digitalOutCount; ++n) {
        const uint16_t id = uint16_t(1060 + n);
        SensViewItem_t item;
        item.groupPath = QStringList {io, tr("Цифровые выходы")};
        item.name = tr("Цифровой выход") + QStringLiteral(" %1").arg(n);
        item.sensIds = {id};
        // Every digital output gets setting 3353 at each index from 0 to freqOutCount-1, not one
        // per output; with freqOutCount 1 that is only (3353, 0).
        for (int k = 0; k < counts.freqOutCount; ++k)
            item.settings.append({3353, uint16_t(k)});
        // The two value entries carry a single byte, 1 and 0, for the output's own state id.
        item.values.append({0, id, QByteArray(1, '\x01'), tr("Вкл.")});
        item.values.append({0, id, QByteArray(1, '\x00'), tr("Выкл.")});
        auto *presenter = new MultifuncOutputViewAproach(this);
        presenter->channelNumber = uint8_t(n);
        item.presenter = presenter;
        m_viewItems.append(item);
    }
    for (int n = 1; n <= counts.freqOutCount; ++n) {
        SensViewItem_t item = viewItem(QStringList {io, tr("Частотные выходы")}, uint16_t(1120 + n), tr("Гц"));
        item.name = tr("Частотный выход") + QStringLiteral(" %1").arg(n);
        // Frequency output n uses setting 3353 at index n-1, the same pairs the digital outputs
        // list.
        item.settings.append({3353, uint16_t(n - 1)});
        m_viewItems.append(item);
    }
    for (int n = 1; n <= counts.fuelSensorCount; ++n) {
        SensViewItem_t item = viewItem(QStringList {io, tr("Датчики уровня топлива")}, uint16_t(1140 + n),
                                       tr("польз. код"));
        item.name = tr("Датчик уровня топлива") + QStringLiteral(" %1").arg(n);
        m_viewItems.append(item);
    }
    // From here on, items are added whatever the counts say; the ten ids 1181 to 1190 do not
    // follow extTempSensorCount.
    m_viewItems.append(viewItem(ioPath, 1259));
    for (uint16_t id = 1181; id <= 1190; ++id)
        m_viewItems.append(viewItem(QStringList {io, tr("Датчики температуры 1-Wire")}, id, tr("°C")));
    for (uint16_t id : {uint16_t(1201), uint16_t(1202)})
        m_viewItems.append(viewItem(QStringList {io, tr("Датчики вскрытия корпуса")}, id, QString(),
                                    new CMainViewAproachBool(tr("Корпус вскрыт!"), tr("Корпус закрыт"), this)));
    m_viewItems.append(viewItem(ioPath, 1241, QString(), new CMainViewAproachBool(tr("Выкл."), tr("Вкл."), this)));
    for (uint16_t id : {uint16_t(1243), uint16_t(1244), uint16_t(1245)})
        m_viewItems.append(viewItem(QStringList {io, tr("Оси акселерометра")}, id, tr("g")));
    m_viewItems.append(viewItem(ioPath, 1246));
    m_viewItems.append(viewItem(ioPath, 1247, QString(), new CMainViewAproachBool(tr("Норма"), tr("Авария"), this)));
    m_viewItems.append(
        viewItem(ioPath, 1248, QString(), new CMainViewAproachBool(tr("Норма"), tr("Эвакуация"), this)));
    m_viewItems.append(
        viewItem(ioPath, 1249, QString(), new CMainViewAproachBool(tr("Стоянка"), tr("Движение"), this)));
    m_viewItems.append(viewItem(ioPath, 1250, tr("°C")));
    m_viewItems.append(
        viewItem(ioPath, 1251, QString(), new CMainViewAproachBool(tr("Норма"), tr("Тревога"), this)));
    for (uint16_t id : {uint16_t(1252), uint16_t(1253), uint16_t(1255)})
        m_viewItems.append(viewItem(ioPath, id, tr("В")));
    m_viewItems.append(
        viewItem(ioPath, 1256, QString(), new CMainViewAproachBool(tr("Не пройдена"), tr("Пройдена"), this)));
    m_viewItems.append(viewItem(ioPath, 1257));
    SensViewItem_t motohours = viewItem(ioPath, 1258, tr("ч"));
    // The value entry for 1258 carries an empty byte array, unlike the one-byte entries of the
    // digital outputs.
    motohours.values.append({0, 1258, QByteArray(), tr("Сбросить")});
    m_viewItems.append(motohours);

    // Only the first state id of each item is checked. A missing record is logged and leaves the
    // name empty, and names already set by the channel loops are kept. A repeated first id is
    // logged as a warning, but the item stays in the list.
    QSet<uint16_t> seen;
    for (SensViewItem_t &item : m_viewItems) {
        const uint16_t id = item.sensIds.first();
        const auto record = m_sensInfo.constFind(id);
        if (record == m_sensInfo.constEnd())
            qCCritical(lcModel, "What the fuck?");
        else if (item.name.isEmpty())
            item.name = record->name;
        if (seen.contains(id))
            qCWarning(lcModel).noquote() << QStringLiteral("Found Dublicat id = %1").arg(id);
        seen.insert(id);
    }
}

// Appends each item's position to the group of its full path and to the group of every shorter
// prefix. For example, item 5 with path {io, outputs} goes into {io, outputs} and into {io}. An
// item with an empty path joins no group.
void CSystemDataObj::buildViewGroupIndex()
{
    m_viewGroups.clear();
    for (int pos = 0; pos < m_viewItems.size(); ++pos) {
        QStringList path = m_viewItems.at(pos).groupPath;
        for (; !path.isEmpty(); path.removeLast()) {
            // operator[] inserts an empty pointer for a path not seen before; the list is
            // allocated on first use.
            auto &group = m_viewGroups[path];
            if (!group)
                group.reset(new QList<uint16_t>);
            group->append(uint16_t(pos));
        }
    }
}
