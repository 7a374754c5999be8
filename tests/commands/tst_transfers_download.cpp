// The download engine against the simulated terminal over a pseudo-terminal:
// the exact request sequences, the status bytes, bounded sizes and a
// time-out that ends the transfer.
#include "downloadcursor.h"
#include "transfersrig.h"

#include <QtTest>

using Requests = QList<QPair<uint32_t, uint16_t>>;
Q_DECLARE_METATYPE(Requests)

class TstTransfersDownload : public QObject {
    Q_OBJECT
private slots:
    void downloadSequence_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<Requests>("requests");
        QTest::addColumn<QVector<int>>("progress");
        QTest::newRow("1000") << 1000 << Requests{{0, 488}, {512, 488}, {24, 488}, {0, 24}}
                              << QVector<int>{48, 97, 100, 100, 0};
        QTest::newRow("976") << 976 << Requests{{0, 488}, {488, 488}, {0, 488}} << QVector<int>{50, 100, 100, 0};
        QTest::newRow("488") << 488 << Requests{{0, 488}, {0, 488}} << QVector<int>{100, 100, 0};
        QTest::newRow("shorter than a chunk") << 100 << Requests{{0, 488}} << QVector<int>{100, 0};
        QTest::newRow("one byte") << 1 << Requests{{0, 488}} << QVector<int>{100, 0};
        QTest::newRow("empty") << 0 << Requests{{0, 488}} << QVector<int>{100, 0};
    }
    void downloadSequence()
    {
        QFETCH(int, size);
        QFETCH(Requests, requests);
        QFETCH(QVector<int>, progress);
        TransfersRig rig;
        QVERIFY(rig.connect());
        const QByteArray file = TransfersRig::pattern(size, 11);
        rig.terminal()->setFile("DUMP", file);
        QByteArray out("stale");
        QCOMPARE(int(rig.handler.downloadFile("DUMP", out)), int(NoError));
        QCOMPARE(out, file);
        QCOMPARE(rig.downloadRequests(), requests);
        QCOMPARE(rig.seen.progress, progress);
        QVERIFY(rig.seen.logPieces.isEmpty());
    }

    // Status bytes 1 to 4 end the download with their codes, on the first
    // answer as on a later one; 0 and 5 carry data.
    void downloadStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("atRequest");
        QTest::addColumn<int>("result");
        QTest::newRow("busy") << 1 << 0 << int(RecvFileBusy);
        QTest::newRow("out of data") << 2 << 0 << int(RecvGetFileOutData);
        QTest::newRow("memory") << 3 << 2 << int(FileMemoryError);
        QTest::newRow("file name") << 4 << 1 << int(RecvWrongFileName);
        QTest::newRow("0 is data") << 0 << 1 << int(NoError);
        QTest::newRow("5 is data") << 5 << 2 << int(NoError);
    }
    void downloadStatus()
    {
        QFETCH(int, status);
        QFETCH(int, atRequest);
        QFETCH(int, result);
        TransfersRig rig;
        QVERIFY(rig.connect());
        const QByteArray file = TransfersRig::pattern(1000, 2);
        rig.terminal()->setFile("DUMP", file);
        QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &) {
            if (rig.terminal()->requestCount(8) == atRequest)
                rig.terminal()->setNextDownloadStatus(uint8_t(status));
        });
        if (atRequest == 0)
            rig.terminal()->setNextDownloadStatus(uint8_t(status));
        QByteArray out;
        QCOMPARE(int(rig.handler.downloadFile("DUMP", out)), result);
        QCOMPARE(rig.seen.progress.last(), 0);
        if (result == NoError)
            QCOMPARE(out, file);
        else
            QCOMPARE(rig.terminal()->requestCount(8), atRequest + 1);
    }

    void downloadUnknownFile()
    {
        TransfersRig rig;
        QVERIFY(rig.connect());
        QByteArray out;
        QCOMPARE(int(rig.handler.downloadFile("NOSUCH", out)), int(RecvWrongFileName));
    }

    // A stated size beyond anything the program uses is a damaged answer:
    // refused after the first request, nothing allocated for it.
    void downloadSizeBeyondTheBound()
    {
        TransfersRig rig;
        QVERIFY(rig.connect());
        rig.terminal()->setFile("DUMP", QByteArray(int(DownloadCursor::kMaxFileSize) + 1, 'x'));
        QByteArray out;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Download refused"));
        QCOMPARE(int(rig.handler.downloadFile("DUMP", out)), int(RecvWrongDataSize));
        QCOMPARE(rig.terminal()->requestCount(8), 1);
        QVERIFY(out.isEmpty());
    }

    // A time-out ends the transfer: the late answer is not taken for the next
    // request, and nothing more is asked.
    void downloadTimeoutEndsTheTransfer()
    {
        // The connect's many answers take the usual time-out; only the transfer's is short.
        TransfersRig rig;
        QVERIFY(rig.connect());
        rig.setReadTimeout(500);
        rig.terminal()->setFile("DUMP", TransfersRig::pattern(2000, 4));
        QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.packet.type == 8 && rig.terminal()->requestCount(8) == 2)
                rig.terminal()->addFault({SimFault::Delay, 8, 1000});
        });
        QByteArray out;
        QCOMPARE(int(rig.handler.downloadFile("DUMP", out)), int(AnswerTimeout));
        QTest::qWait(1000);
        QCOMPARE(rig.terminal()->requestCount(8), 2);
    }
};

QTEST_GUILESS_MAIN(TstTransfersDownload)
#include "tst_transfers_download.moc"
