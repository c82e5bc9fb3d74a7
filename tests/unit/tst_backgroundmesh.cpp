/*
 * Checks the control-point, matrix and mesh functions behind the animated background by comparing
 * their results with values worked out here by hand or by a second formula. The helpers build the
 * inputs: seeded random grids for the smoothing tests, and a regular grid whose patches are
 * linear, so that vertex positions can be predicted. Grids are stored row by row, with point
 * (column, row) at row × width + column. Mesh tests fill in the control points and then call
 * resize before updateMesh, because resize sets the vertex layout that updateMesh writes into and
 * the vertex helper reads by.
 */
#include "Model/Music/Background/BHPMesh.h"
#include "Model/Music/Background/ControlPoints.h"

#include "TestMain.h"

#include <QRandomGenerator>
#include <QSet>

#include <cmath>

// Lets a whole point travel through a test data column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(AMLLPoint)

namespace {

// A second implementation of the hash, against which the noise is compared at integer coordinates.
double backgroundMeshLatticeHash(double a, double b)
{
    const double h = std::sin(12.9898 * a + 78.233 * b) * 43758.5453;
    // Subtracting the floor, not the truncated value, keeps negative products in range as well:
    // −0.3 gives 0.7.
    return h - std::floor(h);
}

// The same seed gives the same grid on each run, so a failure can be repeated. The angles are
// drawn from 0 to 90 and the two tangent scales from 0 to 2.
QList<AMLLPoint> backgroundMeshRandomGrid(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<AMLLPoint> points;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            points << AMLLPoint{c, r, random.generateDouble(), random.generateDouble(),
                                random.bounded(90.0), random.bounded(90.0),
                                random.generateDouble() * 2, random.generateDouble() * 2};
    return points;
}

// In a grid with a side of one or two points this holds for every point, which is why such grids
// have nothing to smooth.
bool backgroundMeshOnBorder(const AMLLPoint &p, int width, int height)
{
    return p.cx == 0 || p.cy == 0 || p.cx == width - 1 || p.cy == height - 1;
}

// A grid laid out as the renderer starts it: regular positions, tangents one cell long.
BHPMesh backgroundMeshRegular(int width, int height, int subDivisions)
{
    BHPMesh mesh;
    mesh.cpW = width;
    mesh.cpH = height;
    mesh.subDivisions = subDivisions;
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            ControlPoint p;
            // Maps indices to −1…1: four columns land at −1, −1/3, 1/3 and 1. Both sides need at
            // least two points, or the division is by zero.
            p.location = {float(j) / float(width - 1) * 2 - 1, float(i) / float(height - 1) * 2 - 1};
            p.uTangent = {2.0f / float(width - 1), 0};
            p.vTangent = {0, 2.0f / float(height - 1)};
            mesh.points << p;
        }
    }
    // Each patch owns its own subDivisions × subDivisions vertices, so those on a seam exist
    // twice. Four points a side with 6 subdivisions give 3 × 6 = 18 vertices a side.
    mesh.resize((width - 1) * subDivisions, (height - 1) * subDivisions);
    return mesh;
}

// The pointer leads into the mesh's own vertex data, so it must be fetched again after a resize.
// Row and column are not checked against the mesh.
const float *backgroundMeshVertex(const BHPMesh &mesh, int row, int column)
{
    return mesh.vertexData.data() + size_t(row * mesh.vertexWidth + column) * BHPMesh::floatsPerVertex;
}

} // namespace

class BackgroundMeshTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noiseIsTheLatticeHashAtIntegersAndContinuousAcrossCells()
    {
        for (const auto &[x, y] : {std::pair{0, 0}, {3, -2}, {-7, 11}, {120, 45}})
            QCOMPARE(smoothNoise(x, y), backgroundMeshLatticeHash(x, y));
        // Steps over an integer line from just below to just above, first along x and then along
        // y. Neighbouring cells blend different corner hashes, so a wrong corner or weight would
        // show as a jump far larger than 1e-6.
        for (double y : {-3.3, 0.0, 0.5, 7.25}) {
            for (double x : {1.0, -4.0, 9.0}) {
                QVERIFY(std::abs(smoothNoise(x - 1e-9, y) - smoothNoise(x + 1e-9, y)) < 1e-6);
                QVERIFY(std::abs(smoothNoise(y, x - 1e-9) - smoothNoise(y, x + 1e-9)) < 1e-6);
            }
        }
        QRandomGenerator random(7);
        for (int k = 0; k < 200; ++k) {
            const double v = smoothNoise(random.bounded(200.0) - 100, random.bounded(200.0) - 100);
            QVERIFY(v >= 0 && v <= 1);
        }
    }

    void smoothingLeavesSmallGridsZeroPassesAndBordersAlone_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("iterations");
        // Each row names one reason for points to stay put: no passes, a side too short to have
        // inner points, or a place on the border. The 6 x 2 row shows that one long side is not
        // enough.
        QTest::newRow("no passes") << 5 << 5 << 0;
        QTest::newRow("2 x 2") << 2 << 2 << 4;
        QTest::newRow("1 x 6") << 1 << 6 << 4;
        QTest::newRow("6 x 2") << 6 << 2 << 4;
        QTest::newRow("borders of 6 x 5") << 6 << 5 << 4;
    }

    void smoothingLeavesSmallGridsZeroPassesAndBordersAlone()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, iterations);
        const QList<AMLLPoint> before = backgroundMeshRandomGrid(width, height, 42);
        QList<AMLLPoint> points = before;
        smoothifyControlPoints(points, width, height, iterations, 0.3, -0.05);
        // One flag for all inner points: the test asks that smoothing moved at least one of them,
        // not each.
        bool innerMoved = false;
        for (int k = 0; k < points.size(); ++k) {
            if (backgroundMeshOnBorder(before[k], width, height) || iterations == 0)
                QCOMPARE(points[k], before[k]);
            else
                innerMoved = innerMoved || points[k] != before[k];
        }
        // Also guards the test itself: if smoothing did nothing at all, the border checks would
        // pass, but this line would fail for the 6 x 5 grid.
        QCOMPARE(innerMoved, width >= 3 && height >= 3 && iterations > 0);
    }

    void smoothingPassesStepTheFactorAndStopAtZero()
    {
        // Five passes at 0.25 − 0.1 per pass blend by 0.25, 0.15, 0.05, then 0 and 0: a factor
        // allowed below zero would push the point away from its neighbours again.
        QList<AMLLPoint> points = backgroundMeshRandomGrid(3, 3, 9);
        double border = 0;
        // Corners weigh 1, edge neighbours 2 and the centre 4, together 16. The centre is left out
        // here because its value changes with each pass, while the border sum stays fixed as
        // border points do not move.
        static constexpr int weights[9] = {1, 2, 1, 2, 0, 2, 1, 2, 1};
        for (int k = 0; k < 9; ++k)
            border += weights[k] * points[k].x;
        // Point 4 is the only inner point of a 3 × 3 grid, so its path can be followed alone. With
        // a border sum of 12 and x = 0, the first pass would give 12 ÷ 16 × 0.25 = 0.1875.
        double x = points[4].x;
        for (double f : {0.25, 0.15, 0.05, 0.0, 0.0})
            x = (border + 4 * x) / 16 * f + x * (1 - f);
        smoothifyControlPoints(points, 3, 3, 5, 0.25, -0.1);
        QVERIFY(std::abs(points[4].x - x) < 1e-12);
    }

    void generatedGridsKeepTheirBorderOnTheRegularGrid()
    {
        QRandomGenerator random(2026);
        const AMLLPreset preset = amllGenerateControlPoints(6, 6, random);
        QCOMPARE(preset.width, 6);
        QCOMPARE(preset.conf.size(), 36);
        // Six points across −1…1 leave five gaps of 0.4.
        static constexpr double lines[6] = {-1, -0.6, -0.2, 0.2, 0.6, 1};
        int border = 0;
        for (int k = 0; k < 36; ++k) {
            const AMLLPoint &p = preset.conf[k];
            QCOMPARE(p.cx, k % 6);
            QCOMPARE(p.cy, k / 6);
            if (backgroundMeshOnBorder(p, 6, 6)) {
                ++border;
                QVERIFY(std::abs(p.x - lines[p.cx]) < 1e-12 && std::abs(p.y - lines[p.cy]) < 1e-12);
                QCOMPARE(p.ur, 0.0);
                QCOMPARE(p.vr, 0.0);
                QCOMPARE(p.up, 1.0);
                QCOMPARE(p.vp, 1.0);
            } else {
                // Jitter, flow and smoothing keep an inner point near its cell.
                QVERIFY(std::abs(p.x - lines[p.cx]) < 0.6 && std::abs(p.y - lines[p.cy]) < 0.6);
                QVERIFY(std::abs(p.ur) < 60 && std::abs(p.vr) < 60);
                QVERIFY(p.up >= 0.8 && p.up < 1.2 && p.vp >= 0.8 && p.vp < 1.2);
            }
        }
        // 36 points less the 4 × 4 inner ones.
        QCOMPARE(border, 20);
    }

    void degenerateGeneratedGrids_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::newRow("width 1") << 1 << 4 << 4;
        QTest::newRow("1 x 1") << 1 << 1 << 1;
        QTest::newRow("width 0") << 0 << 5 << 0;
        QTest::newRow("height 0") << 5 << 0 << 0;
        // A negative side must give an empty grid, not a negative element count.
        QTest::newRow("negative") << -3 << 4 << 0;
    }

    void degenerateGeneratedGrids()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, count);
        // Called without a generator, so the jitter is not under the test's control; the checks
        // below hold for whatever it draws.
        const AMLLPreset preset = amllGenerateControlPoints(width, height);
        QCOMPARE(preset.conf.size(), count);
        for (const AMLLPoint &p : preset.conf) {
            // A single row or column has no gap to divide by, so a division by side − 1 would show
            // up here as a value that is not finite.
            QVERIFY(std::isfinite(p.x) && std::isfinite(p.y));
            if (width == 1)
                QCOMPARE(p.x, -1.0);
        }
    }

    void presetsKeepTheirShape()
    {
        const QList<AMLLPreset> &presets = amllControlPointPresets();
        QCOMPARE(presets.size(), 6);
        static constexpr int sizes[6] = {5, 4, 4, 5, 5, 5};
        for (int index = 0; index < 6; ++index) {
            const AMLLPreset &preset = presets[index];
            const int n = sizes[index];
            QCOMPARE(preset.width, n);
            QCOMPARE(preset.height, n);
            QCOMPARE(preset.conf.size(), n * n);
            // Together with the size check, n × n different places show that no grid cell is
            // listed twice.
            QSet<int> places;
            int inner = 0, barelyTurned = 0;
            for (const AMLLPoint &p : preset.conf) {
                places << p.cy * n + p.cx;
                const bool corner = (p.cx == 0 || p.cx == n - 1) && (p.cy == 0 || p.cy == n - 1);
                if (corner)
                    QVERIFY2(std::abs(p.x) == 1 && std::abs(p.y) == 1, qPrintable(QString::number(index)));
                if (p.cx == 0)
                    QCOMPARE(p.x, -1.0);
                // The right edge gets some slack because preset 1 holds a point at x = 0.998992
                // there; corners still have to be exact.
                if (p.cx == n - 1)
                    QVERIFY(std::abs(p.x - 1) < 0.002);
                if (p.cy == 0)
                    QCOMPARE(p.y, -1.0);
                if (p.cy == n - 1)
                    QCOMPARE(p.y, 1.0);
                QVERIFY(std::abs(p.x) <= 1 && std::abs(p.y) <= 1);
                QVERIFY(std::abs(p.ur) <= 90 && std::abs(p.vr) <= 90);
                QVERIFY(p.up > 0 && p.up <= 2.704 && p.vp > 0 && p.vp <= 2.704);
                if (!backgroundMeshOnBorder(p, n, n)) {
                    ++inner;
                    // Counts inner points with both angles under 2 but not both zero. In presets 4
                    // and 5 these must be more than half, so at least 5 of the 9 inner points;
                    // scaling the angles up until they reached 2 would fail.
                    if (std::abs(p.ur) < 2 && std::abs(p.vr) < 2 && (p.ur != 0 || p.vr != 0))
                        ++barelyTurned;
                }
            }
            QCOMPARE(places.size(), n * n);
            if (index >= 4)
                QVERIFY2(barelyTurned * 2 > inner, qPrintable(QString::number(index)));
        }
    }

    void presetsHoldTheirTellingPoints_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<AMLLPoint>("point");
        QTest::newRow("0: (2, 2)") << 0 << AMLLPoint{2, 2, -0.101961, -0.023812, 0, -47, 0.629, 0.849};
        QTest::newRow("1: (3, 1)") << 1 << AMLLPoint{3, 1, 0.998992, -0.338298, 8, 0, 0.566, 1.792};
        QTest::newRow("1: (1, 2)") << 1 << AMLLPoint{1, 2, -0.342550, -0.000028, 0, 0, 1, 1};
        QTest::newRow("1: (3, 2)") << 1 << AMLLPoint{3, 2, 1, 0.076612, 0, 0, 1, 1};
        QTest::newRow("3: (1, 2)") << 3 << AMLLPoint{1, 2, -0.492188, 0.005379, 90, 23, 1, 1.981};
    }

    void presetsHoldTheirTellingPoints()
    {
        QFETCH(int, preset);
        QFETCH(AMLLPoint, point);
        const AMLLPreset &p = amllControlPointPresets()[preset];
        // Looks the point up by its place and compares all its fields, so a preset listed in
        // another order fails too: (3, 1) in a grid of width 4 must be entry 7.
        QCOMPARE(p.conf[point.cy * p.width + point.cx], point);
    }

    void matrixFunctionsReadColumnByColumn()
    {
        // The first four numbers are column 0, not row 0.
        const Mat4 a{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        const Mat4 identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        QCOMPARE(mat4Mul(a, identity), a);
        QCOMPARE(mat4Mul(identity, a), a);
        QCOMPARE(mat4Transpose(a), (Mat4{1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
        // Row 0 of a × b is (1, 5, 9, 13)·columns of b; b swaps the first two columns.
        const Mat4 swap{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Column 0 of the swap matrix picks column 1 of a, hence 5, 6, 7, 8 first. With the
        // operands exchanged, rows would be swapped instead and the result would begin 2, 1, 3, 4,
        // so this also pins the order of multiplication.
        QCOMPARE(mat4Mul(a, swap), (Mat4{5, 6, 7, 8, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16}));
        // The vector is multiplied from the right: column 0 once plus column 3 twice, so the first
        // entry is 1 + 2 × 13 = 27.
        QCOMPARE(transform({1, 0, 0, 2}, a), (std::array<float, 4>{27, 30, 33, 36}));
        // The Hermite basis B has rows (2, −2, 1, 1), (−3, 3, −2, −1), (0, 0, 1, 0), (1, 0, 0, 0).
        QCOMPARE(hermiteHT(), (Mat4{2, -3, 0, 1, -2, 3, 0, 0, 1, -2, 1, 0, 1, -1, 0, 0}));
    }

    void resizeListsTwoTrianglesPerCell()
    {
        BHPMesh mesh;
        mesh.resize(3, 3);
        QCOMPARE(mesh.vertexData.size(), size_t(3 * 3 * 7));
        // The cell whose first vertex is i gives (i, i+1, i+3) and (i+1, i+4, i+3) in this
        // three-wide grid. Four cells give 24 indices.
        QCOMPARE(mesh.indexData, (std::vector<quint32>{0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4,
                                                      3, 4, 6, 4, 7, 6, 4, 5, 7, 5, 8, 7}));
        // A single vertex spans no cell, and the indices of the earlier size must not survive.
        mesh.resize(1, 1);
        QVERIFY(mesh.indexData.empty());
    }

    // Only the locations are set. The expected positions are those of a Hermite patch with zero
    // tangents, where the curve reduces to s²(3 − 2s).
    void flatWhitePatchSpacesVerticesBySmoothstep()
    {
        BHPMesh mesh;
        mesh.cpW = 2;
        mesh.cpH = 2;
        mesh.subDivisions = 5;
        for (const auto &[x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}}) {
            ControlPoint p;
            p.location = {x, y};
            mesh.points << p;
        }
        mesh.resize(5, 5);
        mesh.updateMesh();
        for (int k = 0; k < 5; ++k) {
            for (int j = 0; j < 5; ++j) {
                // Rows run along x and columns along y. Row 1 has s = 0.25, which eases to 0.15625
                // and lands at x = −0.6875.
                const float s = float(k) / 4, t = float(j) / 4;
                const float *v = backgroundMeshVertex(mesh, k, j);
                QVERIFY(std::abs(v[0] - (2 * s * s * (3 - 2 * s) - 1)) < 1e-5f);
                QVERIFY(std::abs(v[1] - (2 * t * t * (3 - 2 * t) - 1)) < 1e-5f);
                // The three floats after the position are the colour, here white; the last two are
                // texture coordinates, with the second one running against y.
                for (int c = 2; c < 5; ++c)
                    QVERIFY(std::abs(v[c] - 1) < 1e-5f);
                QVERIFY(std::abs(v[5] - s) < 1e-6f);
                QVERIFY(std::abs(v[6] - (1 - t)) < 1e-6f);
            }
        }
    }

    void regularGridRowsRunAlongUAndMeetTheirControlPoints()
    {
        // Tangents one cell long make every patch linear: vertex row R lies at u = R ÷ (n − 1)
        // within its patch, column Q at v, and patch corners sit on their control points.
        BHPMesh mesh = backgroundMeshRegular(4, 4, 6);
        // Entry 5 is row 1, column 1, which the regular grid puts at (−1/3, −1/3). Moving it by a
        // different amount on each axis would expose swapped coordinates.
        mesh.points[5].location = {-0.2f, -0.4f};
        mesh.updateMesh();
        QCOMPARE(mesh.vertexWidth, 18);
        const float *corner = backgroundMeshVertex(mesh, 6, 6);
        QVERIFY(std::abs(corner[0] + 0.2f) < 1e-5f && std::abs(corner[1] + 0.4f) < 1e-5f);
        // Row 5 is the last of the first patch (u = 5 ÷ 5) and row 6 the first of the next, so
        // both must give the same point or the surface tears along the seam.
        const float *seam = backgroundMeshVertex(mesh, 5, 6);
        QCOMPARE(seam[0], corner[0]);
        QCOMPARE(seam[1], corner[1]);
        // Far from the moved point the patches stay on the regular grid.
        const float *far = backgroundMeshVertex(mesh, 12 + 2, 12 + 3);
        // Vertex (14, 15) is row 2, column 3 of the last patch, so u = 2/5 and v = 3/5, giving x =
        // 0.6 and y ≈ 0.733. That patch does not touch the moved point.
        QVERIFY(std::abs(far[0] - (1.0f / 3 + 2.0f / 3 * 2 / 5)) < 1e-5f);
        QVERIFY(std::abs(far[1] - (1.0f / 3 + 2.0f / 3 * 3 / 5)) < 1e-5f);
        QVERIFY(std::abs(far[5] - (2 + 2.0f / 5) / 3) < 1e-6f);
    }

    void updateSkipsVerticesThatDoNotFit()
    {
        BHPMesh mesh = backgroundMeshRegular(3, 3, 4);
        // The grid needs 2 × 4 = 8 vertices a side but gets 4, so only the first patch fits. Its
        // last column lies on the middle control points, at y = 0.
        mesh.resize(4, 4);
        mesh.updateMesh();
        QCOMPARE(mesh.vertexData.size(), size_t(4 * 4 * 7));
        QCOMPARE(backgroundMeshVertex(mesh, 0, 3)[1], 0.0f);
        // Three points are left where the grid still says nine; the update has to cope without
        // reading past the list.
        mesh.points.resize(3);
        mesh.updateMesh();
    }
};

ORVO_TEST_MAIN(BackgroundMeshTest)
#include "tst_backgroundmesh.moc"
