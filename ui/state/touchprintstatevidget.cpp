/*
 * Builds the TouchPrintStateVidget's display groups. Each group has a title and rows, and each row
 * holds state parameter ids, an optional presenter and an optional name. Presenters are created
 * with this widget as their parent. Groups are appended in the order they are built here.
 */
#include "touchprintstatevidget.h"

#include "tprintviewaproach.h"

namespace {

// Moves the id list into the row. Without arguments the presenter stays null and the name stays
// empty.
SensViewRow_t row(QList<uint16_t> ids, CBaseViewAproach *presenter = nullptr, const QString &name = QString())
{
    SensViewRow_t r;
    r.ids = std::move(ids);
    r.presenter = presenter;
    r.name = name;
    return r;
}

SensViewGroup_t group(const QString &title)
{
    SensViewGroup_t g;
    g.title = title;
    return g;
}

// Shares its value with FirstValueId. Input k starts at 1, so its values begin at 1700 and 1699
// itself is left for the link row.
const uint16_t LinkId = 1699;
const uint16_t FirstValueId = 1699;   // first value of input k: 1699 + k
// With k from 1 to 6, the second values span 1707 to 1712 and the configurations span 1713 to
// 1718, ending just below DsrStateId.
const uint16_t InputBitsId = 1706;    // also the base of the second values: 1706 + k
const uint16_t FirstConfigId = 1712;  // configuration of input k: 1712 + k
const uint16_t DsrStateId = 1719;
const uint16_t AlarmsId = 1726;
const uint16_t DsrInputsId = 1729;
const uint16_t StatusId = 1730;
const uint16_t RelaysId = 1733;

// Holds 13 names, indexed by bits 0 to 12 in the DSR loop. That loop's bound must match this
// count.
const char *const dsrInputNames[] = {
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DISTDBY electric standby"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIACC vehicle running"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIEX1 switch 1"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIDSW1 door switch 1"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIDK3 coil high temperature protection"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIOL over load electric motor protector"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DILPCO low pressure cut-out switch"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIDK1 defrost termination"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIDSW2 door switch 2"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIEX2 switch 2"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIDK2 defrost termination"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DIDK4 coil high temperature protection"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "DITH3 eutectic plates thermostat"),
};

// Relay n (from 1) is bit relayBits[n - 1] of the relay word.
const uint8_t relayBits[19] = {2, 5, 6, 3, 4, 0, 7, 8, 1, 18, 14, 15, 16, 13, 12, 11, 17, 10, 9};

// Holds 16 names, indexed by bits 0 to 15 in the alarm loop. That loop's bound must match this
// count.
const char *const alarmNames[] = {
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_SOF Сбой программы"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_OL Перегрузка электродвигателя"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_DAL1 Отклонение температуры в 1-м отсеке"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_DAL2 Отклонение температуры во 2-м отсеке"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_ST1 Неисправность датчика температуры в 1-м отсеке"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_ST2  Неисправность датчика температуры во 2-м отсеке"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_SP1 Неисправен датчик высокого давления"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_SV1 Не используется"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_BAT Низкое напряжение батареи"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_LP Сигнал о падении давления"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_HP Сигнал о превышении давления"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_TEP1 Сигнал тепловой защиты1"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_TEP2 Сигнал тепловой защиты2"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_DR1 Открыта дверь 1"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_DR2 Открыта дверь 2"),
    QT_TRANSLATE_NOOP("TouchPrintStateVidget", "ALM_BOTHVCC Включение зажигания при работе от электросети"),
};

} // namespace

TouchPrintStateVidget::TouchPrintStateVidget(QMutex *mutex, IObjDataExchange *exchange, EStateType stateGroup,
                                             QWidget *parent)
    : BaseStateWidget(mutex, exchange, stateGroup, parent)
{
    // m_groups is filled before buildLayout is called.
    buildViews(m_groups);
    buildLayout();
}

void TouchPrintStateVidget::buildViews(QVector<SensViewGroup_t> &groups)
{
    // Clearing first keeps a repeated call from appending a second copy of every group. Eight
    // groups are added, which fits the reserved ten.
    groups.clear();
    groups.reserve(10);

    SensViewGroup_t main = group(tr("Основное"));
    main.rows << row({LinkId}, new ComStateViewAproach(this)) << row({1734}) << row({1735});
    groups << main;

    SensViewGroup_t config = group(tr("Конфигурация датчиков"));
    // Config rows for k from 1 to 6 read ids 1713 to 1718.
    for (uint16_t k = 1; k <= 6; ++k)
        config.rows << row({uint16_t(FirstConfigId + k)}, new tPrintDsrInxConfigAproach(this));
    groups << config;

    SensViewGroup_t sensors = group(tr("Датчики"));
    for (uint16_t k = 1; k <= 6; ++k) {
        // The presenter is told its input number. Every sensor row uses the same presenter type,
        // and only this number and the ids differ.
        auto *presenter = new tPrintMuliSensorViewAproach(this);
        presenter->sensorNumber = uint8_t(k);
        // Each sensor row reads four ids: its value, its second value, the shared input bits word
        // and its configuration. For example, k = 3 gives 1702, 1709, 1706 and 1715.
        sensors.rows << row({uint16_t(FirstValueId + k), uint16_t(InputBitsId + k), InputBitsId,
                             uint16_t(FirstConfigId + k)},
                            presenter);
    }
    groups << sensors;

    SensViewGroup_t unit = group(tr("Холодильная установка"));
    for (uint16_t id = 1722; id <= 1725; ++id)
        unit.rows << row({id});
    groups << unit;

    SensViewGroup_t first = group(tr("Отсек №1"));
    first.rows << row({1720}) << row({1727}) << row({1731}, new tPrintDsrModeViewAproach(this));
    groups << first;

    SensViewGroup_t second = group(tr("Отсек №2"));
    second.rows << row({1721}) << row({1728}) << row({1732}, new tPrintDsrModeViewAproach(this));
    groups << second;

    SensViewGroup_t dsr = group(tr("DSR"));
    // All 13 input rows read the same word, 1729. Each presenter is given its own bit index, and
    // the row is named from dsrInputNames.
    for (int bit = 0; bit < 13; ++bit)
        dsr.rows << row({DsrInputsId}, new tPrintDsrInputViewAproach(uint8_t(bit), this), tr(dsrInputNames[bit]));
    dsr.rows << row({StatusId}, new tPrintDsrStatusViewAproach(this));
    dsr.rows << row({DsrStateId}, new tPrintDsrStateAproach(this));
    // Relay n reads bit relayBits[n - 1] of word 1733. For example, relay 1 reads bit 2 and relay
    // 10 reads bit 18. The names are built with arg and are not passed through tr.
    for (int relay = 1; relay <= 19; ++relay) {
        dsr.rows << row({RelaysId}, new tPrintDOutStateAproach(relayBits[relay - 1], this),
                        QStringLiteral("relay %1").arg(relay));
    }
    groups << dsr;

    SensViewGroup_t alarms = group(tr("Тревоги ХОУ"));
    // All 16 alarm rows read word 1726. Each presenter gets its own bit index, and the row takes
    // the matching translated name.
    for (int bit = 0; bit < 16; ++bit)
        alarms.rows << row({AlarmsId}, new tPrintAlrmStatusViewAproach(uint8_t(bit), this), tr(alarmNames[bit]));
    groups << alarms;
}
