// Bytes that are no frame on the line, over the pseudo-terminal and behind the
// relay, while idle and in the middle of a transfer: the link drops them and the
// command after them goes through well within its answer time-out.
#include "handlerrig.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Long enough that half of each stays far above a whole LOG or BASE on a loaded
// machine under the sanitizers: an answer waited out shows as the full time-out.
constexpr int kUsbTimeoutMs = 4000;
constexpr int kRelayTimeoutMs = 8000;

enum Moment { Idle, DuringLog, DuringBase };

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
            {"idle", Idle}, {"during LOG", DuringLog}, {"during BASE", DuringBase}};
        // Heads that announce more than follows, and short ones whose frame is whole at once.
        const QList<QPair<const char *, QByteArray>> noises = {{"64 bytes", SimulatedRelay::noise(64)},
                                                               {"300 bytes", SimulatedRelay::noise(300)},
                                                               {"8 zero bytes", QByteArray(8, '\0')},
                                                               {"05 00 41", QByteArray::fromHex("050041")}};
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
        QVERIFY(relay ? rig.connectRelay() : rig.connectUsb());
        rig.term->setLog(QByteArray(3000, 'L'));
        const int timeoutMs = relay ? kRelayTimeoutMs : kUsbTimeoutMs;

        auto inject = [&] {
            if (relay)
                rig.relay->sendRaw(noise);
            else
                rig.term->sendRaw(noise);
        };
        // During a transfer the noise goes out just before the answer to its first chunk.
        QMetaObject::Connection during;
        if (moment == Idle) {
            inject();
            QTest::qWait(50);
        } else {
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
