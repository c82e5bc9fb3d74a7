/*
 * Turns a symbol name into a picture by looking up its drawing, choosing one of the drawing's SVG
 * forms and painting it in the requested colour. render() asks its cache first, then takes the
 * filled or the outline path; both settle on a subpixel shift, paint in black and recolour through
 * the alpha. The outline path also works out a stroke, thickens the heaviest form that does not
 * exceed it and adds a slash where the table asks for one. The name table is built once and only
 * read afterwards, while a mutex guards the cache.
 */
#include "Core/Assets/SymbolTable.h"

#include "Core/Assets/ResourceBundle.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>

namespace SymbolTable {

namespace {

constexpr double kGrid = 256;
// Centred in the grid, this leaves (256 - 208) / 2 = 24 units free on each side, so a symbol's own
// square runs from 24 to 232.
constexpr double kLiveArea = 208;

// The name points at a string literal, so copies held in the table stay valid for the whole run.
struct Drawing {
    // The drawing's name in the icon set; scripts/update-symbols.sh reads these rows.
    const char *name;
    // The set has no slashed form of this drawing: a slash is drawn across it.
    bool slashed = false;
};
constexpr bool Slashed = true;

struct Row {
    const char *symbol;
    Drawing drawing;
};

// A symbol listed twice keeps the drawing of its last row, because insert() replaces the earlier
// value.
QHash<QString, Drawing> keyedBySymbol(std::initializer_list<Row> rows)
{
    QHash<QString, Drawing> hash;
    for (const Row &row : rows)
        hash.insert(QLatin1String(row.symbol), row.drawing);
    return hash;
}

const QHash<QString, Drawing> &table()
{
    // Built on the first call, which the language makes safe between threads, and constant from
    // then on, so lookups take no lock. Several symbols may share a drawing: "heart" and
    // "heart.fill" both name "heart", and the name's "fill" part later decides the folder.
    static const QHash<QString, Drawing> entries = keyedBySymbol({
        {"xmark", {"x"}},
        {"xmark.circle.fill", {"x-circle"}},
        {"minus", {"minus"}},
        {"plus", {"plus"}},
        {"plus.circle.fill", {"plus-circle"}},
        {"minus.circle.fill", {"minus-circle"}},
        {"checkmark", {"check"}},
        {"checkmark.circle.fill", {"check-circle"}},
        {"checkmark.seal.fill", {"seal-check"}},
        {"chevron.left", {"caret-left"}},
        {"chevron.right", {"caret-right"}},
        {"chevron.up", {"caret-up"}},
        {"chevron.down", {"caret-down"}},
        {"chevron.up.chevron.down", {"caret-up-down"}},
        {"magnifyingglass", {"magnifying-glass"}},
        {"magnifyingglass.circle.fill", {"magnifying-glass"}},
        {"ellipsis", {"dots-three"}},
        {"trash", {"trash"}},
        {"trash.slash", {"trash", Slashed}},
        {"folder", {"folder"}},
        {"folder.fill", {"folder"}},
        {"doc", {"file"}},
        {"doc.text.fill", {"file-text"}},
        {"doc.on.clipboard", {"clipboard"}},
        {"list.clipboard", {"clipboard-text"}},
        {"arrow.down.circle", {"arrow-circle-down"}},
        {"arrow.down.circle.fill", {"arrow-circle-down"}},
        {"arrow.up.right", {"arrow-up-right"}},
        {"arrow.clockwise", {"arrow-clockwise"}},
        {"arrow.clockwise.circle.fill", {"arrow-clockwise"}},
        {"arrow.triangle.2.circlepath", {"arrows-clockwise"}},
        {"arrow.up.left.and.arrow.down.right", {"arrows-out-simple"}},
        {"music.note", {"music-note"}},
        {"music.note.list", {"playlist"}},
        {"music.mic", {"microphone-stage"}},
        {"photo", {"image"}},
        {"photo.fill", {"image"}},
        {"photo.badge.plus", {"images"}},
        {"film", {"film-strip"}},
        {"menubar.dock.rectangle", {"desktop"}},
        {"dock.rectangle", {"square-half-bottom"}},
        {"macwindow", {"app-window"}},
        {"square.grid.2x2", {"squares-four"}},
        {"square.on.square", {"copy"}},
        {"square.stack", {"stack"}},
        {"plus.rectangle.on.rectangle", {"browsers"}},
        {"rectangle.split.2x1", {"square-split-horizontal"}},
        {"square.and.arrow.up", {"export"}},
        {"internaldrive", {"hard-drive"}},
        {"internaldrive.fill", {"hard-drive"}},
        {"externaldrive.fill", {"hard-drives"}},
        {"laptopcomputer", {"laptop"}},
        {"tag", {"tag"}},
        {"battery.0percent", {"battery-empty"}},
        {"battery.25percent", {"battery-low"}},
        {"battery.50percent", {"battery-medium"}},
        {"battery.75percent", {"battery-high"}},
        {"battery.100percent", {"battery-full"}},
        {"battery.100percent.bolt", {"battery-charging"}},
        {"powerplug.fill", {"plug"}},
        {"power", {"power"}},
        {"wifi", {"wifi-high"}},
        {"wifi.slash", {"wifi-slash"}},
        {"wifi.exclamationmark", {"wifi-x"}},
        {"network", {"network"}},
        {"network.slash", {"network-slash"}},
        {"cellularbars", {"cell-signal-full"}},
        {"globe", {"globe"}},
        {"translate", {"translate"}},
        {"house", {"house"}},
        {"safari", {"compass"}},
        {"safari.fill", {"compass"}},
        {"lock.fill", {"lock"}},
        {"lock.trianglebadge.exclamationmark", {"lock"}},
        {"exclamationmark.triangle", {"warning"}},
        {"exclamationmark.triangle.fill", {"warning"}},
        {"exclamationmark.circle", {"warning-circle"}},
        {"info.circle", {"info"}},
        {"info.circle.fill", {"info"}},
        {"heart", {"heart"}},
        {"heart.fill", {"heart"}},
        {"star", {"star"}},
        {"star.fill", {"star"}},
        {"star.slash", {"star", Slashed}},
        {"sparkles", {"sparkle"}},
        {"list.bullet", {"list-bullets"}},
        {"switch.2", {"sliders-horizontal"}},
        {"gearshape", {"gear-six"}},
        {"gearshape.fill", {"gear-six"}},
        {"gearshape.2", {"gear"}},
        {"gear.badge", {"gear-fine"}},
        {"hammer", {"hammer"}},
        {"clock", {"clock"}},
        {"clock.fill", {"clock"}},
        {"clock.arrow.circlepath", {"clock-counter-clockwise"}},
        {"calendar", {"calendar-blank"}},
        {"bookmark", {"bookmark-simple"}},
        {"envelope", {"envelope-simple"}},
        {"quote.bubble", {"chat-centered-text"}},
        {"quote.bubble.fill", {"chat-centered-text"}},
        {"play.fill", {"play"}},
        {"pause.fill", {"pause"}},
        {"forward.fill", {"fast-forward"}},
        {"backward.fill", {"rewind"}},
        {"shuffle", {"shuffle"}},
        {"repeat", {"repeat"}},
        {"repeat.1", {"repeat-once"}},
        {"speaker.fill", {"speaker-simple-none"}},
        {"speaker.slash.fill", {"speaker-simple-slash"}},
        {"speaker.wave.2", {"speaker-simple-high"}},
        {"speaker.wave.2.fill", {"speaker-simple-high"}},
        {"speaker.wave.3.fill", {"speaker-high"}},
        {"sun.max", {"sun"}},
        {"sun.max.fill", {"sun"}},
        {"sun.horizon.fill", {"sun-horizon"}},
        {"moon.stars.fill", {"moon-stars"}},
        {"circle.lefthalf.filled", {"circle-half"}},
        {"cloud", {"cloud"}},
        {"cloud.fill", {"cloud"}},
        {"icloud.fill", {"cloud"}},
        {"cloud.sun.fill", {"cloud-sun"}},
        {"cloud.moon.fill", {"cloud-moon"}},
        {"cloud.rain.fill", {"cloud-rain"}},
        {"cloud.drizzle.fill", {"cloud-rain"}},
        {"cloud.snow.fill", {"cloud-snow"}},
        {"cloud.fog.fill", {"cloud-fog"}},
        {"cloud.bolt.rain.fill", {"cloud-lightning"}},
        {"bell.badge", {"bell-ringing"}},
        {"bell.badge.fill", {"bell-ringing"}},
        {"hand.raised", {"hand-palm"}},
        {"hand.raised.fill", {"hand-palm"}},
        {"location.fill", {"navigation-arrow"}},
        {"location.slash", {"gps-slash"}},
        {"accessibility", {"person-arms-spread"}},
        {"person.crop.circle.fill", {"user-circle"}},
        {"person.2.fill", {"users"}},
        {"person.2.crop.square.stack", {"users-three"}},
        {"person.2.crop.square.stack.fill", {"users-three"}},
        {"gamecontroller", {"game-controller"}},
        {"gamecontroller.fill", {"game-controller"}},
        {"equal.square.fill", {"calculator"}},
        {"highlighter", {"highlighter"}},
        {"bold", {"text-b"}},
        {"italic", {"text-italic"}},
        {"underline", {"text-underline"}},
        {"strikethrough", {"text-strikethrough"}},
        {"text.alignleft", {"text-align-left"}},
        {"text.aligncenter", {"text-align-center"}},
        {"text.alignright", {"text-align-right"}},
        {"text.justify", {"text-align-justify"}},
    });
    return entries;
}

bool isFilled(const QString &name)
{
    // Compares whole dot-separated parts, so "heart.fill" counts as filled but
    // "circle.lefthalf.filled" does not and is drawn as an outline.
    return name.split(QLatin1Char('.')).contains(QLatin1String("fill"));
}

// The outline forms of the set and the stroke each is drawn with, in grid units.
struct OutlineForm {
    const char *folder;
    double stroke;
};
// Must stay in ascending order of stroke: drawOutline() starts from the first form and keeps the
// last one that is not heavier than the stroke it needs.
constexpr std::array<OutlineForm, 4> kOutlineForms{{{"thin", 8}, {"light", 12}, {"regular", 16}, {"bold", 24}}};

// The stroke a weight asks for, in grid units: QFont's weights from 100 to 900 in steps of 100.
double strokeFor(int weight)
{
    // Entry i belongs to weight 100 × (i + 1), so 400 gives 16, the stroke of the "regular" form.
    // Strokes beyond the bold form's 24 are reached by thickening it.
    static constexpr std::array<double, 9> strokes{8, 10, 12, 16, 18, 20, 24, 28, 32};
    // Weights outside 100 to 900 are held to the nearest end, which keeps both indexes below
    // inside the array.
    const double step = std::clamp((weight - 100) / 100.0, 0.0, 8.0);
    const int below = int(std::floor(step));
    // At weight 900 the step is 8 and there is no entry after it, so both neighbours are the last
    // one.
    const int above = std::min(below + 1, 8);
    // Interpolates between the neighbours: weight 450 gives step 3.5, between 16 and 18, and so a
    // stroke of 17.
    return strokes[below] + (strokes[above] - strokes[below]) * (step - below);
}

QString drawingFile(const char *form, const char *drawing)
{
    const QString file = ResourceBundle::file(QStringLiteral("Symbols/%1/%2.svg")
                                                  .arg(QLatin1String(form), QLatin1String(drawing)));
    // An empty path stands for a missing file. drawOutline() tests for it, while drawFilled()
    // passes it on to readFile(), whose empty result makes the renderer invalid; both end in a
    // null image.
    return QFileInfo(file).isFile() ? file : QString();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The SVG of a drawing; `extra` grid units of stroke around every edge make it heavier than its form.
QByteArray drawingSvg(const QString &path, double extra)
{
    QByteArray svg = readFile(path);
    if (extra > 0) {
        // Attributes on the root element are inherited by the shapes inside. An SVG stroke is
        // centred on the edge, so half its width falls outside on either side of a filled line: 8
        // extra units turn a line of 24 into one of 32.
        svg.replace("<svg ", QStringLiteral("<svg stroke=\"#000\" stroke-width=\"%1\" stroke-linejoin=\"round\" ")
                                 .arg(extra, 0, 'f', 2)
                                 .toUtf8());
    }
    return svg;
}

// The drawing on the whole grid, side × side pixels, black, moved by `shift` pixels.
QImage drawLayer(QSvgRenderer &renderer, int side, QPointF shift)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and blur() and recolour() both rely on the alpha being
    // zero wherever nothing was drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The renderer stretches the drawing's view box over this rectangle. A shift moves the
    // rectangle but not the image, so whatever passes the edge is cut off.
    renderer.render(&painter, QRectF(shift, QSizeF(side, side)));
    return image;
}

// How much of the picture is only part covered: the grey a small symbol looks blurred by.
qint64 blur(const QImage &image)
{
    // A pixel of alpha a adds a × (255 - a): nothing when empty or fully covered, and at most 127
    // × 128 = 16256 when half covered. The sum is 64 bits wide so that large pictures do not
    // overflow it.
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(line[x]) * (255 - qAlpha(line[x]));
    }
    return sum;
}

// The set's lines fall on whole pixels only at some sizes. Of the quarter-pixel shifts within half
// a pixel either way, the one that leaves the least part-covered pixels draws the sharpest. Marks
// smaller than 9 pixels sit in dots and boxes of their own, where half a pixel off centre shows
// more than a soft edge: they keep their place.
QPointF sharpestShift(QSvgRenderer &renderer, int side)
{
    // gridPixels(9) is 11, so symbols of up to 8 pixels, whose side is at most 10, return here
    // without a shift.
    if (side < gridPixels(9))
        return QPointF();
    // There is no -0.5, as it differs from 0.5 by a whole pixel and would give the same edges.
    // Zero comes first so that the unshifted drawing is tried before the others.
    static constexpr std::array<double, 4> steps{0, 0.25, -0.25, 0.5};
    QPointF best;
    qint64 least = -1;
    for (double dy : steps) {
        for (double dx : steps) {
            const qint64 grey = blur(drawLayer(renderer, side, QPointF(dx, dy)));
            // Only a strictly smaller sum wins, so a tie keeps the earlier shift and a drawing
            // that gains nothing stays in place. Each of the 16 pairs costs a full drawing, which
            // happens only when render() finds nothing in its cache.
            if (least < 0 || grey < least) {
                least = grey;
                best = QPointF(dx, dy);
            }
        }
    }
    return best;
}

// A slash from the top leading corner to the bottom trailing one, in a gap of its own.
void drawSlash(QImage &image, double stroke, QPointF shift)
{
    const double scale = image.width() / kGrid;
    // Takes the same shift as the drawing, so that the two stay aligned. With a stroke of 32 units
    // the round cap at 40 reaches back to 24, the edge of the symbol's square.
    const QLineF slash(QPointF(40, 40) * scale + shift, QPointF(216, 216) * scale + shift);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clearing comes first and erases a band 2.2 strokes wide; the slash then fills its middle,
    // leaving a gap of 0.6 stroke on either side. At a side of 20 and a stroke of 16 the band is
    // 2.75 pixels and the slash 1.25.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, stroke * 2.2 * scale, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(slash);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(Qt::black, stroke * scale, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(slash);
}

void recolour(QImage &image, const QColor &colour)
{
    QPainter painter(&image);
    // SourceIn replaces the colour and multiplies the alphas, so soft edges survive and a
    // translucent colour stays translucent. What was transparent remains so, although the whole
    // rectangle is filled.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
}

QImage drawFilled(const Drawing &drawing, int side, const QColor &colour, const QColor &second)
{
    // This path ignores both the weight and the slashed mark; the rows that set the mark have no
    // "fill" part in their names.
    QSvgRenderer body(readFile(drawingFile("fill", drawing.name)));
    if (!body.isValid())
        return QImage();
    const QPointF shift = sharpestShift(body, side);
    QImage image = drawLayer(body, side, shift);
    if (!second.isValid()) {
        recolour(image, colour);
        return image;
    }
    // With two colours the body takes the second one, and the first is kept for the layer beneath
    // it.
    recolour(image, second);
    // Under the body, its tinted shape in the first colour shows through the body's cut-outs.
    QSvgRenderer tinted(readFile(drawingFile("duotone", drawing.name)));
    if (!tinted.isValid())
        return QImage();
    // Reuses the body's shift instead of searching again, since a shift of its own could move the
    // marks out of line with the cut-outs.
    QImage marks = drawLayer(tinted, side, shift);
    recolour(marks, colour);
    QPainter painter(&marks);
    painter.drawImage(0, 0, image);
    // Painting has to end before the image it works on is handed to the caller.
    painter.end();
    return marks;
}

QImage drawOutline(const Drawing &drawing, int pixels, int side, const QColor &colour, int weight)
{
    // Below about 13 points at single density strokes would fall under a pixel and turn faint; they
    // keep one pixel at the regular weight, somewhat more at heavier ones and their share of it at
    // lighter ones, as type does at small sizes.
    const double wanted = strokeFor(weight);
    // Measured against the symbol's size, not the grid's side: at 10 pixels one pixel is 20.8
    // units, at 16 pixels it is 13.
    const double unitsPerPixel = kLiveArea / pixels;
    // The least stroke in pixels: 1 at weight 400, about 1.22 at 700 (the root of 24 / 16) and 0.5
    // at 100.
    const double leastPixels = wanted >= 16 ? std::sqrt(wanted / 16) : wanted / 16;
    // A regular symbol of 10 pixels wants 16 units but needs 20.8 for a full pixel, so it takes
    // 20.8. At 16 pixels the least is 13 and the wanted 16 stands.
    const double stroke = std::max(wanted, leastPixels * unitsPerPixel);
    // The thinnest form always fits, because strokeFor() never returns less than 8; the extra
    // stroke passed to drawingSvg() is therefore never negative. A stroke of 20.8 picks "regular"
    // and adds 4.8.
    const OutlineForm *form = &kOutlineForms.front();
    for (const OutlineForm &candidate : kOutlineForms) {
        if (candidate.stroke <= stroke)
            form = &candidate;
    }
    const QString path = drawingFile(form->folder, drawing.name);
    if (path.isEmpty())
        return QImage();
    QSvgRenderer renderer(drawingSvg(path, stroke - form->stroke));
    if (!renderer.isValid())
        return QImage();
    const QPointF shift = sharpestShift(renderer, side);
    QImage image = drawLayer(renderer, side, shift);
    // The slash is drawn before recolouring so that it takes the same colour and alpha as the
    // drawing.
    if (drawing.slashed)
        drawSlash(image, stroke, shift);
    recolour(image, colour);
    return image;
}

// Guards the cache in render(), and is not held while a symbol is being drawn.
QMutex g_lock;

} // namespace

// The grid reaches past the size by as many pixels on each side, so that a picture centred on a
// symbol's square starts on a whole pixel where the square does.
int gridPixels(int pixels)
{
    // For 16 pixels the margin is 16 × 48 / 208 / 2, about 1.85, which rounds to 2 and gives a
    // side of 20. Rounding one margin and doubling it keeps the difference between side and size
    // even.
    const double margin = pixels * (kGrid - kLiveArea) / kLiveArea / 2;
    return pixels + 2 * int(std::lround(margin));
}

QStringList names()
{
    // The hash has no defined order, so sorting gives callers the same list each time.
    QStringList all = table().keys();
    all.sort();
    return all;
}

QString filePath(const QString &name)
{
    const auto found = table().constFind(name);
    if (found == table().constEnd())
        return QString();
    // The path leads to the bare drawing: for "trash.slash" it is the plain "trash" file, as the
    // slash is only added by render().
    return drawingFile(isFilled(name) ? "fill" : "regular", found->name);
}

QImage render(const QString &name, int pixels, const QColor &colour, int weight, const QColor &second)
{
    const auto found = table().constFind(name);
    if (pixels <= 0 || found == table().constEnd())
        return QImage();
    const bool filled = isFilled(name);
    // Leaves out what the chosen path ignores, so that equal pictures share an entry: "heart.fill"
    // at weights 400 and 700 has one key, with 0 for the weight. The colours include their alpha,
    // which changes the result.
    const QString key = QStringLiteral("%1@%2#%3/%4/%5")
                            .arg(name)
                            .arg(pixels)
                            .arg(colour.name(QColor::HexArgb))
                            .arg(filled ? 0 : weight)
                            .arg(filled && second.isValid() ? second.name(QColor::HexArgb) : QString());
    static QHash<QString, QImage> rendered;
    {
        // Held only for the lookup, so a slow drawing does not block other threads. Two threads
        // may draw the same key at once; the later insert then replaces an equal picture.
        QMutexLocker lock(&g_lock);
        const auto cached = rendered.constFind(key);
        if (cached != rendered.constEnd())
            return *cached;
    }
    const int side = gridPixels(pixels);
    const QImage image = filled ? drawFilled(*found, side, colour, second)
                                : drawOutline(*found, pixels, side, colour, weight);
    // A failure is not cached, so the next call looks for the files again.
    if (image.isNull())
        return image;
    QMutexLocker lock(&g_lock);
    rendered.insert(key, image);
    return image;
}

} // namespace SymbolTable
