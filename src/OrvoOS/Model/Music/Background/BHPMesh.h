#pragma once

#include <QList>

#include <array>
#include <vector>

using Mat4 = std::array<float, 16>;

// 4 × 4 matrices as 16 Floats read column by column (row i, column j at index 4j + i).
Mat4 mat4Transpose(const Mat4 &m);
Mat4 mat4Mul(const Mat4 &a, const Mat4 &b);
// The matrix times the column vector.
std::array<float, 4> transform(const std::array<float, 4> &vector, const Mat4 &m);

// The transpose of the Hermite basis B, and B itself.
const Mat4 &hermiteH();
const Mat4 &hermiteHT();

// One grid point of a mesh. The mesh reads location, tangents and colour; the rotations and scales
// are what the tangents were made from.
struct ControlPoint
{
    std::array<float, 3> color{1, 1, 1};
    std::array<float, 2> location{0, 0};
    std::array<float, 2> uTangent{0, 0};
    std::array<float, 2> vTangent{0, 0};
    float uRot = 0;
    float vRot = 0;
    float uScale = 1;
    float vScale = 1;
};

// A grid of bicubic Hermite patches subdivided into a triangle mesh. Each vertex holds 7 Floats:
// x, y, r, g, b, u, v.
struct BHPMesh
{
    static constexpr int floatsPerVertex = 7;

    int cpW = 0;
    int cpH = 0;
    QList<ControlPoint> points; // row by row: column c of row r at r × cpW + c
    int subDivisions = 24;
    int vertexWidth = 0;
    int vertexHeight = 0;
    std::vector<float> vertexData;
    std::vector<quint32> indexData;

    // A vw × vh vertex grid of zeros and its triangle list, two triangles per cell.
    void resize(int vw, int vh);
    // Recomputes every vertex from the points. Neighbouring patches each write their own copy of
    // their shared edge, so the seams are zero-area strips that draw nothing.
    void updateMesh();
};
