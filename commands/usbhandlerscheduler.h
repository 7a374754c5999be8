// Serialises the command handler's commands: one runs at a time, later ones
// wait in arrival order, and break passes drop and interrupt them by level.
#pragma once

#include "cmdirqpermitlevel_t.h"
#include "devcommandsid_t.h"
#include "scheduledcmd_t.h"
#include "transfdata_t.h"

#include <QList>
#include <QObject>

class UsbHandlerScheduler : public QObject {
    Q_OBJECT
public:
    explicit UsbHandlerScheduler(QObject *parent = nullptr);

    bool isCmdQueued(uint16_t cmd) const;
    bool findQueuedCmd(uint16_t cmd, ScheduledCmd_t &out) const;

public slots:
    void onGetCmd(DevCommandsId_t cmdCode, TransfData_t data, CmdIrqPermitLevel_t irqPermitLevel,
                  bool ignoreNextCmds);
    void onEndExecutingCmd();
    void breakAllCommands(CmdIrqPermitLevel_t irqPermitLevel);
    bool isExecutingCmd() const;

signals:
    void startCmd(DevCommandsId_t cmd, TransfData_t data, CmdIrqPermitLevel_t irqPermitLevel);
    void ignoreCmd(DevCommandsId_t cmdCode);
    void cmdBroken(DevCommandsId_t cmd);
    void irqForCurCmd(CmdIrqPermitLevel_t breakCurCmdLevel);
    void allCmdReseted();

private:
    void start(const ScheduledCmd_t &cmd);

    bool executing = false;
    bool resetPending = false;
    ScheduledCmd_t current;
    QList<ScheduledCmd_t> queue;
};
