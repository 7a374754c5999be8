// The link goes in the same read as an answer of a transfer: behind the
// relay the "device lost" frame follows the answer, over the USB port the
// port's error is handled in the same pass. A transfer whose last answer came
// is told as done, and the loss as well unless it is the restart after new
// firmware; one that the loss broke off is told only as the lost link. Lost
// while the CAN information is read after a settings read, the settings read
// is told as done and the loss once; the CAN information only if it came.
// Lost during a CAN processor update, instead of a CANPRO chunk or of a read
// of the wait that follows, the update is told only as the lost link.
#include "fakeconnection.h"
#include "handlerrig.h"
#include "settingslots.h"

#include <QTemporaryDir>
#include <QTimer>

namespace {

enum Transfer { FirmwareUpload, SettingsUpload, SettingsDownload, LogDownload };

// Where the link goes: in the same read as a transfer's first or last answer,
// instead of the answer to the CAN information a settings read asks for, or
// in the same read as that information's last answer.
enum Loss { BehindFirstAnswer, BehindLastAnswer, InsteadOfCanInfo, BehindCanInfo };

// Where a CAN processor update loses the terminal: instead of a CANPRO chunk
// or in the same read as a chunk's answer, instead of a read of the wait
// after the upload, or behind the wait's last answer.
enum CanStep {
    FirstChunk,
    MiddleChunk,
    LastChunk,
    BehindChunkAnswer,
    FirstWaitRead,
    LaterWaitRead,
    PercentOnItsOwn,
    BehindLastWaitAnswer
};

bool isUpload(Transfer t)
{
    return t == FirmwareUpload || t == SettingsUpload;
}

QString successText(Transfer t)
{
    switch (t) {
    case FirmwareUpload: return QStringLiteral("Прошивка успешно загружена - устройство отключено");
    case SettingsUpload: return QStringLiteral("Настройки переданы");
    case SettingsDownload: return QStringLiteral("Настройки загружены");
    case LogDownload: return QStringLiteral("LOG файл успешно загружен");
    }
    return QString();
}

// Hands the terminal's answers to the fake USB connection; with `lose` set,
// the port's error is handled in the same pass as the next answer.
void deliverAnswersLosingWith(HandlerRig &rig, FakeConnection &usb, bool &lose)
{
    QObject::connect(rig.term, &SimulatedTerminal::sendBytes, rig.handler, [&rig, &usb, &lose](const QByteArray &bytes) {
        const bool now = lose;
        lose = false;
        QTimer::singleShot(0, rig.handler, [&usb, bytes, now] {
            usb.deliver(bytes);
            if (!now)
                return;
            usb.close(false);
            usb.event()->linkLostEvent();
        });
    });
}

// Gives the terminal a value for every setting of the connected type, so
// that its "BASE" takes several requests.
void fillTerminalSettings(SimulatedTerminal &terminal, QMutex &mutex)
{
    forEachSetting(mutex, [&terminal](uint16_t slot, uint16_t id, uint16_t index, int size) {
        terminal.setSetting(id, index, QByteArray(size, char(slot & 0x7F)));
    });
}

} // namespace

Q_DECLARE_METATYPE(Transfer)
Q_DECLARE_METATYPE(Loss)
Q_DECLARE_METATYPE(CanStep)

class TstTransfersLostLink : public QObject {
    Q_OBJECT
private slots:
    void lostInTheSameReadAsAnAnswer_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<Transfer>("transfer");
        QTest::addColumn<Loss>("loss");
        const QList<QPair<const char *, Transfer>> transfers = {{"FIRMWARE", FirmwareUpload},
                                                                {"SETTINGS", SettingsUpload},
                                                                {"BASE", SettingsDownload},
                                                                {"LOG", LogDownload}};
        for (bool relay : {true, false}) {
            for (const auto &t : transfers) {
                const char *via = relay ? "relay" : "USB";
                QTest::addRow("%s, %s, behind the last answer", via, t.first) << relay << t.second << BehindLastAnswer;
                QTest::addRow("%s, %s, behind the first answer", via, t.first) << relay << t.second << BehindFirstAnswer;
            }
        }
        QTest::addRow("relay, BASE, instead of the CAN information") << true << SettingsDownload << InsteadOfCanInfo;
        QTest::addRow("relay, BASE, behind the CAN information") << true << SettingsDownload << BehindCanInfo;
    }
    void lostInTheSameReadAsAnAnswer()
    {
        QFETCH(bool, relay);
        QFETCH(Transfer, transfer);
        QFETCH(Loss, loss);
        // Outlives the handler, which keeps it as its USB connection.
        FakeConnection usb;
        HandlerRig rig;
        // A type with a CAN processor: a settings read asks for its information afterwards.
        rig.term->setState(1, QByteArray(1, char(36)));
        rig.term->setCanBootInfo(QByteArray(36, '\x01'));
        rig.term->setLog(QByteArray(3000, 'L'));
        usb.m_readTimeout = 1500;
        bool loseOnUsb = false;
        if (!relay) {
            // The port's error handled in the same pass as the answer, as a real
            // port does it: closed first, then told.
            QObject::disconnect(rig.term, nullptr, rig.pty->pty(), nullptr);
            usb.onWrite = [&](const QByteArray &bytes) { rig.term->receiveBytes(bytes); };
            deliverAnswersLosingWith(rig, usb, loseOnUsb);
            rig.handler->handlerPort()->adapter()->switcher()->installConnection(1, &usb);
        }
        QVERIFY(relay ? rig.connectRelay() : rig.connectUsb());

        fillTerminalSettings(*rig.term, rig.mutex);
        bool armed = false;
        int requestsBeforeLoss = 0;
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.handler, [&](const SimRequest &r) {
            if (armed)
                return;
            if (loss == BehindCanInfo) {
                // The update percent is the last the CAN information asks for.
                if (r.packet.type == 1 && r.id == SimulatedTerminal::kCanUpdatePercentId) {
                    armed = true;
                    rig.relay->loseDeviceBehindNextAnswer();
                }
                return;
            }
            if (r.packet.type != 3 && r.packet.type != 8)
                return;
            // A download asks for the size at position 0 first and ends there.
            const bool last = r.packet.type == 3 ? r.chunk == r.chunkCount
                                                 : r.position == 0 && rig.term->requestCount(8) > 1;
            if (loss != BehindFirstAnswer && !last)
                return;
            armed = true;
            if (loss == InsteadOfCanInfo) {
                requestsBeforeLoss = rig.relay->receivedCount(1);
                rig.relay->loseDeviceInsteadOfNext(1);
            } else if (relay) {
                rig.relay->loseDeviceBehindNextAnswer();
            } else {
                loseOnUsb = true;
            }
        });
        rig.term->clearRequests();
        rig.log->clear();

        QTemporaryDir dir;
        switch (transfer) {
        case FirmwareUpload: {
            const QString path = dir.filePath(QStringLiteral("fw.kbf"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(3000, 'F'));
            f.close();
            rig.handler->update_firmware(path);
            break;
        }
        case SettingsUpload: rig.handler->on_upload_settings(); break;
        case SettingsDownload: rig.handler->on_download_settings(); break;
        case LogDownload: rig.handler->on_download_log(); break;
        }
        QVERIFY(armed);

        const SignalLog &log = *rig.log;
        QVERIFY(!rig.handler->isConnected());
        QCOMPARE(log.count("unlock"), 1);
        QCOMPARE(log.count("discon"), 0);
        const QStringList boxes = log.withPrefix("box:");
        if (loss == BehindFirstAnswer) {
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
            if (isUpload(transfer))
                QCOMPARE(rig.term->uploadCount(transfer == FirmwareUpload ? "FIRMWARE" : "SETTINGS"), 0);
            QCOMPARE(log.count("disconnected:lost"), 1);
            QCOMPARE(log.withPrefix("status:").last(), QStringLiteral("status:Устройство отключено"));
            return;
        }
        // The transfers here take more than one request: the last is not the first.
        QVERIFY(rig.term->requestCount(isUpload(transfer) ? 3 : 8) > 1);
        QVERIFY2(boxes == QStringList {"box:info:" + successText(transfer)}, qPrintable(boxes.join(" | ")));
        if (transfer == FirmwareUpload) {
            // The restart after new firmware is expected: no lost link.
            QCOMPARE(log.count("disconnected:lost"), 0);
            QCOMPARE(log.count("disconnected"), 1);
            QCOMPARE(log.withPrefix("status:").last(), "status:" + successText(transfer));
            QCOMPARE(rig.term->uploadCount("FIRMWARE"), 1);
            return;
        }
        QCOMPARE(log.count("disconnected:lost"), 1);
        QVERIFY(log.events.indexOf("disconnected:lost") > log.events.indexOf(boxes[0]));
        QCOMPARE(log.withPrefix("status:").last(), QStringLiteral("status:Устройство отключено"));
        if (transfer == SettingsUpload)
            QCOMPARE(rig.term->uploadCount("SETTINGS"), 1);
        if (transfer == SettingsDownload)
            QCOMPARE(log.count("settings"), 1);
        if (loss == BehindLastAnswer)
            return;
        // The CAN information read tells no failure of its own; what it read
        // comes before the loss, which clears it in the window.
        QCOMPARE(log.count("canfail"), 0);
        if (loss == BehindCanInfo) {
            QCOMPARE(log.count("caninfo"), 1);
            QVERIFY(log.events.indexOf("caninfo") < log.events.indexOf("disconnected:lost"));
            return;
        }
        QCOMPARE(log.count("caninfo"), 0);
        // Asked for, and never passed on to the terminal.
        QCOMPARE(rig.relay->receivedCount(1), requestsBeforeLoss + 1);
        QCOMPARE(rig.term->requestCount(1), 0);
    }

    void lostDuringTheCanUpdate_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<CanStep>("step");
        for (bool relay : {true, false}) {
            const char *via = relay ? "relay" : "USB";
            QTest::addRow("%s, first CANPRO chunk", via) << relay << FirstChunk;
            QTest::addRow("%s, a CANPRO chunk halfway", via) << relay << MiddleChunk;
            QTest::addRow("%s, last CANPRO chunk", via) << relay << LastChunk;
            QTest::addRow("%s, behind a chunk's answer halfway", via) << relay << BehindChunkAnswer;
            QTest::addRow("%s, first read of the wait", via) << relay << FirstWaitRead;
            QTest::addRow("%s, a later read of the wait", via) << relay << LaterWaitRead;
        }
        QTest::addRow("relay, the percent asked on its own") << true << PercentOnItsOwn;
        QTest::addRow("relay, behind the wait's last answer") << true << BehindLastWaitAnswer;
    }
    void lostDuringTheCanUpdate()
    {
        QFETCH(bool, relay);
        QFETCH(CanStep, step);
        // Outlives the handler, which keeps it as its USB connection.
        FakeConnection usb;
        HandlerRig rig;
        // Type 57 has no update percent in its CAN state group: it is asked for on its own.
        rig.term->setState(1, QByteArray(1, char(step == PercentOnItsOwn ? 57 : 36)));
        rig.term->setCanBootInfo(QByteArray(36, '\x01'));
        rig.term->setCanUpdateStep(step == BehindLastWaitAnswer ? 100.0f : 1.0f);
        rig.handler->setCanWaitTiming(5, 40);
        usb.m_readTimeout = 1500;
        // Over USB the port goes while the request is on its way.
        bool loseNextWrite = false;
        bool loseOnUsb = false;
        if (!relay) {
            QObject::disconnect(rig.term, nullptr, rig.pty->pty(), nullptr);
            usb.onWrite = [&](const QByteArray &bytes) {
                if (!loseNextWrite) {
                    rig.term->receiveBytes(bytes);
                    return;
                }
                loseNextWrite = false;
                QTimer::singleShot(0, rig.handler, [&usb] {
                    usb.close(false);
                    usb.event()->linkLostEvent();
                });
            };
            // Or the port's error is handled in the same pass as an answer.
            deliverAnswersLosingWith(rig, usb, loseOnUsb);
            rig.handler->handlerPort()->adapter()->switcher()->installConnection(1, &usb);
        }
        QVERIFY(relay ? rig.connectRelay() : rig.connectUsb());

        // Enough firmware for a chunk halfway that is neither the first nor the last.
        const QByteArray firmware(30000, 'C');
        bool armed = false;
        auto loseNext = [&](uint8_t type) {
            armed = true;
            if (relay)
                rig.relay->loseDeviceInsteadOfNext(type);
            else
                loseNextWrite = true;
        };
        int lostChunk = 0;
        int bootReads = 0;
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.handler, [&](const SimRequest &r) {
            if (armed)
                return;
            if (r.packet.type == 3) {
                if (step == BehindChunkAnswer && r.chunk == r.chunkCount / 2) {
                    lostChunk = r.chunk;
                    armed = true;
                    if (relay)
                        rig.relay->loseDeviceBehindNextAnswer();
                    else
                        loseOnUsb = true;
                    return;
                }
                const int target = step == MiddleChunk ? r.chunkCount / 2 : step == LastChunk ? r.chunkCount : 0;
                if (r.chunk + 1 == target) {
                    lostChunk = target;
                    loseNext(3);
                } else if (step == FirstWaitRead && r.chunk == r.chunkCount) {
                    loseNext(1);
                }
                return;
            }
            if (r.packet.type != 1 || r.id != SimulatedTerminal::kCanBootInfoId)
                return;
            ++bootReads;
            // On its own, the percent is the wait's next request after the boot information.
            if ((step == PercentOnItsOwn && bootReads == 1) || (step == LaterWaitRead && bootReads == 2))
                loseNext(1);
        });
        // The percent is the last a read of the wait asks for; success is taken from the sixth.
        int percentReads = 0;
        QObject::connect(rig.term, &SimulatedTerminal::requestReceived, rig.handler, [&](const SimRequest &r) {
            if (r.packet.type != 1 || r.id != SimulatedTerminal::kCanUpdatePercentId || step != BehindLastWaitAnswer)
                return;
            if (++percentReads == 6) {
                armed = true;
                rig.relay->loseDeviceBehindNextAnswer();
            }
        });
        rig.term->clearRequests();
        rig.log->clear();
        if (step == FirstChunk) {
            lostChunk = 1;
            loseNext(3);
        }
        rig.handler->upload_can_fw_to_device(firmware);
        QVERIFY(armed);

        const SignalLog &log = *rig.log;
        const QStringList boxes = log.withPrefix("box:");
        if (step == BehindLastWaitAnswer) {
            QVERIFY2(boxes == QStringList {"box:info:ПО CAN-процессора передано на устройство"},
                     qPrintable(boxes.join(" | ")));
            QVERIFY(log.events.indexOf(boxes[0]) < log.events.indexOf("disconnected:lost"));
            QCOMPARE(percentReads, 6);
        } else {
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        }
        QVERIFY(!rig.handler->isConnected());
        QCOMPARE(log.count("unlock"), 1);
        QCOMPARE(log.count("disconnected:lost"), 1);
        QCOMPARE(log.withPrefix("status:").last(), QStringLiteral("status:Устройство отключено"));
        // Nothing of the update is left standing: the progress is back at 0,
        // a broken-off update's last percent is replaced by the failure before
        // the loss, and nothing of the CAN information follows the loss,
        // which clears it in the window.
        const QStringList bars = log.withPrefix("bar:");
        QVERIFY2(bars.isEmpty() || bars.last() == QStringLiteral("bar:0"), qPrintable(bars.join(" ")));
        const QStringList afterLoss = log.events.mid(log.events.indexOf("disconnected:lost"));
        QVERIFY2(!afterLoss.contains("caninfo") && !afterLoss.contains("canfail"), qPrintable(afterLoss.join(" | ")));
        QCOMPARE(log.count("canfail"), step == BehindLastWaitAnswer ? 0 : 1);
        if (lostChunk == 0) {
            QCOMPARE(rig.term->uploadCount("CANPRO"), 1);
            // The reads that reached the terminal before the lost request.
            const int reads = step == FirstWaitRead ? 0 : step == PercentOnItsOwn ? 1 : step == LaterWaitRead ? 2 : 6;
            QCOMPARE(bootReads, reads);
            return;
        }
        if (step == BehindChunkAnswer) {
            // The chunk went through; the next one was never sent.
            QCOMPARE(rig.term->requestCount(3), lostChunk);
            QCOMPARE(rig.term->uploadCount("CANPRO"), 0);
            return;
        }
        // The lost chunk never reached the terminal.
        QCOMPARE(rig.term->uploadCount("CANPRO"), 0);
        QCOMPARE(rig.term->requestCount(3), lostChunk - 1);
        if (step == MiddleChunk)
            QVERIFY(lostChunk > 2);
    }
};

QTEST_GUILESS_MAIN(TstTransfersLostLink)
#include "tst_transfers_lostlink.moc"
