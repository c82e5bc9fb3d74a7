#include "Kit/Surfaces/ShadowPatch.h"

#include "TestMain.h"

#include <QImage>

#include <cstdlib>

Q_DECLARE_METATYPE(ShadowPatch::Shadow)

namespace {

// The patch stretched over a shape of `shapeSize` the way a BorderImage does at whole pixels:
// corners as they are, the middle row and column repeated.
QImage shadowPatchStretched(const ShadowPatch::Shadow &shadow, QSize shapeSize)
{
    const QImage patch = ShadowPatch::patch(shadow);
    const int border = ShadowPatch::border(shadow);
    const int reach = ShadowPatch::inset(shadow);
    const QSize size = shapeSize + QSize(2 * reach, 2 * reach);
    const auto from = [&](int at, int length, int patchLength) {
        if (at < border)
            return at;
        if (at >= length - border)
            return patchLength - (length - at);
        return border;
    };
    QImage stretched(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            stretched.setPixel(x, y, patch.pixel(from(x, size.width(), patch.width()), from(y, size.height(), patch.height())));
    }
    return stretched;
}

// The outside parts over a shape of `shapeSize`, each target pixel taking the patch texel its
// centre maps to; a pixel no part covers stays clear.
QImage shadowPatchFromParts(const ShadowPatch::Shadow &shadow, QSize shapeSize)
{
    const QImage patch = ShadowPatch::patch(shadow);
    const int reach = ShadowPatch::inset(shadow);
    QImage drawn(shapeSize + QSize(2 * reach, 2 * reach), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    for (const ShadowPatch::Part &part : ShadowPatch::outsideParts(shadow, QSizeF(shapeSize))) {
        const QRect pixels = part.target.translated(reach, reach).toAlignedRect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QPointF centre(x + 0.5 - reach, y + 0.5 - reach);
                const qreal sx = part.source.x() + (centre.x() - part.target.x()) / part.target.width() * part.source.width();
                const qreal sy = part.source.y() + (centre.y() - part.target.y()) / part.target.height() * part.source.height();
                drawn.setPixel(x, y, patch.pixel(int(sx), int(sy)));
            }
        }
    }
    return drawn;
}

} // namespace

class ShadowPatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stretched over any shape at least its smallest, the patch draws the pixels of the shadow
    // computed over the whole shape, and so do its outside parts alone.
    void patchDrawsTheWholeShadow_data()
    {
        QTest::addColumn<ShadowPatch::Shadow>("shadow");
        QTest::addColumn<QSize>("shape");
        const ShadowPatch::Shadow cover{7, 0.18, 8, 4};
        QTest::newRow("album cover") << cover << QSize(196, 196);
        QTest::newRow("wide card") << ShadowPatch::Shadow{8, 0.18, 8, 4} << QSize(300, 128);
        QTest::newRow("square corners") << ShadowPatch::Shadow{0, 0.3, 6, 0} << QSize(90, 140);
        QTest::newRow("shadow cast upwards") << ShadowPatch::Shadow{12, 0.25, 10, -6} << QSize(160, 120);
        QTest::newRow("large corner") << ShadowPatch::Shadow{40, 0.2, 4, 2} << QSize(120, 100);
        QTest::newRow("smallest shape") << cover << QSize(ShadowPatch::smallestShape(cover), ShadowPatch::smallestShape(cover));
    }

    void patchDrawsTheWholeShadow()
    {
        QFETCH(ShadowPatch::Shadow, shadow);
        QFETCH(QSize, shape);
        QVERIFY(shape.width() >= ShadowPatch::smallestShape(shadow) && shape.height() >= ShadowPatch::smallestShape(shadow));
        const QImage whole = ShadowPatch::render(shadow, QSizeF(shape));
        for (const QImage &drawn : {shadowPatchStretched(shadow, shape), shadowPatchFromParts(shadow, shape)}) {
            QCOMPARE(drawn.size(), whole.size());
            int largest = 0;
            for (int y = 0; y < whole.height(); ++y) {
                for (int x = 0; x < whole.width(); ++x)
                    largest = std::max(largest, std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(drawn.pixel(x, y))));
            }
            // Whole pixels map exactly; only rounding may differ.
            QVERIFY2(largest <= 1, qPrintable(QString::number(largest)));
        }
    }

    // Dark only outside the shape, strongest just below it, and gone before the edge of the
    // image.
    void shadowLiesOutsideTheShape()
    {
        const ShadowPatch::Shadow shadow{7, 0.18, 8, 4};
        const int reach = ShadowPatch::inset(shadow);
        const QImage image = ShadowPatch::render(shadow, QSizeF(100, 100));
        const int middle = reach + 50;
        QCOMPARE(qAlpha(image.pixel(middle, middle)), 0);
        const int below = qAlpha(image.pixel(middle, reach + 101));
        const int above = qAlpha(image.pixel(middle, reach - 2));
        QVERIFY2(below > above && below > 0.18 * 255 * 0.5, qPrintable(QStringLiteral("%1 %2").arg(below).arg(above)));
        QVERIFY(qAlpha(image.pixel(0, middle)) <= 1);
        QVERIFY(qAlpha(image.pixel(middle, image.height() - 1)) <= 1);
        QCOMPARE(qAlpha(ShadowPatch::render({7, 0, 8, 4}, QSizeF(100, 100)).pixel(middle, reach + 101)), 0);
    }
};

ORVO_TEST_MAIN(ShadowPatchTest)
#include "tst_shadowpatch.moc"
