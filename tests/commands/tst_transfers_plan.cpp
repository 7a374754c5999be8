// The chunk arithmetic of file transfers: how uploads are cut and refused,
// the exact request sequence of downloads, and the progress both report.
#include "downloadcursor.h"
#include "uploadplan.h"

#include <QtTest>

// One step the cursor asks for, as the test records it: a byte position and a length. Equality on
// both fields lets QCOMPARE match whole sequences.
struct Request {
    uint32_t position;
    uint16_t length;
    bool operator==(const Request &o) const { return position == o.position && length == o.length; }
};
// Registering the vector type is what allows it to be a QTest data column in
// downloadSequence_data.
Q_DECLARE_METATYPE(QVector<Request>)

namespace QTest {
// Lets QCOMPARE print both sequences as "(position,length)" pairs when they differ. QTest frees
// the returned string with delete[], so it must be a qstrdup copy.
template <>
char *toString(const QVector<Request> &v)
{
    QByteArray s;
    for (const Request &r : v)
        s += "(" + QByteArray::number(r.position) + "," + QByteArray::number(r.length) + ") ";
    return qstrdup(s.constData());
}
}

// Drives a cursor the way the download engine does, against a file of the
// given size, and records what it asks for and reports.
static void runCursor(uint32_t fileSize, QVector<Request> &requests, QVector<int> &progress)
{
    DownloadCursor c;
    // The cap of 100000 requests ends the loop if hasNext never turns false, so a cursor that
    // never stops fails the comparisons instead of hanging the test.
    while (c.hasNext() && requests.size() < 100000) {
        requests.append({c.position(), c.length()});
        // The first answer carries the file size, and the cursor needs it before it can plan the
        // rest. Each later request is checked to lie inside that file. A failing QVERIFY returns
        // only from this helper, leaving what was recorded so far for the caller to compare.
        if (c.isFirst())
            QVERIFY(c.takeFileSize(fileSize));
        else
            QVERIFY(c.requestInsideFile());
        c.advance();
        // Progress is sampled after advance, so each entry reflects the step just finished.
        progress.append(c.progress());
    }
}

class TstTransfersPlan : public QObject {
    Q_OBJECT
private slots:
    // The rows follow chunk = buffer - 27: 512 gives 485, 28 gives 1, 27 gives 0 and 17 gives -10.
    // The count is size / chunk + 1, with the remainder as the last chunk. So 1000 bytes are 485 +
    // 485 + 30 in 3 chunks, while an exact multiple such as 970 ends with an empty third chunk,
    // and 0 bytes still count as one empty chunk.
    void uploadPlan_data()
    {
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("last");
        QTest::newRow("1 byte") << 512 << 1 << int(UploadPlan::Fits) << 485 << 1 << 1;
        QTest::newRow("484") << 512 << 484 << int(UploadPlan::Fits) << 485 << 1 << 484;
        QTest::newRow("485 exact") << 512 << 485 << int(UploadPlan::Fits) << 485 << 2 << 0;
        QTest::newRow("486") << 512 << 486 << int(UploadPlan::Fits) << 485 << 2 << 1;
        QTest::newRow("970 exact") << 512 << 970 << int(UploadPlan::Fits) << 485 << 3 << 0;
        QTest::newRow("1000") << 512 << 1000 << int(UploadPlan::Fits) << 485 << 3 << 30;
        QTest::newRow("empty") << 512 << 0 << int(UploadPlan::Fits) << 485 << 1 << 0;
        QTest::newRow("256 KiB") << 512 << 262144 << int(UploadPlan::Fits) << 485 << 541 << 244;
        QTest::newRow("buffer 28, one byte chunks") << 28 << 3 << int(UploadPlan::Fits) << 1 << 4 << 0;
        QTest::newRow("buffer 27 gives no chunk") << 27 << 100 << int(UploadPlan::BufferTooSmall) << 0 << 0 << 0;
        QTest::newRow("buffer 17 gives a negative chunk") << 17 << 100 << int(UploadPlan::BufferTooSmall) << -10 << 0 << 0;
        // 65534 * 485 + 1 bytes give 65534 full chunks plus a 1-byte one, 65535 in all. One chunk
        // more is refused with count 0, though the last size is still reported as 1.
        QTest::newRow("65535 chunks still fit") << 512 << 65534 * 485 + 1 << int(UploadPlan::Fits) << 485 << 65535 << 1;
        QTest::newRow("65536 chunks do not") << 512 << 65535 * 485 + 1 << int(UploadPlan::TooManyChunks) << 485 << 0 << 1;
        // Buffer 28 leaves 1-byte chunks, so 70000 bytes would need 70001 chunks.
        QTest::newRow("tiny chunks overflow the count") << 28 << 70000 << int(UploadPlan::TooManyChunks) << 1 << 0 << 0;
    }
    void uploadPlan()
    {
        QFETCH(int, buffer);
        QFETCH(int, size);
        QFETCH(int, verdict);
        QFETCH(int, chunk);
        QFETCH(int, count);
        QFETCH(int, last);
        const UploadPlan plan(uint16_t(buffer), size);
        QCOMPARE(int(plan.verdict()), verdict);
        QCOMPARE(plan.chunkSize(), chunk);
        QCOMPARE(plan.chunkCount(), count);
        // A plan whose buffer leaves no room for data has no meaningful last chunk, so that value
        // is not compared.
        if (verdict != int(UploadPlan::BufferTooSmall))
            QCOMPARE(plan.lastChunkSize(), last);
        // The coverage walk runs only for accepted plans whose last chunk holds data.
        if (verdict != int(UploadPlan::Fits) || last == 0)
            return;
        // The chunks cover the data exactly once, in order.
        int covered = 0;
        // Chunks are numbered from 1 to chunkCount. Each offset must equal the bytes covered
        // before it.
        for (int i = 1; i <= plan.chunkCount(); ++i) {
            QCOMPARE(plan.chunkOffset(i), covered);
            covered += plan.chunkLength(i);
        }
        QCOMPARE(covered, size);
    }

    void uploadProgress()
    {
        // Progress equals chunk * 100 / count, rounded down: 100 / 3 = 33, 200 / 3 = 66, 300 / 3 =
        // 100.
        const UploadPlan three(512, 1000);
        QCOMPARE(three.progress(1), 33);
        QCOMPARE(three.progress(2), 66);
        QCOMPARE(three.progress(3), 100);
        const UploadPlan many(512, 262144);
        QCOMPARE(many.progress(many.chunkCount()), 100);
        // A plan refused for its buffer has no chunks and reports 0.
        QCOMPARE(UploadPlan(27, 10).progress(1), 0);
    }

    // The first request (0, 488) learns the size. After that, the cursor walks from the end of the
    // file toward its start in 488-byte pieces, with the remainder last. For 1000 bytes that is
    // 512..999, then 24..511, then 0..23. Progress of 48 and 97 matches 488 and 976 of 1000 bytes,
    // rounded down. Files under 488 bytes need only the first request.
    void downloadSequence_data()
    {
        QTest::addColumn<uint>("size");
        QTest::addColumn<QVector<Request>>("requests");
        QTest::addColumn<QVector<int>>("progress");
        QTest::newRow("1000") << 1000u << QVector<Request>{{0, 488}, {512, 488}, {24, 488}, {0, 24}}
                              << QVector<int>{48, 97, 100, 100};
        QTest::newRow("976, two chunks") << 976u << QVector<Request>{{0, 488}, {488, 488}, {0, 488}}
                                         << QVector<int>{50, 100, 100};
        // Exactly 488 bytes is not taken from the first answer: the data is requested again from
        // position 0.
        QTest::newRow("488, one chunk") << 488u << QVector<Request>{{0, 488}, {0, 488}}
                                        << QVector<int>{100, 100};
        QTest::newRow("489") << 489u << QVector<Request>{{0, 488}, {1, 488}, {0, 1}}
                             << QVector<int>{99, 100, 100};
        QTest::newRow("shorter than a chunk") << 100u << QVector<Request>{{0, 488}} << QVector<int>{100};
        QTest::newRow("empty") << 0u << QVector<Request>{{0, 488}} << QVector<int>{100};
    }
    void downloadSequence()
    {
        QFETCH(uint, size);
        QFETCH(QVector<Request>, requests);
        QFETCH(QVector<int>, progress);
        QVector<Request> seen;
        QVector<int> reported;
        runCursor(size, seen, reported);
        QCOMPARE(seen, requests);
        QCOMPARE(reported, progress);
    }

    // Every byte of a file is fetched by exactly one request after the first,
    // and progress never passes 100, whatever the size.
    void downloadCoversEveryByteOnce()
    {
        // The sizes sit around one and two 488-byte requests, plus larger ones. 100000 bytes need
        // 205 requests after the first.
        for (uint32_t size : {488u, 489u, 975u, 976u, 977u, 1000u, 4096u, 65536u, 100000u}) {
            QVector<Request> seen;
            QVector<int> reported;
            runCursor(size, seen, reported);
            // One counter per byte. Request 0 is skipped because for these sizes, all 488 or more,
            // its data only yields the size.
            QVector<int> hits(int(size), 0);
            for (int k = 1; k < seen.size(); ++k)
                for (uint32_t b = seen[k].position; b < seen[k].position + seen[k].length; ++b)
                    ++hits[int(b)];
            QVERIFY2(std::all_of(hits.begin(), hits.end(), [](int h) { return h == 1; }),
                     qPrintable(QString::number(size)));
            for (int p : reported)
                QVERIFY(p >= 0 && p <= 100);
            // The last report must be exactly 100, not merely within range.
            QCOMPARE(reported.last(), 100);
        }
    }

    // Bytes kept from the first answer: the whole file below 488 bytes, and none from 488 up,
    // where the data is requested again as the sequences above show.
    void downloadShortFileKeepsTheFirstAnswer_data()
    {
        QTest::addColumn<uint>("size");
        QTest::addColumn<uint>("kept");
        QTest::newRow("0") << 0u << 0u;
        QTest::newRow("1") << 1u << 1u;
        QTest::newRow("487") << 487u << 487u;
        QTest::newRow("488 is fetched again") << 488u << 0u;
        QTest::newRow("1000") << 1000u << 0u;
    }
    void downloadShortFileKeepsTheFirstAnswer()
    {
        QFETCH(uint, size);
        QFETCH(uint, kept);
        DownloadCursor c;
        QVERIFY(c.takeFileSize(size));
        QCOMPARE(c.bytesKeptFromFirstAnswer(), kept);
    }

    // Sizes above kMaxFileSize, including the largest 32-bit value, are refused and leave total()
    // at kPlaceholderSize. The same cursor still accepts exactly kMaxFileSize afterwards.
    void downloadSizeIsBounded()
    {
        DownloadCursor c;
        QVERIFY(!c.takeFileSize(DownloadCursor::kMaxFileSize + 1));
        QVERIFY(!c.takeFileSize(0xFFFFFFFFu));
        QCOMPARE(c.total(), DownloadCursor::kPlaceholderSize);
        QVERIFY(c.takeFileSize(DownloadCursor::kMaxFileSize));
    }
};

QTEST_GUILESS_MAIN(TstTransfersPlan)
#include "tst_transfers_plan.moc"
