/*
 * Exercises ClipboardHistory against a fake pasteboard and a clock that moves only when told to,
 * so polling happens at known moments. A typical test puts content on the pasteboard, advances the
 * clock by one poll interval and reads the model's rows, newest first. Content has to be set
 * before the clock moves, or the poll has nothing new to see. Thumbnails and the character counts
 * of long texts arrive later, and the tests wait for those in real time. The PNG helpers build
 * pictures byte by byte where encoding through QImage would cost too much memory.
 */
#include "Model/Clipboard/ClipboardHistory.h"

#include "ManualClock.h"
#include "PasteboardFake.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtEndian>

#include <zlib.h>

namespace {

// The object comes back without a parent; the callers hand it straight to PasteboardFake::set().
QMimeData *mimeFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stores the encoded bytes as they are instead of using setImageData(), so that tests can compare
// what the history kept with what was copied, byte for byte.
QMimeData *mimeImage(const QByteArray &png)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    return data;
}

// The CRC-32 that PNG requires: it starts with all bits set, runs over the reflected polynomial
// and is inverted at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // Without the cast, a byte above 127 could be sign-extended where char is signed and would
        // disturb the upper 24 bits.
        crc ^= quint8(c);
        // Handles one bit per turn. Subtracting the low bit from 0 gives a mask of all ones or all
        // zeros, so the polynomial is mixed in only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Chunk layout is length, type, payload, checksum, with both numbers big-endian. The length counts
// the payload alone, while the checksum covers type and payload. The type must be four characters;
// an empty payload, as in IEND, makes a chunk of 12 bytes.
QByteArray pngChunk(const char *type, const QByteArray &payload)
{
    QByteArray body = QByteArray(type) + payload;
    QByteArray chunk(4, 0);
    qToBigEndian(quint32(payload.size()), chunk.data());
    QByteArray crc(4, 0);
    qToBigEndian(crc32(body), crc.data());
    return chunk + body + crc;
}

// A black RGB picture of side × side pixels, written by hand: encoding it through QImage would
// need the very memory the test is about. The pixels are all zero, filter bytes included, so
// they stream through the compressor from one small buffer.
QByteArray hugeBlackPng(int side)
{
    QByteArray header(13, 0);
    qToBigEndian(quint32(side), header.data());
    qToBigEndian(quint32(side), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // truecolour
    // Each row is one filter byte plus three bytes per pixel. A side of 20000 gives 60001 × 20000
    // = 1,200,020,000 bytes, fed in as 1145 pieces of at most 1 MiB.
    qint64 left = qint64(1 + 3 * qint64(side)) * side;
    const QByteArray zeros(1 << 20, 0);
    QByteArray pixels;
    // Zeroed because deflateInit() reads the allocator fields; null there selects zlib's own
    // allocator.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray out(1 << 16, Qt::Uninitialized);
    int flush = Z_NO_FLUSH;
    do {
        const qint64 take = std::min<qint64>(left, zeros.size());
        left -= take;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
        stream.avail_in = uInt(take);
        // Z_FINISH may go only with the last piece, as it closes the stream.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output buffer means more may be waiting, so deflate is called again
        // until it leaves room. Only then may next_in be pointed at the zeros again, since the
        // previous piece has been used up.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            pixels.append(out.constData(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", pixels)
        + pngChunk("IEND", {});
}

} // namespace

class ClipboardHistoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void whatWasThereAtStartIsNotRecorded();
    void recordsInOrderWithoutDuplicates_data();
    void recordsInOrderWithoutDuplicates();
    void keepsAtMostForty();
    void restoreMovesTheEntryToTheFront();
    void removeAndClear();
    void concealedContentIsNotKept_data();
    void concealedContentIsNotKept();
    void hugeContentIsBoundedWithoutAStall();
    void panelTitlesAndDetails();

private:
    void copy(const QString &step);
    QStringList titles() const;

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<PasteboardFake> m_pasteboard;
    std::unique_ptr<ClipboardHistory> m_history;
};

// Runs before each test and each data row, so no entry carries over from one to the next.
void ClipboardHistoryTest::init()
{
    m_clock = std::make_unique<ManualClock>();
    m_pasteboard = std::make_unique<PasteboardFake>();
    m_history = std::make_unique<ClipboardHistory>(*m_pasteboard, *m_clock);
    // The tester checks the model's signals and indexes on every change and reports breaches as
    // test failures. It is a child of the history and is deleted with it.
    new QAbstractItemModelTester(m_history.get(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 m_history.get());
}

void ClipboardHistoryTest::cleanup()
{
    // The history was built on the other two, so it goes first.
    m_history.reset();
    m_pasteboard.reset();
    m_clock.reset();
}

// One copy, then the poll that sees it: "t:text", "f:/a,/b" (files), "i" (a picture), "blank".
void ClipboardHistoryTest::copy(const QString &step)
{
    // Paths are split at commas and so cannot contain one. A step matching none of the forms
    // changes nothing and only advances the clock.
    if (step.startsWith(QLatin1String("t:")))
        m_pasteboard->setText(step.mid(2));
    else if (step.startsWith(QLatin1String("f:")))
        m_pasteboard->set(mimeFiles(step.mid(2).split(u',')));
    else if (step == QLatin1String("i"))
        m_pasteboard->set(mimeImage(pngOf(QImage(4, 3, QImage::Format_RGB32))));
    else if (step == QLatin1String("blank"))
        m_pasteboard->setText(QStringLiteral(" \n\t \n"));
    // Exactly one interval, so each step is seen by a poll of its own and is not overwritten by
    // the next.
    m_clock->advance(ClipboardHistory::pollIntervalMs);
}

QStringList ClipboardHistoryTest::titles() const
{
    QStringList result;
    for (int row = 0; row < m_history->rowCount(); ++row)
        result.append(m_history->index(row).data(ClipboardHistory::TitleRole).toString());
    return result;
}

void ClipboardHistoryTest::whatWasThereAtStartIsNotRecorded()
{
    // The old history has to go before the text is set, and the new one has to come after it, so
    // that "before" is already there at its start. The model tester goes with the old one.
    m_history.reset();
    m_pasteboard->setText(QStringLiteral("before"));
    m_history = std::make_unique<ClipboardHistory>(*m_pasteboard, *m_clock);
    // An idle pasteboard keeps no timer running.
    QCOMPARE(m_clock->pendingCount(m_history.get()), 0);
    m_clock->advance(5000);
    QCOMPARE(m_history->rowCount(), 0);
    // An idle pasteboard is never read.
    QCOMPARE(m_pasteboard->reads(), 0);
    copy(QStringLiteral("t:after"));
    QCOMPARE(titles(), QStringList{QStringLiteral("after")});
}

void ClipboardHistoryTest::recordsInOrderWithoutDuplicates_data()
{
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("same text twice") << QStringList{"t:A", "t:A"} << QStringList{"A"};
    // The older A is dropped and the new one goes to the front, so B ends up second.
    QTest::newRow("older copy leaves") << QStringList{"t:A", "t:B", "t:A"} << QStringList{"A", "B"};
    QTest::newRow("blank text is skipped") << QStringList{"t:A", "blank"} << QStringList{"A"};
    // The two texts differ in their spaces and are kept apart, though both show the trimmed title
    // "A".
    QTest::newRow("text kept untrimmed") << QStringList{"t:A", "t: A "} << QStringList{"A", "A"};
    // Pictures are not merged the way texts are: the second copy gets a row of its own.
    QTest::newRow("same picture twice") << QStringList{"i", "i"} << QStringList{"Image", "Image"};
    // The second copy lists the same files in reverse and counts as different. The third equals
    // the first and replaces it, leaving two entries.
    QTest::newRow("file order matters") << QStringList{"f:/a/x,/a/y", "f:/a/y,/a/x", "f:/a/x,/a/y"}
                                        << QStringList{"2 items", "2 items"};
    // Same characters, but the file shows its name "x" and the text its whole content.
    QTest::newRow("kinds never equal") << QStringList{"t:/a/x", "f:/a/x"} << QStringList{"x", "/a/x"};
}

void ClipboardHistoryTest::recordsInOrderWithoutDuplicates()
{
    QFETCH(QStringList, copies);
    QFETCH(QStringList, expected);
    for (const QString &step : copies)
        copy(step);
    QCOMPARE(titles(), expected);
}

void ClipboardHistoryTest::keepsAtMostForty()
{
    // One copy more than the limit, so "1" falls off the end. The literals 41 and 2 below belong
    // to a limit of 40 and must change with it.
    for (int n = 1; n <= ClipboardHistory::maxEntries + 1; ++n)
        copy(QStringLiteral("t:%1").arg(n));
    QCOMPARE(m_history->rowCount(), ClipboardHistory::maxEntries);
    QCOMPARE(titles().first(), QStringLiteral("41"));
    QCOMPARE(titles().last(), QStringLiteral("2"));
}

void ClipboardHistoryTest::restoreMovesTheEntryToTheFront()
{
    copy(QStringLiteral("t:A"));
    copy(QStringLiteral("f:/a/x"));
    copy(QStringLiteral("t:B"));
    // Newest first, the entries are B, the file and A, so index 1 is the file.
    const QUuid files = m_history->entries()[1].id;
    m_history->restore(files);
    QCOMPARE(m_pasteboard->content().files, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/a/x"))});
    // Restoring only writes to the pasteboard. The next poll records that as a new copy with a new
    // id, and the older equal entry leaves, which is how it moves to the front.
    m_clock->advance(ClipboardHistory::pollIntervalMs);
    QCOMPARE(titles(), (QStringList{"x", "B", "A"}));
    QVERIFY(m_history->entries().first().id != files);

    // A restored picture comes back as the same bytes, recorded a second time.
    copy(QStringLiteral("i"));
    // Taken by value, because the poll after the restore changes the list.
    const ClipboardHistory::Entry picture = m_history->entries().first();
    m_history->restore(picture.id);
    m_clock->advance(ClipboardHistory::pollIntervalMs);
    // Three earlier entries plus the picture twice.
    QCOMPARE(m_history->rowCount(), 5);
    QCOMPARE(m_history->entries().first().content.imageData, picture.content.imageData);
}

void ClipboardHistoryTest::removeAndClear()
{
    QSignalSpy count(m_history.get(), &ClipboardHistory::countChanged);
    // Clearing an empty history and removing an unknown id must both stay silent.
    m_history->clear();
    m_history->remove(QUuid::createUuid());
    QCOMPARE(count.size(), 0);
    copy(QStringLiteral("t:A"));
    copy(QStringLiteral("t:B"));
    // The last entry is the oldest, A. Here the id goes in as a string, above as a QUuid.
    m_history->remove(m_history->entries().last().id.toString());
    QCOMPARE(titles(), QStringList{QStringLiteral("B")});
    m_history->clear();
    QCOMPARE(m_history->rowCount(), 0);
}

void ClipboardHistoryTest::concealedContentIsNotKept_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("kept");
    // For this format the value decides: "secret" keeps the copy out, while "public" in the next
    // row lets it in. The two nspasteboard types work by being present, so an empty value is
    // enough.
    QTest::newRow("password manager hint") << "x-kde-passwordManagerHint" << QByteArray("secret") << false;
    QTest::newRow("other hint value") << "x-kde-passwordManagerHint" << QByteArray("public") << true;
    QTest::newRow("concealed type") << "org.nspasteboard.ConcealedType" << QByteArray() << false;
    QTest::newRow("transient type") << "org.nspasteboard.TransientType" << QByteArray() << false;
    QTest::newRow("unrelated type") << "text/html" << QByteArray("<b>hunter2</b>") << true;
}

void ClipboardHistoryTest::concealedContentIsNotKept()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, value);
    QFETCH(bool, kept);
    auto *data = new QMimeData;
    data->setText(QStringLiteral("hunter2"));
    data->setData(format, value);
    m_pasteboard->set(data);
    m_clock->advance(ClipboardHistory::pollIntervalMs);
    QCOMPARE(m_history->rowCount(), kept ? 1 : 0);
    // The change is consumed: it is not looked at again.
    const int reads = m_pasteboard->reads();
    m_clock->advance(ClipboardHistory::pollIntervalMs);
    // Holds for rejected content too: a refused copy is not read again at every poll.
    QCOMPARE(m_pasteboard->reads(), reads);
}

void ClipboardHistoryTest::hugeContentIsBoundedWithoutAStall()
{
    QElapsedTimer timer;
    timer.start();
    // About 105 million characters, or 200 MiB in UTF-16: too large to be recorded at all, so no
    // row appears.
    m_pasteboard->setText(QString(100 * 1024 * 1024, u'x'));
    m_clock->advance(ClipboardHistory::pollIntervalMs);
    QCOMPARE(m_history->rowCount(), 0);

    const QByteArray png = hugeBlackPng(20000);
    m_pasteboard->set(mimeImage(png));
    // Restarted here so that building the text and the PNG is left out; the 250 ms apply to the
    // poll alone.
    timer.restart();
    m_clock->advance(ClipboardHistory::pollIntervalMs);
    QVERIFY2(timer.elapsed() < 250, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(m_history->rowCount(), 1);
    const ClipboardHistory::Entry &entry = m_history->entries().first();
    QCOMPARE(entry.content.imageSize, QSize(20000, 20000));
    // Kept as its encoded bytes, never decoded whole.
    QCOMPARE(entry.content.byteSize(), png.size());
    QCOMPARE(m_history->index(0).data(ClipboardHistory::DetailRole).toString(), QStringLiteral("20000×20000"));
    // The thumbnail is made after the poll, so the row exists first without one. The wait keeps
    // the event loop running until it is delivered.
    QTRY_VERIFY_WITH_TIMEOUT(m_history->index(0).data(ClipboardHistory::HasThumbnailRole).toBool(), 60000);
    // The picture is square, so checking the width is enough.
    QVERIFY(m_history->thumbnail(entry.id).width() <= ClipboardHistory::thumbnailSide);
}

void ClipboardHistoryTest::panelTitlesAndDetails()
{
    PasteboardContent text;
    text.kind = PasteboardContent::Kind::text;
    text.text = QStringLiteral("  first\nsecond\n");
    QCOMPARE(ClipboardHistory::titleFor(text), QStringLiteral("first second"));
    // Five characters as a reader counts them: two spaces, the e with its combining accent as one,
    // a line break and a space. The string itself holds six QChars.
    copy(QStringLiteral("t:  e\u0301\n "));
    QCOMPARE(m_history->index(0).data(ClipboardHistory::DetailRole).toString(), QStringLiteral("5 characters"));
    // A long text is counted on a worker, as exactly.
    copy(QStringLiteral("t:") + QStringLiteral("e\u0301").repeated(5000));
    // 10,000 QChars make 5000 visible characters; the result is awaited because it is not there
    // right after the poll.
    QTRY_COMPARE_WITH_TIMEOUT(m_history->index(0).data(ClipboardHistory::DetailRole).toString(),
                              QStringLiteral("5000 characters"), 30000);
    copy(QStringLiteral("f:/a/one.txt"));
    QCOMPARE(m_history->index(0).data(ClipboardHistory::TitleRole).toString(), QStringLiteral("one.txt"));
    QCOMPARE(m_history->index(0).data(ClipboardHistory::DetailRole).toString(), QStringLiteral("File"));
    copy(QStringLiteral("f:/a/1,/a/2,/a/3"));
    QCOMPARE(m_history->index(0).data(ClipboardHistory::DetailRole).toString(), QStringLiteral("Files"));
    // The subtitle opens with the same word as the detail, followed by a dot and further text that
    // is not checked.
    QVERIFY(m_history->index(0).data(ClipboardHistory::SubtitleRole).toString().startsWith(QStringLiteral("Files · ")));
}

ORVO_TEST_MAIN(ClipboardHistoryTest)
#include "tst_clipboardhistory.moc"
