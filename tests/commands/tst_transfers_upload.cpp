// The upload engine against the simulated terminal over a pseudo-terminal:
// what reaches the terminal chunk by chunk, refusals before sending, the
// terminal's answers and link drops.
#include "transfersrig.h"

#include <QtTest>

class TstTransfersUpload : public QObject {
    Q_OBJECT
private slots:
    // The expected results mirror UploadPlan with a 512-byte buffer. Sizes that leave an empty
    // last chunk (485, 970 and 0) are refused as LastChunkZeroSize, and nothing is sent. 1000
    // bytes take 3 chunks, and 256 KiB take 541.
    void uploadArrivesByteExact_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("chunks");
        QTest::newRow("1") << 1 << int(NoError) << 1;
        QTest::newRow("484") << 484 << int(NoError) << 1;
        QTest::newRow("485, an exact multiple") << 485 << int(LastChunkZeroSize) << 0;
        QTest::newRow("486") << 486 << int(NoError) << 2;
        QTest::newRow("970, an exact multiple") << 970 << int(LastChunkZeroSize) << 0;
        QTest::newRow("empty") << 0 << int(LastChunkZeroSize) << 0;
        QTest::newRow("1000") << 1000 << int(NoError) << 3;
        QTest::newRow("256 KiB") << 256 * 1024 << int(NoError) << 541;
    }
    void uploadArrivesByteExact()
    {
        QFETCH(int, size);
        QFETCH(int, result);
        QFETCH(int, chunks);
        TransfersRig rig;
        // The rig must connect the handler to the simulated terminal before any upload.
        QVERIFY(rig.connect());
        const QByteArray data = TransfersRig::pattern(size, 3);
        QCOMPARE(int(rig.handler.uploadFile("FIRMWARE", data, 2)), result);
        // Type-3 requests are the chunk packets. Their count is checked even for refused rows,
        // where it must be zero.
        const QList<SimRequest> sent = rig.terminal()->requestsOfType(3);
        QCOMPARE(sent.size(), chunks);
        if (result != NoError)
            return;
        // The terminal's reassembled file must equal the data byte for byte, and it must be
        // completed once.
        QCOMPARE(rig.terminal()->uploadedFile("FIRMWARE"), data);
        QCOMPARE(rig.terminal()->uploadCount("FIRMWARE"), 1);
        // Chunk numbers run from 1 to count in order. Every head carries the count and starts with
        // the name padded with zero bytes to 10.
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(int(sent[i].chunk), i + 1);
            QCOMPARE(int(sent[i].chunkCount), chunks);
            QCOMPARE(sent[i].packet.usefulLoad.left(10), QByteArray("FIRMWARE\0\0", 10));
        }
        // After a successful upload, the last progress report drops back to 0.
        QCOMPARE(rig.seen.progress.last(), 0);
    }

    void uploadProgressOfThreeChunks()
    {
        TransfersRig rig;
        QVERIFY(rig.connect());
        QCOMPARE(int(rig.handler.uploadFile("FIRMWARE", TransfersRig::pattern(1000), 2)), int(NoError));
        // Three chunks report 33, 66 and 100, then 0 when the upload ends. Their sizes, 485, 485
        // and 30, follow the 485-byte chunk of a 512-byte buffer.
        QCOMPARE(rig.seen.progress, (QVector<int>{33, 66, 100, 0}));
        const QList<SimRequest> sent = rig.terminal()->requestsOfType(3);
        QCOMPARE(sent[0].value.size(), 485);
        QCOMPARE(sent[1].value.size(), 485);
        QCOMPARE(sent[2].value.size(), 30);
    }

    // A long device file name is cut to its first 10 bytes in every head.
    void longFileNameIsCut()
    {
        TransfersRig rig;
        QVERIFY(rig.connect());
        rig.handler.uploadFile("FIRMWARE-0123456789", TransfersRig::pattern(10), 2);
        const QList<SimRequest> sent = rig.terminal()->requestsOfType(3);
        QCOMPARE(sent.size(), 1);
        // "FIRMWARE-0" is the first 10 of the 19 bytes of the name.
        QCOMPARE(sent[0].packet.usefulLoad.left(10), QByteArray("FIRMWARE-0"));
    }

    // Buffers that leave no room for data, and files whose chunk count does
    // not fit 16 bits, are refused before anything is sent.
    void uploadRefusedBeforeSending_data()
    {
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        // Buffers of 20 and 27 bytes leave no room for chunk data. Buffer 28 leaves 1-byte chunks,
        // so 65536 bytes would need 65537 chunks, more than a 16-bit count holds.
        QTest::newRow("buffer 20") << 20 << 100 << int(DeviceMemoryError);
        QTest::newRow("buffer 27") << 27 << 100 << int(DeviceMemoryError);
        QTest::newRow("buffer 28, 65536 chunks") << 28 << 65536 << int(FileMemoryError);
    }
    void uploadRefusedBeforeSending()
    {
        QFETCH(int, buffer);
        QFETCH(int, size);
        QFETCH(int, result);
        TransfersRig rig;
        // State 7 carries the input buffer size as two bytes, low byte first: 28 becomes 0x1C,
        // 0x00.
        QByteArray v(2, '\0');
        v[0] = char(buffer & 0xFF);
        v[1] = char(buffer >> 8);
        rig.terminal()->setState(7, v);
        QVERIFY(rig.connect());
        // Confirms the handler took the buffer size from the terminal at connect time.
        QCOMPARE(int(rig.handler.inputBufferSize()), buffer);
        // The refusal must log a critical message matching "Upload refused". QTest fails the row
        // if that message never arrives.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Upload refused"));
        QCOMPARE(int(rig.handler.uploadFile("FIRMWARE", TransfersRig::pattern(size), 2)), result);
        QCOMPARE(rig.terminal()->requestCount(3), 0);
    }

    // Each pair makes the terminal answer one chunk with that result byte. Byte 4 on chunk 2 makes
    // the engine start again from chunk 1 and finish. A second 4, on chunk 3 after the restart,
    // ends the upload with RecvWrongChunkSequence. Bytes 1, 2 and 3 end it at once with
    // RecvWrongResult, RecvWrongSignature and RecvWrongFileName, and nothing is sent after the
    // refused chunk.
    void uploadTerminalResults_data()
    {
        QTest::addColumn<QVector<int>>("refusals"); // pairs: chunk, result
        QTest::addColumn<int>("result");
        QTest::addColumn<QVector<int>>("chunksSent");
        QTest::newRow("sequence error once restarts") << QVector<int>{2, 4} << int(NoError)
                                                      << QVector<int>{1, 2, 1, 2, 3};
        QTest::newRow("sequence error twice") << QVector<int>{2, 4, 3, 4} << int(RecvWrongChunkSequence)
                                              << QVector<int>{1, 2, 1, 2, 3};
        QTest::newRow("wrong result") << QVector<int>{1, 1} << int(RecvWrongResult) << QVector<int>{1};
        QTest::newRow("signature") << QVector<int>{3, 2} << int(RecvWrongSignature) << QVector<int>{1, 2, 3};
        QTest::newRow("file name") << QVector<int>{2, 3} << int(RecvWrongFileName) << QVector<int>{1, 2};
    }
    void uploadTerminalResults()
    {
        QFETCH(QVector<int>, refusals);
        QFETCH(int, result);
        QFETCH(QVector<int>, chunksSent);
        TransfersRig rig;
        QVERIFY(rig.connect());
        // Values are read in pairs, and an unpaired trailing value is ignored.
        for (int i = 0; i + 1 < refusals.size(); i += 2)
            rig.terminal()->setUploadResult(uint16_t(refusals[i]), uint8_t(refusals[i + 1]));
        QCOMPARE(int(rig.handler.uploadFile("FIRMWARE", TransfersRig::pattern(1000), 2)), result);
        QVector<int> chunks;
        for (const SimRequest &r : rig.terminal()->requestsOfType(3))
            chunks << r.chunk;
        QCOMPARE(chunks, chunksSent);
    }

    // Any acknowledgement byte other than 1 to 4 means the chunk was taken.
    void uploadOtherResultsCountAsTaken_data()
    {
        QTest::addColumn<int>("resultByte");
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
        QTest::newRow("255") << 255;
    }
    void uploadOtherResultsCountAsTaken()
    {
        QFETCH(int, resultByte);
        TransfersRig rig;
        QVERIFY(rig.connect());
        rig.terminal()->addFault({SimFault::WrongResult, 3, resultByte, 20, 3});
        const QByteArray data = TransfersRig::pattern(1000, 8);
        // With the acknowledgement byte replaced, the upload must still send exactly three chunks,
        // without retries, and store the data intact.
        QCOMPARE(int(rig.handler.uploadFile("FIRMWARE", data, 2)), int(NoError));
        QCOMPARE(rig.terminal()->requestCount(3), 3);
        QCOMPARE(rig.terminal()->uploadedFile("FIRMWARE"), data);
    }

    // The link drops while the terminal handles chunk k: the upload ends at
    // once with a time-out, nothing after chunk k is sent.
    void uploadLinkDropAtChunk_data()
    {
        QTest::addColumn<int>("k");
        QTest::newRow("first") << 1;
        QTest::newRow("middle") << 2;
        QTest::newRow("last") << 3;
    }
    void uploadLinkDropAtChunk()
    {
        QFETCH(int, k);
        TransfersRig rig;
        QVERIFY(rig.connect());
        // The hang-up is added from the requestReceived handler as chunk k arrives, so the link
        // drops while the terminal handles that chunk.
        QObject::connect(rig.terminal(), &SimulatedTerminal::requestReceived, [&](const SimRequest &r) {
            if (r.packet.type == 3 && r.chunk == k)
                rig.terminal()->addFault({SimFault::HangUp, 3});
        });
        const UsbErrors_t r = rig.handler.uploadFile("FIRMWARE", TransfersRig::pattern(1000), 2);
        // Any of the three link-failure codes is accepted.
        QVERIFY(r == AnswerTimeout || r == ComPortClosed || r == ConnectionError);
        // Exactly k chunks reach the terminal, and none after the dropped one.
        QCOMPARE(rig.terminal()->requestCount(3), k);
    }
};

QTEST_GUILESS_MAIN(TstTransfersUpload)
#include "tst_transfers_upload.moc"
