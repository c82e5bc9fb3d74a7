/*
 * Draws the animated music background in a real window and checks the frames against a CPU
 * calculation, against expected colours and against counts of frames drawn. Time moves by a manual
 * clock, so a test decides when the background's driver may do a frame of work. A test hands over
 * a cover, waits until the renderer has taken it, advances the clock, then grabs the window or
 * counts signals. Clock, scene and the pointers into the scene are rebuilt before each run, and
 * the scene has to go before the clock it was given.
 */
#include "Apps/Music/Background/AMLLBackgroundDriver.h"
#include "Apps/Music/Background/AMLLMeshItem.h"
#include "Model/Music/Background/AMLLMeshRenderer.h"

#include "Core/WorkScheduler/RenderBudget.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "TestMain.h"
#include "Waits.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQmlListReference>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The tests reach the background and the minimized flag through the two aliases. One test replaces
// the exact text "playing: true }" to start with live off, so that spelling has to stay as it is.
const char *const kMusicBackgroundScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 420; height: 236; visible: true
    property alias background: background
    property alias minimized: budget.minimized
    WindowBudget { id: budget; focused: true }
    Item {
        anchors.fill: parent
        WindowEnvironment.renderBudget: budget.budget
        AMLLBackground { id: background; width: 420; height: 236; light: false; reduceMotion: false; playing: true }
    }
}
)";

// Gives the background fixed music levels: a test writes them to the field and each query returns
// them unchanged until the test writes again.
class MusicBackgroundLevels final : public BackgroundMusicSource
{
public:
    MusicNow musicNow() override { return now; }
    MusicNow now;
};

// The pipeline of the background worked out on the CPU, pixel by pixel, for the single mesh of a
// settled cross-fade: the mesh (as the vertex and fragment shaders place and colour it), the
// composite, the two blur passes and the dark grade. Dithering and multisampling are left out,
// hence the coarse comparison.
struct MusicBackgroundReference
{
    int w;
    int h;
    std::vector<std::array<float, 4>> pixels;

    // Bilinear lookup in a 32 by 32 texture of four bytes a texel, stored row by row, giving
    // channels from 0 to 1.
    static std::array<float, 4> sample(const QByteArray &texture, float u, float v)
    {
        // Mirrored repeat: 1.25 folds back to 0.75, -0.25 becomes 0.25 and 2.25 becomes 0.25, so
        // coordinates pushed out by rotation still land on the cover.
        const auto mirror = [](float t) {
            t = std::fmod(std::abs(t), 2.0f);
            return t > 1 ? 2 - t : t;
        };
        // Texel centres lie at half steps, hence the 0.5: u = 0.5 gives x = 15.5, an equal mix of
        // texels 15 and 16. At u = 0 it gives -0.5, whose left neighbour is texel -1, which the
        // clamp below turns into 0.
        const float x = mirror(u) * 32 - 0.5f, y = mirror(v) * 32 - 0.5f;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const float fx = x - float(x0), fy = y - float(y0);
        const auto texel = [&](int tx, int ty, int c) {
            tx = std::clamp(tx, 0, 31);
            ty = std::clamp(ty, 0, 31);
            return float(uchar(texture[(ty * 32 + tx) * 4 + c])) / 255;
        };
        std::array<float, 4> out{};
        for (int c = 0; c < 4; ++c)
            out[c] = (texel(x0, y0, c) * (1 - fx) + texel(x0 + 1, y0, c) * fx) * (1 - fy)
                     + (texel(x0, y0 + 1, c) * (1 - fx) + texel(x0 + 1, y0 + 1, c) * fx) * fy;
        return out;
    }

    // Runs the whole chain in the constructor, so pixels holds the finished image afterwards. The
    // buffer starts at zero, which leaves a pixel that no triangle covers transparent black going
    // into the blur.
    MusicBackgroundReference(const AMLLMeshRenderer::MeshState &mesh, const MeshUniforms &u, int width, int height)
        : w(width), h(height), pixels(size_t(width * height))
    {
        struct Vertex { float x, y, r, g, b, s, t; };
        std::vector<Vertex> placed;
        // Seven floats make a vertex: position x and y, colour r, g and b, then texture s and t.
        for (size_t i = 0; i < mesh.vertices.size(); i += 7) {
            const float *v = mesh.vertices.data() + i;
            // The enlargement keeps the ripple from pulling the mesh's edge into view. A vertex at
            // 1 goes to 1.12 without a kick, and the ripple moves it by at most 1.45 * rw, about
            // 0.094 at full bass, so it stays beyond 1. Capping bass at 1 keeps that bound.
            float px = v[0] * (1.12f + u.kick * 0.07f), py = v[1] * (1.12f + u.kick * 0.07f);
            const float rw = 0.015f + std::min(u.bass, 1.0f) * 0.05f, t = u.time;
            const float ax = 2.2f + 0.9f * std::sin(0.11f * t), ay = 1.9f + 0.8f * std::cos(0.07f * t);
            const float bx = 3.7f + 1.1f * std::cos(0.05f * t), by = 3.1f + 0.9f * std::sin(0.09f * t);
            const float dx = std::sin(py * ax + px * 0.6f + 1.3f * t) * rw + std::sin(px * bx - 0.7f * t) * 0.45f * rw;
            const float dy = std::cos(px * ay - py * 0.5f + 1.1f * t) * rw + std::cos(py * by + 0.9f * t) * 0.45f * rw;
            // Both offsets are worked out from the unmoved position; adding dx before dy was
            // computed would bend the ripple differently from the formula.
            px += dx;
            py += dy;
            // The square mesh is stretched along one axis and never shrunk: at an aspect of 1.78 a
            // vertex at y = 1 goes to 1.78, and at 0.5 one at x = 1 goes to 2.
            if (u.aspect > 1)
                py *= u.aspect;
            else
                px /= u.aspect;
            // Clip space has y pointing up and the image has it pointing down, so (-1, 1) becomes
            // pixel position (0, 0) and (1, -1) becomes (w, h).
            placed.push_back({(px + 1) / 2 * float(w), (1 - py) / 2 * float(h), v[2], v[3], v[4], v[5], v[6]});
        }
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vertex &a = placed[mesh.indices[i]], &b = placed[mesh.indices[i + 1]], &c = placed[mesh.indices[i + 2]];
            // Twice the signed area. Its sign cancels in the weights below, so triangles of either
            // winding are filled, while one with almost no area is skipped before it can be
            // divided by.
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (std::abs(area) < 1e-9f)
                continue;
            // The bounding box is cut to the image. For a triangle wholly outside, the first bound
            // ends up beyond the last and the loops do nothing.
            const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                    // Barycentric weights: l1 is 1 at corner a and 0 along the opposite edge, and
                    // the three add up to 1. A negative one means that the pixel's centre lies
                    // outside the triangle.
                    const float l1 = ((c.x - b.x) * (py - b.y) - (px - b.x) * (c.y - b.y)) / area;
                    const float l2 = ((a.x - c.x) * (py - c.y) - (px - c.x) * (a.y - c.y)) / area;
                    const float l3 = 1 - l1 - l2;
                    if (l1 < 0 || l2 < 0 || l3 < 0)
                        continue;
                    const float s = l1 * a.s + l2 * b.s + l3 * c.s, t = l1 * a.t + l2 * b.t + l3 * c.t;
                    // The texture turns about (0.2, 0.2), and that point is then moved to the
                    // cover's middle, so s = t = 0.2 samples (0.5, 0.5) at any angle. Louder music
                    // narrows the sampled area: volume 0.25 gives zoom 0.5, and from about 0.5 on
                    // the floor of 0.001 holds.
                    const float cx = s - 0.2f, cy = t - 0.2f;
                    const float zoom = std::max(0.001f, 1 - 2 * u.volume);
                    const auto texel = sample(mesh.texture, (u.cosAngle * cx - u.sinAngle * cy) * zoom + 0.5f,
                                              (u.sinAngle * cx + u.cosAngle * cy) * zoom + 0.5f);
                    // Volume dims the mesh, but never below half, and a kick brightens it: volume
                    // 0.4 without a kick gives 0.8 times alpha, and a kick of 1 raises that by 22
                    // percent.
                    const float f = u.alpha * std::max(0.5f, 1 - 0.5f * u.volume) * (1 + 0.22f * u.kick);
                    const float vc[3] = {l1 * a.r + l2 * b.r + l3 * c.r, l1 * a.g + l2 * b.g + l3 * c.g,
                                         l1 * a.b + l2 * b.b + l3 * c.b};
                    // A later triangle replaces what an earlier one wrote instead of blending with
                    // it, which also settles pixels on a shared edge.
                    pixels[size_t(y * w + x)] = {texel[0] * vc[0] * f, texel[1] * vc[1] * f, texel[2] * vc[2] * f,
                                                 texel[3] * f};
                }
            }
        }
        // The composite of one settled mesh: colour by its alpha, alpha as it is.
        for (auto &p : pixels)
            p = {p[0] * p[3], p[1] * p[3], p[2] * p[3], p[3]};
        // The Gaussian separates into a horizontal and a vertical pass, so 15 samples each way
        // stand in for a square of 225.
        blur(1, 0);
        blur(0, 1);
        for (auto &p : pixels) {
            float rgb[3] = {p[0], p[1], p[2]}; // over black
            // Taken once before the channels change, because all three are pushed away from the
            // same brightness.
            const float luma = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
            for (float &c : rgb) {
                // Saturation and lift first, then contrast around 0.5, then darkening. Black goes
                // 0 to 0.06 to 0.016 to about 0.012, and mid grey ends near 0.44.
                c = luma + (c - luma) * 1.3f + 0.06f;
                c = (c - 0.5f) * 1.1f + 0.5f;
                c = std::clamp(c * 0.78f, 0.0f, 1.0f);
            }
            p = {rgb[0], rgb[1], rgb[2], 1};
        }
    }

    // One pass along the direction given, (1, 0) or (0, 1). Samples beyond the border repeat the
    // edge pixel, so the edges do not darken.
    void blur(int dx, int dy)
    {
        // The result goes into a second buffer because the pixels still to come need their
        // neighbours unblurred.
        std::vector<std::array<float, 4>> out(pixels.size());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::array<float, 4> sum{};
                float total = 0;
                for (int i = -7; i <= 7; ++i) {
                    // The weight falls from 1 in the middle to about 0.006 at seven pixels.
                    // Dividing by the total afterwards keeps a flat area at its own value.
                    const float weight = std::exp(-0.5f * float(i * i) / (2.2f * 2.2f));
                    const auto &p = pixels[size_t(std::clamp(y + i * dy, 0, h - 1) * w + std::clamp(x + i * dx, 0, w - 1))];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c] * weight;
                    total += weight;
                }
                for (int c = 0; c < 4; ++c)
                    sum[c] /= total;
                out[size_t(y * w + x)] = sum;
            }
        }
        pixels = std::move(out);
    }
};

// Left half warm red, right half deep blue.
QImage musicBackgroundCover(QRgb left, QRgb right)
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, x < 32 ? left : right);
    return image;
}

// Averages each channel over all pixels and cuts the result to whole levels. The image must have
// pixels, as the sums are divided by their number.
QColor musicBackgroundMean(const QImage &image)
{
    double r = 0, g = 0, b = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    }
    const double n = double(rgb.width()) * rgb.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// A mesh item that counts the frames it is drawn in.
class CountedMeshItem : public AMLLMeshItem
{
public:
    // Atomic because Qt Quick may call updatePaintNode on a render thread while the test reads the
    // count on its own.
    std::atomic<int> drawn = 0;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override
    {
        // Qt Quick makes this call for an item that has asked to be updated, so the count tells
        // how often the item asked for a redraw, not how often the window drew.
        ++drawn;
        return AMLLMeshItem::updatePaintNode(old, data);
    }
};

} // namespace

class MusicBackgroundSceneTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so covers stay on disk from one test to the next and each
    // test picks file names of its own.
    QTemporaryDir covers;
    // Declared before the scene, which holds a bare pointer to it: members are destroyed in
    // reverse order, so the scene goes first here too.
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<QmlScene> scene;
    // Both pointers borrow from the scene and dangle once it is reset, so they have to be looked
    // up again whenever a new scene is made.
    QQuickItem *background = nullptr;
    AMLLBackgroundDriver *driver = nullptr;

    QString coverFile(const char *name, const QImage &image)
    {
        const QString path = covers.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        image.save(path);
        return path;
    }

    // The default of 17 ms is just over one frame at 60 a second; 60 steps make 1020 ms.
    void advanceFrames(int count, int ms = 17)
    {
        for (int i = 0; i < count; ++i)
            clock->advance(ms);
    }

    // Setting the property does not mean that the cover is in use yet, so this runs the event loop
    // until the renderer reports the path as its key. Advancing the clock earlier could spend the
    // frames on the state before the cover.
    void showCover(const QString &path)
    {
        background->setProperty("artwork", path);
        QTRY_VERIFY(driver->renderer().albumKey() == std::optional<QString>(path));
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no row inherits the time
    // or the cover of another.
    void init()
    {
        clock = std::make_unique<ManualClock>();
        scene = std::make_unique<QmlScene>(kMusicBackgroundScene, clock.get());
        QVERIFY(scene->ready());
        background = scene->item("background");
        driver = background->findChild<AMLLBackgroundDriver *>(QStringLiteral("backgroundDriver"));
        QVERIFY(driver);
    }

    void cleanup()
    {
        scene.reset();
        clock.reset();
    }

    void framesCarryTheCoverHueAndMatchTheCpuRendering_data()
    {
        QTest::addColumn<QRgb>("left");
        QTest::addColumn<QRgb>("right");
        QTest::addColumn<int>("hue");
        QTest::newRow("red") << qRgb(220, 30, 40) << qRgb(200, 20, 30) << 0;
        QTest::newRow("green") << qRgb(30, 200, 50) << qRgb(40, 180, 60) << 120;
        // A hue of -1 marks a cover with two colours, whose mean has no single hue to expect; only
        // the comparison with the CPU image applies.
        QTest::newRow("red and blue") << qRgb(220, 30, 40) << qRgb(30, 40, 220) << -1;
    }

    void framesCarryTheCoverHueAndMatchTheCpuRendering()
    {
        QFETCH(QRgb, left);
        QFETCH(QRgb, right);
        QFETCH(int, hue);
        showCover(coverFile(QTest::currentDataTag(), musicBackgroundCover(left, right)));
        // About a second, enough for the cross-fade to end; the reference handles a single mesh,
        // so the count of 1 is checked before it is built.
        advanceFrames(60);
        QCOMPARE(driver->meshCount(), 1);
        const QImage frame = scene->window->grabWindow();
        QCOMPARE(frame.size(), QSize(420, 236));
        const QColor mean = musicBackgroundMean(frame);
        if (hue >= 0) {
            // Hue is a circle: a mean of 350 against an expected 0 is 10 apart, not 350.
            QVERIFY2(std::min(std::abs(mean.hue() - hue), 360 - std::abs(mean.hue() - hue)) < 25,
                     qPrintable(mean.name()));
            // Needed beside the hue check, since QColor reports hue -1 for a pure grey, which
            // would pass as close to red.
            QVERIFY(mean.saturation() > 100);
        }

        // The clock has not moved since the grab, so the uniforms read here are still those of the
        // frame being compared.
        const MusicBackgroundReference reference(*driver->meshAt(0), driver->uniforms(), 420, 236);
        double difference = 0;
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 236; ++y) {
            for (int x = 0; x < 420; ++x) {
                const QRgb p = rgb.pixel(x, y);
                const auto &q = reference.pixels[size_t(y * 420 + x)];
                difference += std::abs(qRed(p) - q[0] * 255) + std::abs(qGreen(p) - q[1] * 255)
                              + std::abs(qBlue(p) - q[2] * 255);
            }
        }
        // Mean error per colour channel on the scale of 0 to 255, so the limit of 6 is a little
        // over 2 percent.
        difference /= 420.0 * 236 * 3;
        QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
    }

    // Made while the page slides in, the meshes wait behind the still cover; then each frame shows
    // one more pass of the chain, so each pass is drawn for the first time (compiling its shaders)
    // in a frame of its own, and the cover fades only once the last pass has drawn.
    void thePassesAreDrawnForTheFirstTimeOneAFrame()
    {
        // The scene made before the test has live on from the start. This one starts with it off,
        // and its pointers replace those into the old scene.
        scene.reset();
        scene = std::make_unique<QmlScene>(
            QByteArray(kMusicBackgroundScene).replace("playing: true }", "playing: true; live: false }").constData(),
            clock.get());
        QVERIFY(scene->ready());
        background = scene->item("background");
        driver = background->findChild<AMLLBackgroundDriver *>(QStringLiteral("backgroundDriver"));
        auto *present = background->findChild<QQuickItem *>(QStringLiteral("backgroundPresent"));
        QVERIFY(driver && present);
        QList<QObject *> shownPerFrame;
        QList<bool> drawnPerFrame;
        // Each swapped frame adds one entry to both lists, so equal indices describe the same
        // frame.
        const QMetaObject::Connection frames = connect(scene->window.get(), &QQuickWindow::frameSwapped, scene->window.get(), [&] {
            shownPerFrame.append(present->property("source").value<QObject *>());
            drawnPerFrame.append(background->property("drawn").toBool());
        });

        background->setProperty("live", true);
        showCover(coverFile("warm", musicBackgroundCover(qRgb(220, 30, 40), qRgb(30, 40, 220))));
        QTRY_VERIFY(background->property("drawn").toBool());
        // The handler writes to local lists by reference, so it is cut off before they are read
        // and go out of scope.
        disconnect(frames);
        // Runs of the same pass shrink to one entry: A, A, B, C, C becomes A, B, C.
        QList<QObject *> passes;
        for (QObject *pass : shownPerFrame) {
            if (passes.isEmpty() || passes.last() != pass)
                passes.append(pass);
        }
        const QQmlListReference chainList(background, "chain");
        QList<QObject *> chain;
        for (qsizetype i = 0; i < chainList.count(); ++i)
            chain.append(chainList.at(i));
        QCOMPARE(chain.size(), 4);
        // Just the last three are compared, which leaves open what was shown before the second
        // pass. In the check below, a source outside the chain has index -1, so going from it to
        // the first pass still counts as one step.
        QCOMPARE(passes.mid(passes.size() - 3), chain.mid(1));
        // Never two passes new in one frame, and the cover goes only after the last has drawn.
        for (qsizetype i = 1; i < shownPerFrame.size(); ++i)
            QVERIFY(chain.indexOf(shownPerFrame.at(i)) - chain.indexOf(shownPerFrame.at(i - 1)) <= 1);
        QVERIFY(drawnPerFrame.indexOf(true) > shownPerFrame.indexOf(chain.last()));
    }

    void framesChangeWhilePlayingAndStopWhenHidden()
    {
        MusicBackgroundLevels levels;
        levels.now = MusicNow{0.8, 0.6, 0.4, 0.0};
        // The cast makes the variant hold a pointer of the base type; without it the variant would
        // carry the derived class's pointer type.
        background->setProperty("music", QVariant::fromValue(static_cast<BackgroundMusicSource *>(&levels)));
        showCover(coverFile("split", musicBackgroundCover(qRgb(220, 30, 40), qRgb(30, 40, 220))));
        advanceFrames(40);
        const QImage before = scene->window->grabWindow();
        advanceFrames(60);
        QVERIFY(scene->window->grabWindow() != before);

        QSignalSpy frames(driver, &AMLLBackgroundDriver::frameAdvanced);
        background->setProperty("shown", false);
        QVERIFY(!driver->running());
        advanceFrames(60);
        QCOMPARE(frames.count(), 0);
        background->setProperty("shown", true);
        QVERIFY(driver->running());
        scene->window->setProperty("minimized", true);
        QVERIFY(!driver->running());
        advanceFrames(60);
        QCOMPARE(frames.count(), 0);
        scene->window->setProperty("minimized", false);
        advanceFrames(1, 100);
        QVERIFY(frames.count() > 0);
    }

    void aBudgetOfThirtyDoesThirtyFramesASecond()
    {
        showCover(coverFile("budget", musicBackgroundCover(qRgb(90, 30, 200), qRgb(30, 90, 200))));
        QSignalSpy frames(driver, &AMLLBackgroundDriver::frameAdvanced);
        // A hundred steps of 10 ms make one second. They are finer than a frame at 60 a second, so
        // the count shows the driver's own pacing; a frame for every step would give 100.
        advanceFrames(100, 10);
        QVERIFY2(frames.count() >= 58 && frames.count() <= 60, qPrintable(QString::number(frames.count())));
        driver->setBudget(QVariant::fromValue(RenderBudget{30}));
        frames.clear();
        advanceFrames(100, 10);
        QCOMPARE(frames.count(), 30);
    }

    // Each frame of work draws the window once: the passes into textures ask for no frame of
    // their own after their sources change.
    void eachFrameOfWorkDrawsTheWindowOnce()
    {
        showCover(coverFile("once", musicBackgroundCover(qRgb(40, 160, 90), qRgb(20, 60, 200))));
        advanceFrames(5);
        // The frames asked for so far are drawn before the count starts.
        const OrvoTest::FrameWork before = OrvoTest::firstIdleStretch(scene->window.get(), 300);
        QCOMPARE(before.drawn, 0);
        QSignalSpy work(driver, &AMLLBackgroundDriver::frameAdvanced);
        QSignalSpy swaps(scene->window.get(), &QQuickWindow::frameSwapped);
        // Each step waits for its swap before the next begins, because Qt Quick can merge several
        // requested updates into one frame.
        for (int i = 1; i <= 4; ++i) {
            clock->advance(17);
            QCOMPARE(work.count(), i);
            QTRY_COMPARE(swaps.count(), i);
        }
        // The loop stops waiting as soon as the expected count is reached, so an extra frame that
        // comes late would show up only in this pause.
        OrvoTest::expectNothingFor(300);
        QCOMPARE(swaps.count(), 4);
    }

    // Only a slot that holds a mesh is drawn again each frame: an empty one asks for no frames, so
    // its multisampled layer is not drawn again either.
    void anEmptySlotIsNotDrawnAgain()
    {
        showCover(coverFile("slots", musicBackgroundCover(qRgb(200, 60, 40), qRgb(40, 60, 200))));
        advanceFrames(5);
        QCOMPARE(driver->meshCount(), 1);
        CountedMeshItem live;
        CountedMeshItem empty;
        // With one mesh present, slot 0 holds it and slot 1 is empty. Setting the parent item
        // gives no ownership: both items are locals and leave the background when the test
        // returns.
        for (const auto &[item, slot] : {std::pair{&live, 0}, std::pair{&empty, 1}}) {
            item->setSize(QSizeF(42, 24));
            item->setSlot(slot);
            item->setDriver(driver);
            item->setParentItem(background);
        }
        // A new item is drawn at least once whatever its slot holds, so the empty one's count is
        // taken only after that.
        QTRY_VERIFY(live.drawn > 0 && empty.drawn > 0);
        const int emptyDrawn = empty.drawn;
        for (int i = 0; i < 4; ++i) {
            const int liveDrawn = live.drawn;
            clock->advance(17);
            // Waiting for the live item proves that frames really went by, without which an
            // unchanged count for the empty slot would say nothing.
            QTRY_VERIFY(live.drawn > liveDrawn);
        }
        QCOMPARE(empty.drawn.load(), emptyDrawn);
    }

    // The drawable has a floor and a ceiling: 1 by 1 is raised to 2 by 2, while 10000 by 6000 is
    // brought down to 420 by 252, keeping its ratio of 5 to 3.
    void extremeSizesDrawWithinTheirDrawable_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSize>("drawable");
        QTest::newRow("1 x 1") << QSizeF(1, 1) << QSize(2, 2);
        QTest::newRow("10000 x 6000") << QSizeF(10000, 6000) << QSize(420, 252);
    }

    void extremeSizesDrawWithinTheirDrawable()
    {
        QFETCH(QSizeF, view);
        QFETCH(QSize, drawable);
        showCover(coverFile(QTest::currentDataTag(), musicBackgroundCover(qRgb(220, 30, 40), qRgb(200, 30, 40))));
        background->setSize(view);
        QCOMPARE(driver->drawableSize(), QSizeF(drawable));
        advanceFrames(10);
        const QImage frame = scene->window->grabWindow();
        QVERIFY(!frame.isNull());
        // The window stays 420 by 236, so a background of one pixel hardly counts in its mean
        // colour; only the large view is checked for red, which lies on both sides of hue 0.
        if (view.width() > 420) {
            const QColor mean = musicBackgroundMean(frame);
            QVERIFY2(mean.hue() < 25 || mean.hue() > 335, qPrintable(mean.name()));
        }
    }

    void aCoverWithoutPixelsDrawsDarkGrey()
    {
        const QString path = covers.filePath(QStringLiteral("empty.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
        file.close();
        // An unreadable artwork file gives the placeholder cover; a bundle name that does not
        // exist gives no pixels at all.
        showCover(QStringLiteral("no-such-image"));
        advanceFrames(40);
        const QColor mean = musicBackgroundMean(scene->window->grabWindow());
        // Low saturation and low value, on scales of 0 to 255, stand for dark grey. The unreadable
        // file after it need only yield a frame, and its colours are left open.
        QVERIFY2(mean.saturation() < 40 && mean.value() < 90, qPrintable(mean.name()));
        showCover(path);
        advanceFrames(40);
        QVERIFY(!scene->window->grabWindow().isNull());
    }
};

ORVO_TEST_MAIN(MusicBackgroundSceneTest)
#include "tst_musicbackground_scene.moc"
