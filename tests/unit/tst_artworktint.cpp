/*
 * Checks how a cover is reduced to one tint and how tints are worked out in the background and
 * kept. decodeSmall() reads a picture at 24 × 24 and compute() turns an image into an opaque
 * colour; both are called here directly. tint() returns white and starts a read the first time a
 * key is asked for, has() tells when the result is in, and forget() drops it. The later tests pass
 * in a decoder of their own, so reads can be counted and held back.
 */
#include "Kit/NowPlaying/ArtworkTint.h"

#include "TestMain.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A grey cover with a band of one colour across its top tenth.
QImage greyWithBand(QColor band)
{
    // The band covers 24 of 240 rows, one tenth of the area.
    QImage image = filled({240, 240}, QColor(128, 128, 128));
    // The painter is a temporary, so it has finished with the image before the image is returned.
    QPainter(&image).fillRect(0, 0, 240, 24, band);
    return image;
}

struct ArtworkTintHsv
{
    float hue;
    float saturation;
    float brightness;
};

ArtworkTintHsv hsvOf(const QColor &colour)
{
    // QColor gives a hue of -1 for colours without one. An expected hue of 0 for a grey cover
    // therefore means a real red hue in the tint, not a missing one.
    float h = 0, s = 0, v = 0;
    colour.getHsvF(&h, &s, &v);
    return {h, s, v};
}

// A decoder that counts its reads and can hold them until released.
struct ArtworkTintDecoderProbe
{
    // Both fields are atomic because the decoder runs on another thread while the test reads and
    // sets them.
    std::atomic<int> reads = 0;
    std::atomic<bool> held = false;

    ArtworkTint::Decoder decoder()
    {
        // The function keeps a pointer to the probe, so the probe has to be declared before the
        // ArtworkTint that calls it. The read is counted before it is held, which lets a test see
        // that it has begun.
        return [this](const QString &artwork) {
            ++reads;
            while (held)
                QThread::msleep(1);
            return filled({24, 24}, artwork == u"red" ? QColor(255, 0, 0) : QColor(0, 0, 255));
        };
    }
};

} // namespace

class ArtworkTintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coverColoursGiveTheirTint_data()
    {
        QTest::addColumn<QImage>("cover");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("brightness");
        QTest::newRow("pure red: saturation held at 0.85") << filled({50, 50}, QColor(255, 0, 0)) << 0.0 << 0.85 << 1.0;
        // Saturation is held between 0.45 and 0.85, and brightness to at least 0.85. Grey has
        // saturation 0 and brightness 128/255, about 0.5, so both are raised to their lower
        // limits.
        QTest::newRow("grey: hue 0 at the least saturation") << filled({50, 50}, QColor(128, 128, 128)) << 0.0 << 0.45 << 0.85;
        QTest::newRow("black") << filled({50, 50}, Qt::black) << 0.0 << 0.45 << 0.85;
        QTest::newRow("fully transparent") << filled({50, 50}, Qt::transparent) << 0.0 << 0.45 << 0.85;
        QTest::newRow("dark green: brightness raised") << filled({50, 50}, QColor(0, 77, 0)) << 1.0 / 3 << 0.85 << 0.85;
        QTest::newRow("pale blue: saturation raised") << filled({50, 50}, QColor(204, 204, 255)) << 2.0 / 3 << 0.45 << 1.0;
        // By area alone the brightness would be about 0.9 × 0.5 + 0.1 × 1 = 0.55 and would be
        // raised to 0.85. The expected 0.965 needs the vivid pixels to count for more than their
        // share.
        QTest::newRow("a tenth of bright blue outweighs the grey")
            << greyWithBand(QColor(0, 0, 255)) << 2.0 / 3 << 0.85 << 0.965;
        QTest::newRow("a wide cover stretches into the square") << filled({600, 10}, QColor(255, 128, 0))
                                                                << 30.0 / 360 << 0.85 << 1.0;
        QTest::newRow("one pixel") << filled({1, 1}, QColor(255, 0, 255)) << 5.0 / 6 << 0.85 << 1.0;
    }
    void coverColoursGiveTheirTint()
    {
        QFETCH(QImage, cover);
        const QColor tint = ArtworkTint::compute(cover);
        const ArtworkTintHsv hsv = hsvOf(tint);
        QCOMPARE(tint.alphaF(), 1.0f);
        QFETCH(double, hue);
        QFETCH(double, saturation);
        QFETCH(double, brightness);
        QVERIFY2(std::abs(hsv.hue - hue) < 0.01, qPrintable(QString::number(hsv.hue)));
        QVERIFY2(std::abs(hsv.saturation - saturation) < 0.01, qPrintable(QString::number(hsv.saturation)));
        QVERIFY2(std::abs(hsv.brightness - brightness) < 0.01, qPrintable(QString::number(hsv.brightness)));
    }

    void anImageWithoutPixelsIsWhite()
    {
        QCOMPARE(ArtworkTint::compute(QImage()), QColor(Qt::white));
    }

    // Covers on disk are read at 24 × 24 whatever their size; one that can't be read tints like
    // the placeholder it is drawn as, and a missing bundle image is white.
    void coversAreReadSmall()
    {
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("big.jpg"));
        QVERIFY(filled({4000, 3000}, QColor(255, 0, 0)).save(big));
        const QImage read = ArtworkTint::decodeSmall(big);
        QCOMPARE(read.size(), QSize(24, 24));
        QCOMPARE(hsvOf(ArtworkTint::compute(read)).saturation, 0.85f);

        QFile whole(big);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString truncated = dir.filePath(QStringLiteral("truncated.jpg"));
        QFile cut(truncated);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Forty bytes keep the start of the JPEG, so it is still taken for one, but hold no
        // picture data. Closing the file writes them out before it is read.
        cut.write(bytes.left(40));
        cut.close();
        const QColor placeholder = ArtworkTint::compute(ArtworkTint::decodeSmall(QStringLiteral("album-placeholder")));
        // The placeholder's tint must differ from white, or the comparisons below could not tell
        // the two fallbacks apart.
        QVERIFY(placeholder != QColor(Qt::white));
        // The decoder says what it found in the cut file.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Corrupt JPEG data")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^JPEG datastream contains no image")));
        QCOMPARE(ArtworkTint::compute(ArtworkTint::decodeSmall(truncated)), placeholder);
        QCOMPARE(ArtworkTint::compute(ArtworkTint::decodeSmall(dir.filePath(QStringLiteral("gone.png")))), placeholder);
        QCOMPARE(ArtworkTint::compute(ArtworkTint::decodeSmall(QStringLiteral("no-such-image"))), QColor(Qt::white));
    }

    // A key is worked out once, off the main thread; forgetting it works it out again.
    void eachArtworkIsWorkedOutOnceUntilForgotten()
    {
        ArtworkTintDecoderProbe probe;
        ArtworkTint tints(probe.decoder());
        // Neither call waits for the decoder, and the second must join the read under way instead
        // of starting another, as the count of 1 confirms.
        QCOMPARE(tints.tint(QStringLiteral("red")), QColor(Qt::white));
        QCOMPARE(tints.tint(QStringLiteral("red")), QColor(Qt::white));
        QTRY_VERIFY(tints.has(QStringLiteral("red")));
        QCOMPARE(hsvOf(tints.tint(QStringLiteral("red"))).hue, 0.0f);
        QCOMPARE(probe.reads.load(), 1);

        tints.forget(QStringLiteral("red"));
        QVERIFY(!tints.has(QStringLiteral("red")));
        tints.tint(QStringLiteral("red"));
        QTRY_VERIFY(tints.has(QStringLiteral("red")));
        QCOMPARE(probe.reads.load(), 2);
    }

    // The cover changed while its old read was under way: the old result is not kept.
    void aReadInFlightWhenForgottenIsDropped()
    {
        ArtworkTintDecoderProbe probe;
        probe.held = true;
        ArtworkTint tints(probe.decoder());
        tints.tint(QStringLiteral("blue"));
        // Waits until the read has really begun. Forgetting the key earlier would test a queued
        // read rather than one in progress.
        QTRY_COMPARE(probe.reads.load(), 1);
        tints.forget(QStringLiteral("blue"));
        probe.held = false;
        // One reader works in order, so once a later key's tint is in, the old read has landed.
        tints.tint(QStringLiteral("red"));
        QTRY_VERIFY(tints.has(QStringLiteral("red")));
        QVERIFY(!tints.has(QStringLiteral("blue")));
    }
};

ORVO_TEST_MAIN(ArtworkTintTest)
#include "tst_artworktint.moc"
