// The presenters of reefer unit controllers (i-Box and iQFreeze): table and bit
// presenters that are a constructor each, the i-Box digital and analogue sensor
// presenters and the i-Box alarm code presenter.
#pragma once

#include "cmainviewaproach.h"

// 0 power off .. 7 invalid, in the controller's order.
class IBoxModeViewAproach : public CMainViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IBoxModeViewAproach(QObject *parent);
};

// 0 no alarm, N + 1 for an alarm of level N (0..14).
class IBoxAlarmTypeViewAproach : public CMainViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IBoxAlarmTypeViewAproach(QObject *parent);
};

// n for zone n (1..15), 0 when no zone is given.
class IBoxActiveZonesViewAproach : public CMainViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IBoxActiveZonesViewAproach(QObject *parent);
};

// The bit presenters read bit 0 and show their first text when it is set.
class IBoxDoorViewAproach : public CMainBitViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IBoxDoorViewAproach(QObject *parent);
};

class IBoxWorkModeViewAproach : public CMainBitViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IBoxWorkModeViewAproach(QObject *parent);
};

class IBoxDiselModeViewAproach : public CMainBitViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IBoxDiselModeViewAproach(QObject *parent);
};

class IBoxEngineModeViewAproach : public CMainBitViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IBoxEngineModeViewAproach(QObject *parent);
};

// The codes of the data object's engine mode texts: 1 start/stop, 2 continuous.
class IQFreezeConfViewAproach : public CMainViewAproach_uint16_t {
    Q_OBJECT
public:
    explicit IQFreezeConfViewAproach(QObject *parent);
};

class IQFreezeDevTypeViewAproach : public CMainViewAproach_uint16_t {
    Q_OBJECT
public:
    explicit IQFreezeDevTypeViewAproach(QObject *parent);
};

// The codes of the data object's unit state texts: 1 engine off, 2 heating.
class IQFreezeStateViewAproach : public CMainViewAproach_uint16_t {
    Q_OBJECT
public:
    explicit IQFreezeStateViewAproach(QObject *parent);
};

class IqFreezeDoorStateViewAproach : public CMainBitViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IqFreezeDoorStateViewAproach(QObject *parent);
};

class IqFreezeErrorViewAproach : public CMainBitViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit IqFreezeErrorViewAproach(QObject *parent);
};

// Four digital sensors share one byte: enable bits 7..4 and state bits 3..0;
// sensor n reads bits 7 - n and 3 - n.
class IBoxDigitSensViewAproach : public CBaseViewAproach {
    Q_OBJECT
public:
    IBoxDigitSensViewAproach(uint8_t sensor, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    uint8_t sensorNumber = 0;
};

// The sensor's float first and a flag byte second; sensor n is enabled by bit 7 - n.
class IBoxAnalogSensViewAproach : public CBaseViewAproach {
    Q_OBJECT
public:
    IBoxAnalogSensViewAproach(uint8_t sensor, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    uint8_t sensorNumber = 0;
};

// "<code> (<name>)", the name given by `namePresenter` (not owned, may be null).
class IBoxAlarmCodeViewAproach : public CBaseViewAproach {
    Q_OBJECT
public:
    IBoxAlarmCodeViewAproach(CBaseViewAproach *names, QObject *parent);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    CBaseViewAproach *namePresenter = nullptr;
    // Kept for the controller's codes; the text does not consult it.
    QMap<uint8_t, QString> valueTable;
};
