/*
 * Runs commands one at a time. onGetCmd starts a command at once when idle. Otherwise it queues
 * the command, unless the command that would run just before it asked for later ones to be
 * ignored. onEndExecutingCmd starts the next queued command, or goes idle and announces a pending
 * reset. breakAllCommands drops queued commands at or below a level, interrupts the running one
 * when the level reaches it, and announces the reset once nothing runs.
 */
#include "usbhandlerscheduler.h"

UsbHandlerScheduler::UsbHandlerScheduler(QObject *parent) : QObject(parent) {}

bool UsbHandlerScheduler::isCmdQueued(uint16_t cmd) const
{
    for (const ScheduledCmd_t &c : queue)
        if (c.cmd == cmd)
            return true;
    return false;
}

bool UsbHandlerScheduler::findQueuedCmd(uint16_t cmd, ScheduledCmd_t &out) const
{
    for (const ScheduledCmd_t &c : queue) {
        if (c.cmd == cmd) {
            out = c;
            return true;
        }
    }
    return false;
}

bool UsbHandlerScheduler::isExecutingCmd() const
{
    return executing;
}

void UsbHandlerScheduler::onGetCmd(DevCommandsId_t cmdCode, TransfData_t data,
                                   CmdIrqPermitLevel_t irqPermitLevel, bool ignoreNextCmds)
{
    ScheduledCmd_t cmd;
    cmd.cmd = cmdCode;
    cmd.data = data;
    cmd.level = irqPermitLevel;
    cmd.ignoreNext = ignoreNextCmds ? 1 : 0;

    if (!executing) {
        executing = true;
        start(cmd);
        return;
    }
    // The ignore flag comes from the last queued command, or from the running one when none wait.
    const ScheduledCmd_t &reference = queue.isEmpty() ? current : queue.last();
    if (reference.ignoreNext) {
        emit ignoreCmd(cmdCode);
        return;
    }
    queue.append(cmd);
}

void UsbHandlerScheduler::onEndExecutingCmd()
{
    if (queue.isEmpty()) {
        executing = false;
        if (resetPending) {
            resetPending = false;
            emit allCmdReseted();
        }
        return;
    }
    // Queued commands start in arrival order.
    start(queue.takeFirst());
}

void UsbHandlerScheduler::breakAllCommands(CmdIrqPermitLevel_t irqPermitLevel)
{
    // Slots connected to cmdBroken may queue new commands; only the commands
    // present when the pass starts are looked at, each once.
    QList<ScheduledCmd_t> kept;
    const QList<ScheduledCmd_t> pass = queue;
    queue.clear();
    for (const ScheduledCmd_t &c : pass) {
        // Commands at or below the level are broken. Higher ones are kept ahead of any commands
        // that cmdBroken slots queued during the pass.
        if (c.level <= irqPermitLevel)
            emit cmdBroken(DevCommandsId_t(c.cmd));
        else
            kept.append(c);
    }
    queue = kept + queue;

    if (executing) {
        if (irqPermitLevel >= current.level)
            emit irqForCurCmd(irqPermitLevel);
        // The running command ends later, and onEndExecutingCmd announces the reset once it finds
        // the queue empty.
        resetPending = true;
        return;
    }
    if (queue.isEmpty())
        emit allCmdReseted();
    else
        resetPending = true;
}

void UsbHandlerScheduler::start(const ScheduledCmd_t &cmd)
{
    current = cmd;
    // Direct connection: the command runs to its end inside this emission.
    emit startCmd(DevCommandsId_t(cmd.cmd), cmd.data, CmdIrqPermitLevel_t(cmd.level));
}
