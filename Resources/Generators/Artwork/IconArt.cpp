/*
 * Draws application icons and a waste bin as vector shapes in one fixed drawing space, so the same
 * coordinates serve any requested size. drawAppIcon picks a drawing function by name; each of
 * those hands a background and a content callback to iconFrame, which paints the body, clips to
 * it, runs the callback and finishes with sheen and rim. Shadows are rendered into separate
 * images, blurred there and laid under the shape. Painting runs from back to front throughout, so
 * the order of calls decides what hides what. drawTrash shares the helpers but has no frame.
 */
#include "IconArt.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <functional>

namespace {

// Everything is drawn in a 512-unit drawing space and scaled to the requested size.
constexpr double kDesign = 512;
// Leaves 50 units free at the sides, 44 above and 56 below, where the shadow is shifted to.
const QRectF kBody(50, 44, 412, 412);

// A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto it.
QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Call once on a fresh painter: scale multiplies the current transform, so a second call would
// shrink or enlarge the drawing again.
void prepare(QPainter &p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size / kDesign, size / kDesign);
}

// A soft shadow of `shape` drawn below what follows.
void dropShadow(QPainter &p, int size, const QPainterPath &shape, const QPointF &offset, int blur, int alpha)
{
    // The shadow needs a layer of its own because the blur works on finished pixels and must not
    // touch what is already painted.
    QImage layer = canvas(size);
    {
        // The inner block ends this painter before the layer is read.
        QPainter lp(&layer);
        prepare(lp, size);
        lp.translate(offset);
        lp.fillPath(shape, QColor(0, 0, 0, alpha));
    }
    p.save();
    // The layer is already in device pixels; drawn under the design scale it would be resized a
    // second time.
    p.resetTransform();
    // Converts the blur from design units with whole-number division: 18 becomes 9 at size 256,
    // and 0 at sizes below 29.
    p.drawImage(0, 0, blurred(layer, blur * size / int(kDesign)));
    p.restore();
}

// Runs from a quarter of the way along the top edge to three quarters along the bottom, (153, 44)
// to (359, 456), so the blend is steeper than a corner-to-corner one.
QLinearGradient diagonal(const QColor &top, const QColor &bottom)
{
    QLinearGradient g(kBody.topLeft() + QPointF(kBody.width() * 0.25, 0), kBody.bottomRight() - QPointF(kBody.width() * 0.25, 0));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The squircle body: shadow, background, content, then a soft top sheen and a fine inner rim.
QImage iconFrame(int size, const QLinearGradient &background, const std::function<void(QPainter &)> &content)
{
    QImage image = canvas(size);
    QPainter p(&image);
    prepare(p, size);
    const QPainterPath body = squircle(kBody);
    // Painted before the body, which then covers the shadow's middle and leaves its soft edge
    // showing.
    dropShadow(p, size, body, QPointF(0, 9), 18, 110);
    p.fillPath(body, background);
    p.save();
    // The clip confines the light, the content and the sheen to the body. The restore further down
    // lifts it, and also discards any pen, brush or transform the callback left set.
    p.setClipPath(body);
    QRadialGradient light(QPointF(kBody.center().x(), kBody.top()), kBody.width() * 0.9);
    light.setColorAt(0, QColor(255, 255, 255, 46));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(kBody, light);
    // The callback works in design units and lies beneath the sheen, so the glyph takes on the
    // same gloss as the background.
    content(p);
    QLinearGradient sheen(kBody.topLeft(), kBody.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 40));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 26));
    p.fillRect(kBody, sheen);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 70), 2.0));
    // Inset by 1.5 with a pen 2 wide, the light rim covers 0.5 to 2.5 units inside the edge. The
    // dark line that follows is centred on the edge and reaches 0.5 inward, so the two meet
    // without overlapping.
    p.drawPath(squircle(kBody.adjusted(1.5, 1.5, -1.5, -1.5)));
    p.setPen(QPen(QColor(0, 0, 0, 40), 1.0));
    p.drawPath(body);
    return image;
}

// Paints a glyph with a soft shadow beneath it, drawn inside the body's clip.
void glyph(QPainter &p, const QPainterPath &shape, const QBrush &fill, int shadowAlpha = 70)
{
    // Takes the size from the painter's device, which must be the square icon image for the shadow
    // layer to match it.
    const int size = int(p.device()->width());
    QImage shadow = canvas(size);
    {
        QPainter sp(&shadow);
        prepare(sp, size);
        sp.translate(0, 8);
        // The shadow's strength comes from shadowAlpha, whatever the fill, so a transparent fill
        // paints a shadow alone.
        sp.fillPath(shape, QColor(0, 0, 0, shadowAlpha));
    }
    p.save();
    // Resetting the transform leaves the clip in place, so the shadow still ends at the body's
    // edge.
    p.resetTransform();
    p.drawImage(0, 0, blurred(shadow, 12 * size / int(kDesign)));
    p.restore();
    p.fillPath(shape, fill);
}

// The gradient varies along y alone, so its x of 0 doesn't matter. Beyond the two ends the end
// colours simply continue.
QLinearGradient vertical(double top, double bottom, const QColor &a, const QColor &b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QImage spotlight(int size)
{
    return iconFrame(size, diagonal(QColor("#7a6bff"), QColor("#2c1f7a")), [](QPainter &p) {
        const QPointF c(230, 226);
        QPainterPath ring;
        ring.addEllipse(c, 100, 100);
        QPainterPath hole;
        hole.addEllipse(c, 72, 72);
        QPainterPath handle;
        // Built with its top centre at the origin, so that the rotation below pivots there.
        handle.addRoundedRect(QRectF(-26, 0, 52, 130), 26, 26);
        // QTransform applies the last call first: the handle is turned about the origin and then
        // moved. Its lower end (0, 130) lands near (404, 400), down and to the right.
        handle = QTransform().translate(c.x() + 82, c.y() + 82).rotate(-45).map(handle);
        const QPainterPath shape = ring.subtracted(hole).united(handle);
        glyph(p, shape, vertical(120, 400, QColor("#ffffff"), QColor("#dcd6ff")));
        QRadialGradient lens(c - QPointF(24, 24), 90);
        lens.setColorAt(0, QColor(255, 255, 255, 90));
        lens.setColorAt(1, QColor(255, 255, 255, 16));
        // Reuses the path that was cut from the ring, so the glass fills exactly that opening.
        p.fillPath(hole, lens);
        p.setPen(QPen(QColor(255, 255, 255, 170), 9, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. This
        // one runs from 100 to 170 degrees, a highlight at the upper left.
        p.drawArc(QRectF(c.x() - 50, c.y() - 50, 100, 100), 100 * 16, 70 * 16);
    });
}

QImage files(int size)
{
    return iconFrame(size, diagonal(QColor("#35d0d6"), QColor("#1c5fd0")), [](QPainter &p) {
        QPainterPath back;
        back.addRoundedRect(QRectF(112, 150, 288, 218), 26, 26);
        QPainterPath tab;
        tab.addRoundedRect(QRectF(112, 128, 120, 60), 22, 22);
        // Joining tab and back first gives them one shadow; painted separately, the tab would cast
        // its own onto the folder.
        glyph(p, back.united(tab), vertical(128, 368, QColor("#bfe6ff"), QColor("#8cc8f4")));
        QPainterPath paper;
        paper.addRoundedRect(QRectF(138, 168, 236, 150), 12, 12);
        p.fillPath(paper, QColor(255, 255, 255, 235));
        QPainterPath front;
        front.addRoundedRect(QRectF(104, 206, 304, 188), 24, 24);
        // The front starts at y = 206 and the paper at 168, so a strip of 38 units of paper stays
        // visible above it.
        glyph(p, front, vertical(206, 394, QColor("#ffffff"), QColor("#d9ecff")), 60);
        p.setPen(QPen(QColor(28, 95, 208, 110), 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(200, 262), QPointF(312, 262));
    });
}

QPainterPath gearPath(const QPointF &c, double outer, double inner, int teeth, double toothWidth)
{
    QPainterPath gear;
    gear.addEllipse(c, inner, inner);
    for (int i = 0; i < teeth; ++i) {
        QPainterPath tooth;
        // A tooth reaches 12 units into the disc, which buries its rounded inner corners and
        // leaves no gap at the disc's curve. With outer 158 and inner 128 it spans radius 158 down
        // to 116.
        tooth.addRoundedRect(QRectF(-toothWidth / 2, -outer, toothWidth, outer - inner + 12), 8, 8);
        // Teeth are modelled pointing up at the origin, then turned by an equal share of the
        // circle and moved to c; 14 teeth stand about 25.7 degrees apart.
        gear = gear.united(QTransform().translate(c.x(), c.y()).rotate(360.0 * i / teeth).map(tooth));
    }
    return gear;
}

QImage settings(int size)
{
    return iconFrame(size, diagonal(QColor("#9aa3b0"), QColor("#3f4651")), [](QPainter &p) {
        const QPointF c(256, 250);
        QPainterPath gear = gearPath(c, 158, 128, 14, 40);
        QPainterPath hole;
        hole.addEllipse(c, 56, 56);
        QRadialGradient metal(c - QPointF(40, 60), 220);
        metal.setColorAt(0, QColor("#ffffff"));
        metal.setColorAt(0.6, QColor("#dfe3e8"));
        metal.setColorAt(1, QColor("#a9b1bc"));
        // Cutting the hole out, instead of painting over it, lets the icon's background show
        // through the middle.
        glyph(p, gear.subtracted(hole), metal, 90);
        QPainterPath groove;
        groove.addEllipse(c, 104, 104);
        QPainterPath grooveInner;
        grooveInner.addEllipse(c, 90, 90);
        p.fillPath(groove.subtracted(grooveInner), QColor(90, 100, 115, 90));
        QPainterPath spokes;
        // Three bars are enough for six spokes, as each one runs across the full diameter and they
        // are 60 degrees apart.
        for (int i = 0; i < 3; ++i) {
            QPainterPath spoke;
            spoke.addRoundedRect(QRectF(-12, -96, 24, 192), 12, 12);
            spokes = spokes.united(QTransform().translate(c.x(), c.y()).rotate(60.0 * i).map(spoke));
        }
        QPainterPath hub;
        hub.addEllipse(c, 34, 34);
        // The hole is subtracted before the hub is added. In the other order the hub, with radius
        // 34, would vanish into the hole of radius 56.
        p.fillPath(spokes.subtracted(hole).united(hub), QColor("#8a93a0"));
        QPainterPath axle;
        axle.addEllipse(c, 16, 16);
        p.fillPath(axle, QColor("#4a525e"));
    });
}

QImage music(int size)
{
    return iconFrame(size, diagonal(QColor("#ff8a5b"), QColor("#c2136b")), [](QPainter &p) {
        QPainterPath notes;
        auto head = [&](const QPointF &c) {
            QPainterPath e;
            e.addEllipse(QPointF(0, 0), 50, 36);
            // The ellipse is tilted about its own centre before being moved, so both heads lean
            // alike wherever they are placed.
            notes = notes.united(QTransform().translate(c.x(), c.y()).rotate(-22).map(e));
        };
        head(QPointF(182, 352));
        head(QPointF(342, 320));
        notes.addRect(QRectF(212, 146, 20, 208));
        // The right stem sits 160 units across and 32 up from the left one, the same offset as
        // between the two heads, so moving a note means changing both.
        notes.addRect(QRectF(372, 114, 20, 208));
        QPainterPath beam;
        beam.moveTo(212, 146);
        beam.lineTo(392, 106);
        beam.lineTo(392, 160);
        beam.lineTo(212, 200);
        beam.closeSubpath();
        notes = notes.united(beam).simplified();
        glyph(p, notes, vertical(100, 400, QColor("#ffffff"), QColor("#ffe3ec")), 80);
    });
}

QImage explorer(int size)
{
    return iconFrame(size, diagonal(QColor("#4fd8ff"), QColor("#1b58d6")), [](QPainter &p) {
        const QPointF c(256, 252);
        const double r = 132;
        // The orbit passes behind the globe on its upper half and in front of it on its lower half.
        const QRectF orbit(-214, -62, 428, 124);
        // Draws one half of the ring: a start of 0 gives the upper half, 180 the lower, both
        // before the tilt. Flat caps let the halves meet at the ends without doubling the slightly
        // transparent white there.
        auto drawOrbit = [&](int startDegrees) {
            p.save();
            p.translate(c);
            p.rotate(-24);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(255, 255, 255, 235), 15, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(orbit, startDegrees * 16, 180 * 16);
            p.restore();
        };
        // Must come before the globe, which then hides the part of the ring passing behind it.
        drawOrbit(0);
        QPainterPath globe;
        globe.addEllipse(c, r, r);
        QRadialGradient sphere(c - QPointF(50, 60), r * 1.6);
        sphere.setColorAt(0, QColor("#ffffff"));
        sphere.setColorAt(1, QColor("#cfe9ff"));
        glyph(p, globe, sphere, 80);
        p.save();
        // Keeps the thick grid lines from spilling over the globe's outline.
        p.setClipPath(globe);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(27, 110, 214, 170), 9));
        // Ellipses of shrinking width stand for meridians. The added 1 keeps the middle one from
        // collapsing to zero width.
        for (double w : {0.0, 0.45, 0.82})
            p.drawEllipse(c, r * w + 1, r);
        for (double y : {-0.55, 0.0, 0.55}) {
            // Half the chord of the circle at that height, so each parallel ends on the outline:
            // at y = 0.55 it is about 110 of the 132 radius.
            const double half = r * std::sqrt(1 - y * y);
            p.drawLine(QPointF(c.x() - half, c.y() + y * r), QPointF(c.x() + half, c.y() + y * r));
        }
        p.restore();
        // Drawn after the clip is lifted, since this half crosses the globe and continues outside
        // it.
        drawOrbit(180);
    });
}

QImage appStore(int size)
{
    return iconFrame(size, diagonal(QColor("#8f6bff"), QColor("#2f7bf0")), [](QPainter &p) {
        QPainterPath bag;
        bag.moveTo(146, 196);
        bag.lineTo(366, 196);
        bag.lineTo(390, 392);
        bag.quadTo(392, 410, 372, 410);
        bag.lineTo(140, 410);
        bag.quadTo(120, 410, 122, 392);
        bag.closeSubpath();
        QPainterPath handleOuter;
        handleOuter.addEllipse(QPointF(256, 196), 74, 86);
        QPainterPath handleInner;
        handleInner.addEllipse(QPointF(256, 196), 52, 64);
        QPainterPath handle = handleOuter.subtracted(handleInner);
        QPainterPath upper;
        upper.addRect(QRectF(150, 90, 212, 106));
        // Keeps the part of the ring above y = 196, the bag's top edge, so the handle rises from
        // the bag.
        handle = handle.intersected(upper);
        glyph(p, bag.united(handle), vertical(100, 410, QColor("#ffffff"), QColor("#e4e6ff")), 80);
        QPainterPath star;
        const QPointF c(256, 306);
        for (int i = 0; i < 8; ++i) {
            // Eight points, 45 degrees apart and alternating between radius 64 and 20, make a star
            // with four tips. Subtracting a quarter turn starts it at the top, (256, 242), because
            // y grows downwards.
            const double a = M_PI / 4 * i - M_PI / 2;
            const double rr = (i % 2 == 0) ? 64 : 20;
            const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        QLinearGradient tint(QPointF(200, 240), QPointF(310, 370));
        tint.setColorAt(0, QColor("#9b6bff"));
        tint.setColorAt(1, QColor("#2f80f5"));
        p.fillPath(star, tint);
    });
}

QImage textEdit(int size)
{
    return iconFrame(size, diagonal(QColor("#ffd76b"), QColor("#f0811c")), [](QPainter &p) {
        QPainterPath sheet;
        sheet.moveTo(134, 100);
        sheet.lineTo(318, 100);
        sheet.lineTo(378, 160);
        sheet.lineTo(378, 412);
        sheet.lineTo(134, 412);
        sheet.closeSubpath();
        glyph(p, sheet, vertical(100, 412, QColor("#ffffff"), QColor("#f4f1ea")), 80);
        QPainterPath fold;
        fold.moveTo(318, 100);
        fold.lineTo(318, 160);
        fold.lineTo(378, 160);
        fold.closeSubpath();
        // The triangle shares the sheet's cut corner as its long side, so it reads as paper turned
        // over.
        p.fillPath(fold, QColor("#dcd6cb"));
        p.setPen(QPen(QColor(120, 110, 100, 120), 11, Qt::SolidLine, Qt::RoundCap));
        // One length per line of text, so the loop's count of six has to match. The longest line
        // ends at x = 358, inside the sheet's edge at 378.
        const double lengths[] = {120, 190, 170, 190, 110, 160};
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(168, 200 + i * 34), QPointF(168 + lengths[i], 200 + i * 34));
        // The pencil lies across the sheet, tip down to the left.
        QTransform t;
        // The pencil is modelled upright around the origin, then turned and moved as a whole. Its
        // point at (0, 112) lands near (379, 379).
        t.translate(300, 300);
        t.rotate(-45);
        QPainterPath body;
        body.addRoundedRect(QRectF(-22, -140, 44, 200), 6, 6);
        QPainterPath tip;
        tip.moveTo(-22, 60);
        tip.lineTo(22, 60);
        tip.lineTo(0, 112);
        tip.closeSubpath();
        QPainterPath lead;
        lead.moveTo(-7, 96);
        lead.lineTo(7, 96);
        lead.lineTo(0, 112);
        lead.closeSubpath();
        QPainterPath eraser;
        eraser.addRoundedRect(QRectF(-22, -170, 44, 38), 12, 12);
        // The transparent fill makes this paint just one shadow for the whole pencil. The coloured
        // parts follow without shadows, so none of them darkens its neighbour.
        glyph(p, t.map(body.united(tip).united(eraser)), QColor(0, 0, 0, 0), 90);
        // The gradient's ends go through the same transform, so the shading runs across the
        // pencil's width and not across the icon.
        QLinearGradient wood(t.map(QPointF(-22, 0)), t.map(QPointF(22, 0)));
        wood.setColorAt(0, QColor("#3a7bd5"));
        wood.setColorAt(0.5, QColor("#5a9bf0"));
        wood.setColorAt(1, QColor("#2a5fb0"));
        p.fillPath(t.map(body), wood);
        p.fillPath(t.map(tip), QColor("#f3d2a2"));
        // Has to follow the wooden tip, whose point it covers.
        p.fillPath(t.map(lead), QColor("#333333"));
        p.fillPath(t.map(eraser), QColor("#ff8fa3"));
        QPainterPath band;
        band.addRect(QRectF(-22, -140, 44, 14));
        // Painted last to hide the seam where the eraser overlaps the body, from -140 to -132.
        p.fillPath(t.map(band), QColor("#c9ced6"));
    });
}

} // namespace

// Names must match exactly, in lower case. Any other name yields a fully transparent image of the
// requested size, not a null one.
QImage drawAppIcon(const QString &name, int size)
{
    if (name == QLatin1String("spotlight"))
        return spotlight(size);
    if (name == QLatin1String("files"))
        return files(size);
    if (name == QLatin1String("settings"))
        return settings(size);
    if (name == QLatin1String("music"))
        return music(size);
    if (name == QLatin1String("explorer"))
        return explorer(size);
    if (name == QLatin1String("appstore"))
        return appStore(size);
    if (name == QLatin1String("textedit"))
        return textEdit(size);
    return canvas(size);
}

// Builds the bin in layers: shadow, dark mouth, papers if `full`, front wall, then the rim.
QImage drawTrash(bool full, int size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    prepare(p, size);

    // The can narrows from a half-width of 150 at the top to 118 at the bottom; the ribs further
    // down reuse both values to follow that taper.
    const double top = 120, bottom = 452, topHalf = 150, bottomHalf = 118, cx = 256;
    QPainterPath can;
    can.moveTo(cx - topHalf, top);
    can.lineTo(cx + topHalf, top);
    can.lineTo(cx + bottomHalf, bottom - 18);
    can.quadTo(cx + bottomHalf - 2, bottom, cx + bottomHalf - 20, bottom);
    can.lineTo(cx - bottomHalf + 20, bottom);
    can.quadTo(cx - bottomHalf + 2, bottom, cx - bottomHalf, bottom - 18);
    can.closeSubpath();
    dropShadow(p, size, can, QPointF(0, 10), 16, 100);

    // The ellipse is centred on the can's top edge, so half of it rises above the wall and half
    // dips in front.
    const QRectF rim(cx - topHalf, top - 26, topHalf * 2, 52);
    QPainterPath mouth;
    mouth.addEllipse(rim.adjusted(8, 6, -8, -6));
    QLinearGradient inside(0, rim.top(), 0, rim.bottom());
    inside.setColorAt(0, QColor("#5d6470"));
    inside.setColorAt(1, QColor("#9aa2ae"));
    p.fillPath(mouth, inside);

    if (full) {
        // Crumpled papers heaped above the rim, behind the front wall.
        const struct {
            double x, y, r, angle;
            const char *colour;
        } papers[] = {{200, 112, 58, -12, "#f4f4f0"}, {292, 100, 64, 18, "#ffffff"}, {246, 82, 52, 40, "#ecebe6"},
                      {330, 126, 44, -30, "#e9f0fb"}, {168, 132, 40, 25, "#fdf6e4"}};
        for (const auto &paper : papers) {
            QPainterPath blob;
            for (int i = 0; i < 9; ++i) {
                const double a = 2 * M_PI * i / 9;
                // The radius varies between 56 and 100 percent of paper.r. Using the paper's x as
                // phase gives the sheets different outlines that are the same on every run.
                const double rr = paper.r * (0.78 + 0.22 * std::sin(i * 2.7 + paper.x));
                const QPointF pt(rr * std::cos(a), rr * 0.8 * std::sin(a));
                if (i == 0)
                    blob.moveTo(pt);
                else
                    blob.lineTo(pt);
            }
            blob.closeSubpath();
            const QPainterPath placed = QTransform().translate(paper.x, paper.y).rotate(paper.angle).map(blob);
            p.fillPath(placed, QColor(paper.colour));
            p.setPen(QPen(QColor(0, 0, 0, 45), 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(placed);
            p.setPen(QPen(QColor(0, 0, 0, 30), 2));
            // Repeats the placement of the blob so the creases turn along with their paper.
            const QTransform t = QTransform().translate(paper.x, paper.y).rotate(paper.angle);
            p.drawLine(t.map(QPointF(-paper.r * 0.5, -4)), t.map(QPointF(paper.r * 0.2, paper.r * 0.25)));
            p.drawLine(t.map(QPointF(-paper.r * 0.1, -paper.r * 0.4)), t.map(QPointF(paper.r * 0.45, 2)));
        }
    }

    // The front wall: frosted, lighter at the top, with the moulded ribs of a plastic bin.
    QPainterPath wall = can.subtracted(mouth);
    // The mouth is cut out of the wall, so the dark inside and the papers stay visible there,
    // while the wall covers the papers' lower parts.
    QLinearGradient frost(cx - topHalf, 0, cx + topHalf, 0);
    frost.setColorAt(0, QColor(226, 230, 236, 235));
    frost.setColorAt(0.45, QColor(250, 251, 253, 245));
    frost.setColorAt(1, QColor(196, 202, 212, 240));
    p.fillPath(wall, frost);
    p.save();
    p.setClipPath(wall);
    for (int i = -4; i <= 4; ++i) {
        // Scaling both ends by the same fraction makes the ribs converge with the walls. Dividing
        // by 4.6 holds the outermost at 87 percent of the half-width, clear of the sides.
        const double f = i / 4.6;
        const QPointF a(cx + f * topHalf, top + 34), b(cx + f * bottomHalf, bottom - 26);
        p.setPen(QPen(QColor(150, 158, 170, 130), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a + QPointF(-5, 0), b + QPointF(-4, 0));
    }
    QLinearGradient shade(0, top, 0, bottom);
    shade.setColorAt(0, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(60, 70, 85, 60));
    // Covers the whole drawing space, but the clip still in force limits the shading to the wall.
    p.fillRect(QRectF(0, 0, kDesign, kDesign), shade);
    p.restore();

    QPainterPath rimRing;
    rimRing.addEllipse(rim);
    // Comes after the restore because the ring lies partly outside the wall's clip, and last of
    // the fills so that it covers the wall's upper edge.
    p.fillPath(rimRing.subtracted(mouth), vertical(rim.top(), rim.bottom(), QColor("#ffffff"), QColor("#c3c9d3")));
    p.setPen(QPen(QColor(80, 90, 105, 120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rimRing);
    p.drawPath(can);
    return image;
}
