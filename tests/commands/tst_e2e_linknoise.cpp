// Bytes that are no frame on the line, over the pseudo-terminal and behind the
// relay, while idle, during the connect and in the middle of a transfer: the
// link drops them and the command after them goes through well within its
// answer time-out.
#include "handlerrig.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Long enough that half of each stays far above a whole LOG or BASE on a loaded
// machine under the sanitizers: an answer waited out shows as the full time-out.
constexpr int kUsbTimeoutMs = 4000;
constexpr int kRelayTimeoutMs = 8000;

enum Moment { Idle, DuringConnect, DuringLog, DuringBase };

} // namespace

Q_DECLARE_METATYPE(Moment)

class TstE2eLinkNoise : public QObject {
    Q_OBJECT
private slots:
    void commandAfterNoise_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<QByteArray>("noise");
        const QList<QPair<const char *, Moment>> moments = {
            {"idle", Idle}, {"during the connect", DuringConnect}, {"during LOG", DuringLog}, {"during BASE", DuringBase}};
        // Runs of any byte value, short heads whose frame is whole at once, and
        // stray bytes that turn the answer's length into the head of a long frame.
        const QList<QPair<const char *, QByteArray>> noises = {{"64 bytes", SimulatedRelay::noise(64)},
                                                               {"300 bytes", SimulatedRelay::noise(300)},
                                                               {"8 zero bytes", QByteArray(8, '\0')},
                                                               {"05 00 41", QByteArray::fromHex("050041")},
                                                               {"00", QByteArray(1, '\0')},
                                                               {"FF", QByteArray(1, '\xff')},
                                                               {"37 A2 03", QByteArray::fromHex("37a203")}};
        for (bool relay : {false, true})
            for (const auto &m : moments)
                for (const auto &n : noises)
                    QTest::addRow("%s, %s, %s", relay ? "relay" : "pty", m.first, n.first)
                        << relay << m.second << n.second;
    }
    void commandAfterNoise()
    {
        QFETCH(bool, relay);
        QFETCH(Moment, moment);
        QFETCH(QByteArray, noise);
        // The partial-frame hold as long as the serial answer time-out, as in the
        // program, and the relay's answer time-out longer than both.
        HandlerRig rig(kRelayTimeoutMs);
        rig.usb->setReadTimeout(kUsbTimeoutMs);
        rig.handler->handlerPort()->adapter()->setRxTimeout(kUsbTimeoutMs);
        QVERIFY(rig.pty->isValid());
        const int timeoutMs = relay ? kRelayTimeoutMs : kUsbTimeoutMs;
        auto inject = [&] {
            if (relay)
                rig.relay->sendRaw(noise);
            else
                rig.term->sendRaw(noise);
        };
        // During the connect the noise goes before the relay's confirmation and
        // before the terminal's first answer.
        QMetaObject::Connection connecting;
        if (moment == DuringConnect) {
            if (relay) {
                rig.relayParams();
                rig.relay->setBeforeConfirmation(noise);
            }
            connecting = QObject::connect(rig.term, &SimulatedTerminal::requestReceived, [&](const SimRequest &) {
                QObject::disconnect(connecting);
                inject();
            });
        }
        QElapsedTimer connectTime;
        connectTime.start();
        QVERIFY(relay ? rig.connectRelay() : rig.connectUsb());
        QVERIFY2(connectTime.elapsed() < timeoutMs / 2, qPrintable(QString::number(connectTime.elapsed())));
        QObject::disconnect(connecting);
        if (relay)
            rig.relay->setBeforeConfirmation(QByteArray());
        rig.term->setLog(QByteArray(3000, 'L'));

        // During a transfer the noise goes out just before the answer to its first chunk.
        QMetaObject::Connection during;
        if (moment == Idle) {
            inject();
            QTest::qWait(50);
        } else if (moment != DuringConnect) {
            during = QObject::connect(rig.term, &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
                if (r.packet.type == 8 && rig.term->requestCount(8) == 1)
                    inject();
            });
        }

        const bool base = moment == DuringBase;
        const QString success = base ? QStringLiteral("box:info:Настройки загружены")
                                     : QStringLiteral("box:info:LOG файл успешно загружен");
        for (int run = 0; run < 2; ++run) {
            rig.log->clear();
            QElapsedTimer elapsed;
            elapsed.start();
            if (base)
                rig.handler->on_download_settings();
            else
                rig.handler->on_download_log();
            QCOMPARE(rig.log->withPrefix("box:"), QStringList {success});
            QVERIFY2(elapsed.elapsed() < timeoutMs / 2, qPrintable(QString::number(elapsed.elapsed())));
            QVERIFY(rig.handler->isConnected());
            QObject::disconnect(during);
        }
    }
};

QTEST_GUILESS_MAIN(TstE2eLinkNoise)
#include "tst_e2e_linknoise.moc"
