/*
 * Drives the background from cover image to draw values without a window, by passing frame times
 * and sizes in directly. Covers go through AlbumTexture into setAlbum, which adds a mesh state,
 * and successive encode calls advance its fade, its animation time and the drift between two point
 * grids. The coordinator smooths music levels and writes them to the renderer's fields, so its
 * frame call comes before encode. Elapsed time is the difference between successive encode times,
 * so the order and spacing of the calls decide the expected numbers.
 */
#include "Model/Music/Background/AMLLMeshRenderer.h"
#include "Model/Music/Background/AlbumTexture.h"
#include "Model/Music/Background/BackgroundCoordinator.h"

#include "TestMain.h"

#include <QImage>
#include <QRandomGenerator>

#include <cmath>

namespace {

// A cover of one colour in the prepared form that setAlbum expects; raw image bytes would not do.
QByteArray backgroundRendererCover(QRgb color)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(color);
    return AlbumTexture::prepareAlbum(image);
}

// Frames every stepMs from start until end (both in seconds), as the view would draw them.
void backgroundRendererFrames(AMLLMeshRenderer &renderer, double start, double end, double stepMs = 50)
{
    // The small slack keeps the frame at the end from being lost when the added steps overshoot it
    // by a rounding error.
    for (double t = start; t <= end + 1e-9; t += stepMs / 1000)
        renderer.encode(t, 420, 236);
}

} // namespace

class BackgroundRendererTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The covers are flat, so blurring cannot change them and each output pixel can be compared
    // with the same value. Size 1 x 1 and the extreme 20000 x 2 test the scaling, and an image
    // without pixels must still give a full buffer.
    void preparedCoversAreTreatedAndBlurred_data()
    {
        QTest::addColumn<QImage>("cover");
        QTest::addColumn<QList<int>>("pixel");
        QImage red(1, 1, QImage::Format_RGB32);
        red.fill(qRgb(200, 40, 40));
        QImage grey(20000, 2, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        QTest::newRow("no pixels") << QImage() << QList<int>{31, 31, 31, 0};
        QTest::newRow("1 x 1 red") << red << QList<int>{247, 2, 2, 255};
        QTest::newRow("wide grey") << grey << QList<int>{96, 96, 96, 255};
    }

    void preparedCoversAreTreatedAndBlurred()
    {
        QFETCH(QImage, cover);
        QFETCH(QList<int>, pixel);
        const QByteArray pixels = AlbumTexture::prepareAlbum(cover);
        // 32 × 32 pixels of four bytes.
        QCOMPARE(pixels.size(), 4096);
        for (int i = 0; i < pixels.size(); i += 4) {
            // Plain char may be signed, in which case 247 would read as −9.
            const QList<int> got{uchar(pixels[i]), uchar(pixels[i + 1]), uchar(pixels[i + 2]), uchar(pixels[i + 3])};
            QCOMPARE(got, pixel);
        }
    }

    void boxBlurClampsItsEdges()
    {
        // An impulse spreads over a 5 × 5 window (255 ÷ 25 rounds to 10); in the corner the
        // clamped edge counts the pixel three times along each axis (255 × 9 ÷ 25 rounds to 92).
        QByteArray middle(32 * 32 * 4, '\0');
        middle[(16 * 32 + 16) * 4] = char(255);
        AlbumTexture::blurImage(middle, 32, 32, 2, 1);
        // Checks two pixels beyond the window on each side, so a blur that reaches too far fails
        // as well as one that falls short.
        for (int y = 12; y < 21; ++y) {
            for (int x = 12; x < 21; ++x) {
                const bool inside = std::abs(x - 16) <= 2 && std::abs(y - 16) <= 2;
                QCOMPARE(int(uchar(middle[(y * 32 + x) * 4])), inside ? 10 : 0);
            }
        }
        QByteArray corner(32 * 32 * 4, '\0');
        corner[0] = char(255);
        AlbumTexture::blurImage(corner, 32, 32, 2, 1);
        QCOMPARE(int(uchar(corner[0])), 92);
        // Row 3 is one step beyond the radius of 2; wrapping or a wider window would leave
        // something here.
        QCOMPARE(int(uchar(corner[(3 * 32) * 4])), 0);
        // A buffer smaller than its stated size has to come back unchanged.
        QByteArray tooShort(10, '\1');
        AlbumTexture::blurImage(tooShort, 32, 32, 2, 4);
        QCOMPARE(tooShort, QByteArray(10, '\1'));
    }

    // The rows fix the ends, the middle and the clamping, not the curve between them. The value
    // 1.1 matters because a mesh state's alpha really runs that far.
    void compositeWeightEasesTheFade_data()
    {
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("weight");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("half") << 0.5 << 0.5;
        QTest::newRow("full") << 1.0 << 1.0;
        QTest::newRow("past full") << 1.1 << 1.0;
        QTest::newRow("negative") << -0.3 << 0.0;
    }

    void compositeWeightEasesTheFade()
    {
        QFETCH(double, alpha);
        QFETCH(double, weight);
        QVERIFY(std::abs(AMLLMeshRenderer::compositeAlpha(alpha) - weight) < 1e-12);
    }

    void aNewCoverFadesInAndReleasesTheOldMesh()
    {
        QRandomGenerator random(5);
        AMLLMeshRenderer renderer(&random);
        // Without a cover there is nothing to draw, so no uniforms are returned.
        QVERIFY(!renderer.encode(0, 420, 236));
        QVERIFY(renderer.setAlbum(backgroundRendererCover(qRgb(200, 40, 40)), QStringLiteral("/a.jpg")));
        // The key decides, not the pixels: a different picture under the key already set is
        // refused and no second state is added.
        QVERIFY(!renderer.setAlbum(backgroundRendererCover(qRgb(20, 40, 200)), QStringLiteral("/a.jpg")));
        QCOMPARE(renderer.states().size(), size_t(1));
        // The last of these frames falls at t = 1, so the first frame of the fade below comes
        // exactly one step later. The step of 0.0625 s is exact in binary, which keeps the alpha
        // sums exact.
        backgroundRendererFrames(renderer, 0, 1, 62.5);

        QVERIFY(renderer.setAlbum(backgroundRendererCover(qRgb(20, 40, 200)), QStringLiteral("/b.jpg")));
        QCOMPARE(renderer.states().size(), size_t(2));
        QCOMPARE(renderer.states().back().alpha, 0.0);
        // Frames 62.5 ms apart add 0.125 each: opaque after 500 ms, 1.1 on the next frame (about
        // 550 ms), and the old mesh goes on the frame after that.
        for (int frame = 1; frame <= 8; ++frame)
            renderer.encode(1 + frame * 0.0625, 420, 236);
        QCOMPARE(renderer.states().back().alpha, 1.0);
        QCOMPARE(AMLLMeshRenderer::compositeAlpha(renderer.states().back().alpha), 1.0);
        renderer.encode(1 + 9 * 0.0625, 420, 236);
        // A full ninth step would give 1.125; alpha is held at 1.1. The old mesh is still kept on
        // this frame.
        QCOMPARE(renderer.states().back().alpha, 1.1);
        QCOMPARE(renderer.states().size(), size_t(2));
        renderer.encode(1 + 10 * 0.0625, 420, 236);
        QCOMPARE(renderer.states().size(), size_t(1));
        // The state that remains must be the new cover's, not the old one's.
        QCOMPARE(renderer.states().front().texture, backgroundRendererCover(qRgb(20, 40, 200)));
    }

    // Seven bytes are no prepared cover, so no state is made, yet the key is recorded. A good
    // cover under that key is then refused too, so a caller that wants another attempt needs
    // another key.
    void aCoverThatCannotBeUsedStillCountsItsKey()
    {
        AMLLMeshRenderer renderer;
        QVERIFY(!renderer.setAlbum(QByteArray(7, '\0'), QStringLiteral("/broken.jpg")));
        QCOMPARE(renderer.albumKey(), std::optional<QString>(QStringLiteral("/broken.jpg")));
        QVERIFY(renderer.states().empty());
        QVERIFY(!renderer.setAlbum(backgroundRendererCover(qRgb(1, 2, 3)), QStringLiteral("/broken.jpg")));
    }

    void meshesFillTheirVertexGrid()
    {
        QRandomGenerator random(11);
        AMLLMeshRenderer renderer(&random);
        // Each new cover sets up a new grid, so the sizes are derived from the grid's own cpW
        // instead of being fixed here.
        for (int k = 0; k < 12; ++k) {
            renderer.setAlbum(backgroundRendererCover(qRgb(k * 20, 90, 30)), QString::number(k));
            const AMLLMeshRenderer::MeshState &state = renderer.states().back();
            const BHPMesh &mesh = renderer.morph()->mesh;
            // Each patch has 24 vertices a side: four control points give 72. The index count then
            // follows as 71 × 71 cells × 6 = 30246.
            QCOMPARE(mesh.vertexWidth, (mesh.cpW - 1) * 24);
            QCOMPARE(state.vertices.size(), size_t(mesh.vertexWidth * mesh.vertexWidth * 7));
            QCOMPARE(state.indexCount, (mesh.vertexWidth - 1) * (mesh.vertexWidth - 1) * 6);
            // The enlarged, rippled mesh must cover the view: its outer vertices stay on the edge.
            for (size_t v = 0; v < state.vertices.size(); v += 7) {
                QVERIFY(std::abs(state.vertices[v]) <= 1.5f && std::abs(state.vertices[v + 1]) <= 1.5f);
                // Texture coordinates may pass 0…1 by a rounding error at most.
                QVERIFY(state.vertices[v + 5] >= -1e-6f && state.vertices[v + 5] <= 1 + 1e-6f);
            }
        }
    }

    // One drift lasts 9 s at energy 0 and 3 s at energy 1, divided by the flow speed up to 1.5: 3
    // ÷ 1.5 = 2 s. The animation time has no such cap and runs at 1000 × 2.5 per second. At a flow
    // of 0.05 the drift stands still while the time still moves on.
    void timeAndDriftFollowTheFlow_data()
    {
        QTest::addColumn<double>("flowSpeed");
        QTest::addColumn<double>("energy");
        QTest::addColumn<double>("driftSeconds");
        QTest::addColumn<double>("animationPerSecond");
        QTest::newRow("calm") << 1.0 << 0.0 << 9.0 << 1000.0;
        QTest::newRow("loud") << 1.0 << 1.0 << 3.0 << 1000.0;
        QTest::newRow("fast flow capped at 1.5") << 2.5 << 1.0 << 2.0 << 2500.0;
        QTest::newRow("reduced motion") << 0.05 << 0.0 << 0.0 << 50.0;
    }

    void timeAndDriftFollowTheFlow()
    {
        QFETCH(double, flowSpeed);
        QFETCH(double, energy);
        QFETCH(double, driftSeconds);
        QFETCH(double, animationPerSecond);
        QRandomGenerator random(3);
        AMLLMeshRenderer renderer(&random);
        renderer.setAlbum(backgroundRendererCover(qRgb(10, 200, 90)), QStringLiteral("k"));
        renderer.flowSpeed = flowSpeed;
        renderer.energy = energy;
        // Copied before the first frame, as the drift replaces the renderer's own values.
        const QList<AMLLPoint> target = renderer.morph()->to;
        const std::vector<float> start = renderer.states().back().vertices;
        // Without a drift there is no end to wait for, so ten seconds stand in for it.
        const double span = driftSeconds > 0 ? driftSeconds : 10;
        backgroundRendererFrames(renderer, 0, span - 0.1);
        // The first frame has no predecessor and adds nothing, so the total is the time of the
        // last frame times the rate.
        QVERIFY(std::abs(renderer.frameTime() - (span - 0.1) * animationPerSecond) < 1e-6 * span * 1000);
        if (driftSeconds == 0) {
            QCOMPARE(renderer.states().back().vertices, start);
            QCOMPARE(renderer.morph()->t, 0.0);
            return;
        }
        QCOMPARE(renderer.morph()->to, target);
        QVERIFY(renderer.states().back().vertices != start);
        // Carries on 0.1 s after the last frame, the longest gap that counts in full, and goes one
        // step past the end. The reached grid then becomes the start of the next drift, towards a
        // new target.
        backgroundRendererFrames(renderer, span, span + 0.05);
        QCOMPARE(renderer.morph()->from, target);
        QVERIFY(renderer.morph()->to != target);
    }

    void aLongPauseCountsAsOneTenthOfASecond()
    {
        AMLLMeshRenderer renderer;
        renderer.setAlbum(backgroundRendererCover(qRgb(10, 20, 30)), QStringLiteral("k"));
        renderer.encode(100, 420, 236);
        renderer.encode(110, 420, 236);
        // The first frame only sets the reference time; the ten seconds after it are cut to 0.1 s,
        // which is 100 ms.
        QCOMPARE(renderer.frameTime(), 100.0);
        // A drawable without a positive width and height gives no uniforms.
        QVERIFY(!renderer.encode(111, 0, 236));
        QVERIFY(!renderer.encode(111, 420, -1));
    }

    void uniformsCarryTheLevels()
    {
        AMLLMeshRenderer renderer;
        renderer.setAlbum(backgroundRendererCover(qRgb(10, 20, 30)), QStringLiteral("k"));
        // The levels are set before encode because the returned uniforms carry the values found at
        // that call.
        renderer.volume = 0.1;
        renderer.high = 2;
        renderer.kick = 0.7;
        renderer.bass = 0.4;
        const std::optional<MeshUniforms> u = renderer.encode(5, 300, 200);
        QVERIFY(u);
        QCOMPARE(u->aspect, 1.5f);
        QCOMPARE(u->volume, 0.1f);
        // A first cover has nothing to fade from and is opaque on its first frame.
        QCOMPARE(u->alpha, 1.0f);
        QCOMPARE(u->sinAngle, float(std::sin(0.24)));
        QCOMPARE(u->cosAngle, float(std::cos(0.24)));
        QCOMPARE(u->kick, 0.7f);
        QCOMPARE(u->bass, 0.4f);
    }

    // The longer side is scaled down to 420 and the other follows: 900 × 420 ÷ 1600 = 236.25, so
    // 236. Smaller views keep their size, and neither side goes below 2, even for an empty view.
    void drawableIsCappedAt420Pixels_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSize>("drawable");
        QTest::newRow("1600 x 900") << QSizeF(1600, 900) << QSize(420, 236);
        QTest::newRow("300 x 200") << QSizeF(300, 200) << QSize(300, 200);
        QTest::newRow("1 x 1") << QSizeF(1, 1) << QSize(2, 2);
        QTest::newRow("10000 x 6000") << QSizeF(10000, 6000) << QSize(420, 252);
        QTest::newRow("empty") << QSizeF(0, 0) << QSize(2, 2);
        QTest::newRow("tall") << QSizeF(300, 4200) << QSize(30, 420);
    }

    void drawableIsCappedAt420Pixels()
    {
        QFETCH(QSizeF, view);
        QFETCH(QSize, drawable);
        QCOMPARE(AMLLBackgroundRules::drawableSize(view.width(), view.height()), drawable);
    }

    void kicksRiseAtOnceAndFallWithTheirTimeConstant()
    {
        AMLLMeshRenderer renderer;
        AMLLBackgroundCoordinator coordinator;
        MusicNow now{0.5, 0, 0, 2.0};
        // Captured by reference, so changing the kick further down reaches the coordinator through
        // the same callback.
        const auto music = [&now] { return now; };
        coordinator.frame(0.016, music, false, true, renderer);
        // The incoming 2.0 is capped at 1.2 and taken over in one frame, without smoothing.
        QCOMPARE(coordinator.kickEnv, 1.2);
        QCOMPARE(renderer.kick, 1.2);
        // 0.144 is 0.12 × 1.2.
        QVERIFY(std::abs(renderer.volume - 0.144) < 1e-12);
        now.kick = 0;
        double elapsed = 0;
        while (coordinator.kickEnv > 0.6) {
            // Exponential steps multiply, so many 1 ms frames give the same level as one long
            // frame. That is what allows the bass to be checked below with a single formula over
            // the whole time, the first 16 ms included.
            coordinator.frame(0.001, music, false, true, renderer);
            elapsed += 0.001;
        }
        // Falling from 1.2 to 0.6 is one halving, so it takes 0.18 × ln 2 ≈ 0.125 s; the tolerance
        // covers the 1 ms steps.
        QVERIFY(std::abs(elapsed - 0.18 * std::log(2)) < 0.002);
        // Bass follows within 0.12 s: after one time constant it has covered 1 − 1/e of the way.
        QVERIFY(std::abs(coordinator.bass - 0.5 * (1 - std::exp(-(elapsed + 0.016) / 0.12))) < 1e-9);
    }

    void levelsDecayWithoutPlayOrUnderReducedMotion_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<double>("flowSpeed");
        QTest::newRow("paused song") << false << false << 0.2;
        QTest::newRow("reduced motion") << true << true << 0.05;
    }

    void levelsDecayWithoutPlayOrUnderReducedMotion()
    {
        QFETCH(bool, reduceMotion);
        QFETCH(bool, playing);
        QFETCH(double, flowSpeed);
        AMLLMeshRenderer renderer;
        AMLLBackgroundCoordinator coordinator;
        // Starting all levels at 1 makes each later value equal to its decay factor.
        coordinator.kickEnv = 1;
        coordinator.bass = 1;
        coordinator.energy = 1;
        coordinator.high = 1;
        int calls = 0;
        const auto music = [&calls] { ++calls; return MusicNow{1, 1, 1, 1}; };
        // A frame late by seconds still counts 0.1 s.
        coordinator.frame(5, music, reduceMotion, playing, renderer);
        // The music is not even asked for in these states, so its full levels cannot leak in.
        QCOMPARE(calls, 0);
        QVERIFY(std::abs(coordinator.kickEnv - std::exp(-0.1 / 0.18)) < 1e-12);
        QVERIFY(std::abs(coordinator.bass - std::exp(-0.1 / 0.12)) < 1e-12);
        // 0.2 is 0.1 s over a time constant of 0.5 s, so energy falls more slowly than kick and
        // bass.
        QVERIFY(std::abs(coordinator.energy - std::exp(-0.2)) < 1e-12);
        QCOMPARE(renderer.flowSpeed, flowSpeed);
    }

    // A level that once took in a NaN would stay NaN through all later smoothing, so such input
    // has to be caught before it is blended. Infinity counts as 0 too, not as the highest level.
    void levelsThatAreNotNumbersReadAsSilence()
    {
        AMLLMeshRenderer renderer;
        AMLLBackgroundCoordinator coordinator;
        const auto music = [] { return MusicNow{qQNaN(), qInf(), -qInf(), qQNaN()}; };
        coordinator.frame(0.05, music, false, true, renderer);
        for (double level : {coordinator.kickEnv, coordinator.bass, coordinator.energy, coordinator.high})
            QCOMPARE(level, 0.0);
        // The flow that belongs to energy 0 while playing.
        QCOMPARE(renderer.flowSpeed, 0.3);
    }

    void oneDriftTakesThirtySecondsOfCalmPlay()
    {
        // Energy 0 while playing gives a flow of 0.3: nine seconds of drift take 30 real ones.
        QRandomGenerator random(8);
        AMLLMeshRenderer renderer(&random);
        AMLLBackgroundCoordinator coordinator;
        renderer.setAlbum(backgroundRendererCover(qRgb(10, 20, 30)), QStringLiteral("k"));
        const auto music = [] { return MusicNow{}; };
        const QList<AMLLPoint> target = renderer.morph()->to;
        for (int frame = 0; frame <= 602; ++frame) {
            // Sets the flow speed that the encode call after it uses; the other way round, the
            // first frame would run at the renderer's initial speed.
            coordinator.frame(0.05, music, false, true, renderer);
            renderer.encode(frame * 0.05, 420, 236);
            // At frame 598, 29.9 s × 0.3 = 8.97 s of drift have passed, just short of nine. The
            // loop runs to 30.1 s, or 9.03 s of drift, so rounding near the limit cannot decide
            // the result.
            if (frame == 598)
                QCOMPARE(renderer.morph()->to, target);
        }
        QCOMPARE(renderer.morph()->from, target);
    }
};

ORVO_TEST_MAIN(BackgroundRendererTest)
#include "tst_backgroundrenderer.moc"
