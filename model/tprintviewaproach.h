// The presenters of the TouchPrint temperature recorder's state view and of its
// link state (ComStateViewAproach); each concrete class is its constructor.
#pragma once

#include "cmainviewaproach.h"

// Link to the recorder: 0 not found, 1 found, 2 disabled in settings.
class ComStateViewAproach : public CMainViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit ComStateViewAproach(QObject *parent);
};

class tPrintDsrStateAproach : public CMainViewAproach_uint16_t {
    Q_OBJECT
public:
    explicit tPrintDsrStateAproach(QObject *parent);
};

class tPrintDsrModeViewAproach : public CMainViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit tPrintDsrModeViewAproach(QObject *parent);
};

// The configuration codes of a recorder input, also read by tPrintMuliSensorViewAproach.
class tPrintDsrInxConfigAproach : public CMainViewAproach_uint16_t {
    Q_OBJECT
public:
    explicit tPrintDsrInxConfigAproach(QObject *parent);
};

class tPrintDsrStatusViewAproach : public CMainViewAproach_uint8_t {
    Q_OBJECT
public:
    explicit tPrintDsrStatusViewAproach(QObject *parent);
};

class tPrintDOutStateAproach : public CMainBitViewAproach_uint32_t {
    Q_OBJECT
public:
    tPrintDOutStateAproach(uint8_t bit, QObject *parent);
};

class tPrintDsrInputViewAproach : public CMainBitViewAproach_uint16_t {
    Q_OBJECT
public:
    tPrintDsrInputViewAproach(uint8_t bit, QObject *parent);
};

class tPrintAlrmStatusViewAproach : public CMainBitViewAproach_uint16_t {
    Q_OBJECT
public:
    tPrintAlrmStatusViewAproach(uint8_t bit, QObject *parent);
};

// One of the recorder's six configurable inputs. `values` holds exactly four
// records: two float sensor values, the byte of input state bits and the
// input's configuration code; the presenter writes both the name and the value.
class tPrintMuliSensorViewAproach : public CBaseViewAproach {
    Q_OBJECT
public:
    explicit tPrintMuliSensorViewAproach(QObject *parent = nullptr);
    void getValueText(const QList<const SensInfo_t *> &values, const QList<const SensInfo_t *> &extraValues,
                      QString &valueText, QString &nameText) override;

    // Counted from 1; the state view uses 1 to 6.
    uint8_t sensorNumber = 0;
};
