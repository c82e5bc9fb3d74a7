/*
 * Checks the symbol drawings by measuring the images SymbolTable renders, not by comparing them
 * with stored pictures. The helpers reduce an image to the rectangle it covers and the amount of
 * ink in it, and the tests compare those figures across names, weights, sizes and colours. The
 * last test shows a Symbol item in a real window and looks for the same rendering in a grab of it,
 * so it needs a platform where a window can be exposed.
 */
#include "Core/Assets/SymbolTable.h"

#include "App/QmlModule.h"
#include "TestMain.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <memory>

namespace {

// The rectangle of pixels at least half covered.
QRect inkBounds(const QImage &image)
{
    // A null rectangle adds nothing to a union, so the first pixel found sets the bounds. An image
    // without such a pixel returns it unchanged, with a width of 0.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Adds up coverage in whole pixels: an alpha of 51 counts as 0.2. Soft edges count by their share,
// so strokes that differ by less than a pixel can still be told apart.
double ink(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y)) / 255.0;
    }
    return sum;
}

QImage draw(const char *name, int pixels, int weight = QFont::Normal, const QColor &colour = Qt::black,
            const QColor &second = QColor())
{
    // The format keeps colour and alpha separate, so a pixel's colour can be read without its
    // coverage mixed in.
    return SymbolTable::render(QString::fromLatin1(name), pixels, colour, weight, second)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class SymbolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNameHasADrawingInEveryWeight()
    {
        const QStringList names = SymbolTable::names();
        // Also guards the loop, which would pass without checking anything if the list were empty.
        QVERIFY(names.contains("folder.fill"));
        for (const QString &name : names) {
            const QString path = SymbolTable::filePath(name);
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(name));
            QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(name));
            // Nine weights, from 100 to 900.
            for (int weight = QFont::Thin; weight <= QFont::Black; weight += 100)
                QVERIFY2(!SymbolTable::render(name, 26, Qt::black, weight).isNull(), qPrintable(name));
        }
    }

    void unknownNamesDrawNothing()
    {
        QVERIFY(SymbolTable::filePath("no.such.symbol").isEmpty());
        QVERIFY(SymbolTable::filePath("").isEmpty());
        QVERIFY(SymbolTable::render("no.such.symbol", 32, Qt::red).isNull());
    }

    void renderingRecoloursTheShape()
    {
        // Three different channel values, so that swapped channels would show.
        const QColor tint(10, 200, 30);
        for (const char *name : {"trash", "folder.fill"}) {
            const QImage image = draw(name, 48, QFont::Normal, tint);
            QCOMPARE(image.size(), QSize(SymbolTable::gridPixels(48), SymbolTable::gridPixels(48)));
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Only full pixels are compared, as the colour of a soft edge may be rounded.
                    if (c.alpha() == 255) {
                        ++opaque;
                        QCOMPARE(c.rgb(), tint.rgb());
                    }
                }
            // The two limits rule out an almost empty image and a filled square, both of which
            // would pass the colour check.
            QVERIFY2(opaque > 100, name);
            QVERIFY2(opaque < image.width() * image.height() / 2, name);
        }
    }

    // Each heavier weight lays down more ink, at single and at double density.
    void weightsAreHonoured_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        for (const char *name : {"chevron.left", "xmark", "checkmark", "heart", "star.slash"}) {
            QTest::addRow("%s at 13", name) << name << 13;
            QTest::addRow("%s at 26", name) << name << 26;
        }
    }

    void weightsAreHonoured()
    {
        QFETCH(QString, name);
        QFETCH(int, pixels);
        // Starting from zero makes the lightest weight prove that it draws something. The
        // comparison is strict, so two weights with the same drawing fail.
        double lighter = 0;
        for (int weight : {QFont::Light, QFont::Normal, QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black}) {
            const double heavier = ink(SymbolTable::render(name, pixels, Qt::black, weight));
            QVERIFY2(heavier > lighter, qPrintable(QStringLiteral("weight %1").arg(weight)));
            lighter = heavier;
        }
    }

    // The small marks of the kit stay readable at single density: as wide as most of their size and
    // with ink enough for a stroke of about a pixel or more (the theme's icons had half of it).
    void smallMarksAreReadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("weight");
        // The cast is needed because the column holds an int, not the font enum.
        QTest::newRow("panel close mark") << "xmark" << 10 << int(QFont::Bold);
        QTest::newRow("checkbox mark") << "checkmark" << 8 << int(QFont::ExtraBold);
        QTest::newRow("menu check") << "checkmark" << 9 << int(QFont::Bold);
        QTest::newRow("tag mark") << "xmark" << 6 << int(QFont::ExtraBold);
    }

    void smallMarksAreReadable()
    {
        QFETCH(QString, name);
        QFETCH(int, pixels);
        QFETCH(int, weight);
        const QImage image = SymbolTable::render(name, pixels, Qt::black, weight).convertToFormat(QImage::Format_ARGB32);
        // For the 10 pixel close mark this asks for a width of at least 7 pixels and, below, for
        // ink worth at least 14.
        QVERIFY2(inkBounds(image).width() >= 0.7 * pixels, qPrintable(QString::number(inkBounds(image).width())));
        QVERIFY2(ink(image) >= 1.4 * pixels, qPrintable(QString::number(ink(image))));
    }

    void outlineAndFilledHeartsShareOneSize()
    {
        for (int pixels : {16, 32}) {
            const QRect outline = inkBounds(draw("heart", pixels, QFont::DemiBold));
            const QRect filled = inkBounds(draw("heart.fill", pixels, QFont::DemiBold));
            // One pixel of difference is allowed because the bounds fall on whole pixels. The
            // centres are compared only from side to side.
            QVERIFY2(qAbs(outline.width() - filled.width()) <= 1 && qAbs(outline.height() - filled.height()) <= 1,
                     qPrintable(QStringLiteral("%1x%2 against %3x%4").arg(outline.width()).arg(outline.height())
                                    .arg(filled.width()).arg(filled.height())));
            QVERIFY(qAbs(outline.center().x() - filled.center().x()) <= 1);
        }
    }

    // A filled symbol in two colours: the body in the second, the mark cut out of it in the first.
    void twoColourSymbolsPaintTheirMarkInTheFirstColour()
    {
        const QColor orange(255, 149, 0);
        const QImage badge = draw("exclamationmark.triangle.fill", 64, QFont::Normal, Qt::white, orange);
        const int middle = badge.width() / 2;
        int white = 0;
        int body = 0;
        for (int y = 0; y < badge.height(); ++y) {
            for (int x = 0; x < badge.width(); ++x) {
                const QColor c = badge.pixelColor(x, y);
                // Soft outer edges are skipped. Opaque pixels where the mark meets the body are a
                // blend of both colours, match neither branch and go uncounted.
                if (c.alpha() < 255)
                    continue;
                if (c == QColor(Qt::white)) {
                    ++white;
                    // The mark is the exclamation mark, down the middle.
                    QVERIFY2(qAbs(x - middle) <= badge.width() / 10, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                } else if (c == orange) {
                    ++body;
                }
            }
        }
        QVERIFY(white > 20);
        // The ratio catches the two colours being swapped as well as a mark that has grown too
        // large.
        QVERIFY(body > 10 * white);
    }

    // Drawings sit centred on their square, within a tenth of their size and the quarter-pixel shift
    // that keeps them sharp. The bare speaker keeps its place beside the waves its siblings draw.
    void symbolsSitCentredOnTheirSquare()
    {
        for (const QString &name : SymbolTable::names()) {
            if (name == QStringLiteral("speaker.fill"))
                continue;
            for (int pixels : {9, 13, 17, 26}) {
                const QImage image = draw(qPrintable(name), pixels);
                // QRectF keeps the half pixel that the centre of an integer QRect would round
                // away.
                const QPointF off = QRectF(inkBounds(image)).center() - QPointF(image.width(), image.height()) / 2;
                // At 9 pixels the drawing may be off by 1.4, at 26 pixels by 3.1.
                const double limit = pixels * 0.1 + 0.5;
                QVERIFY2(qAbs(off.x()) <= limit && qAbs(off.y()) <= limit,
                         qPrintable(QStringLiteral("%1 at %2: %3, %4").arg(name).arg(pixels).arg(off.x()).arg(off.y())));
            }
        }
    }

    // The picture lands on whole pixels and is never resampled, wherever the item lies.
    void symbolItemsDrawPixelForPixel()
    {
        // The engine is declared before the window, so the window is destroyed first.
        QQmlEngine engine;
        addOrvoImportPath(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import OrvoOS
            Window {
                visible: true
                width: 60; height: 40
                color: "white"
                Symbol { x: 10.3; y: 7.6; name: "xmark"; size: 9.5; weight: Font.Bold; color: "black" }
            }
        )", QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), OrvoTest::kWaitMs));
        const QImage shot = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        // The item asks for 9.5 and is compared with a drawing at 10, so the size has to end up on
        // a whole pixel.
        const QImage mark = draw("xmark", 10, QFont::Bold);
        // Starts above 255, the largest difference two pixels can have.
        int best = 256;
        // Tries whole offsets around the item's position of 10.3 and 7.6, as the exact pixel it
        // lands on is left open. Each offset is judged by its worst pixel; a resampled picture
        // would have a poor pixel at every offset.
        for (int dy = 4; dy <= 9; ++dy) {
            for (int dx = 7; dx <= 12; ++dx) {
                int worst = 0;
                for (int y = 0; y < mark.height(); ++y) {
                    for (int x = 0; x < mark.width(); ++x) {
                        // Black on white leaves a grey of 255 minus the alpha: an alpha of 200
                        // should show as 55.
                        const int expected = 255 - qAlpha(mark.pixel(x, y));
                        worst = std::max(worst, std::abs(qGray(shot.pixel(dx + x, dy + y)) - expected));
                    }
                }
                best = std::min(best, worst);
            }
        }
        QVERIFY2(best <= 2, qPrintable(QString::number(best)));
    }
};

ORVO_TEST_MAIN(SymbolTest)
#include "tst_symbol.moc"
