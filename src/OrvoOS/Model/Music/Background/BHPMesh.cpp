/*
 * Computes a smooth surface from a grid of control points and writes it as vertices for a triangle
 * list. updateMesh turns each cell of four points into five coefficient matrices, for x, y and
 * three colours, and evaluates them at n × n parameter pairs; the free matrix functions serve that
 * step. resize has to come first, because updateMesh skips vertices the buffer has no room for.
 * The indices depend on the size alone, so moved points need only updateMesh.
 */
#include "Model/Music/Background/BHPMesh.h"

#include <algorithm>

Mat4 mat4Transpose(const Mat4 &m)
{
    Mat4 t{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t[4 * j + i] = m[4 * i + j];
    return t;
}

Mat4 mat4Mul(const Mat4 &a, const Mat4 &b)
{
    Mat4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + i] * b[4 * j + k];
            r[4 * j + i] = sum;
        }
    }
    return r;
}

std::array<float, 4> transform(const std::array<float, 4> &vector, const Mat4 &m)
{
    std::array<float, 4> r{};
    // Adds up the columns of m, each weighted by one entry of the vector.
    for (int i = 0; i < 4; ++i)
        for (int row = 0; row < 4; ++row)
            r[row] += vector[i] * m[4 * i + row];
    return r;
}

const Mat4 &hermiteH()
{
    // Read in fours, these are the rows of B, for t³, t², t and 1. Their columns weigh the start
    // value, end value, start slope and end slope: at t = 0 only the start value remains, at t = 1
    // only the end value.
    static const Mat4 h{2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0};
    return h;
}

const Mat4 &hermiteHT()
{
    static const Mat4 ht = mat4Transpose(hermiteH());
    return ht;
}

void BHPMesh::resize(int vw, int vh)
{
    vertexWidth = std::max(vw, 0);
    vertexHeight = std::max(vh, 0);
    vertexData.assign(size_t(vertexWidth) * vertexHeight * floatsPerVertex, 0.0f);
    indexData.clear();
    indexData.reserve(size_t(vertexWidth) * vertexHeight * 6);
    // Comparing r + 1 rather than subtracting from the size leaves grids with fewer than two rows
    // or columns without triangles.
    for (int r = 0; r + 1 < vertexHeight; ++r) {
        for (int c = 0; c + 1 < vertexWidth; ++c) {
            const quint32 a = quint32(r * vertexWidth + c);
            const quint32 b = quint32((r + 1) * vertexWidth + c);
            // Both triangles turn the same way. In a grid 3 vertices wide the first cell gives 0,
            // 1, 3 and 1, 4, 3.
            indexData.insert(indexData.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
}

void BHPMesh::updateMesh()
{
    const int n = subDivisions;
    // With less than one full patch, or too few points, the vertices keep their old values.
    if (n <= 0 || cpW < 2 || cpH < 2 || points.size() < qsizetype(cpW) * cpH)
        return;
    // The powers of each parameter are worked out once and serve both directions of every patch.
    std::vector<std::array<float, 4>> rows(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Runs from 0 to 1 with both ends included, in steps of 1/23 for n = 24. A single
        // subdivision would divide by zero, so it uses 0.
        const float t = n > 1 ? float(k) / float(n - 1) : 0.0f;
        rows[size_t(k)] = {t * t * t, t * t, t, 1};
    }
    const auto at = [this](int column, int row) -> const ControlPoint & {
        return points[row * cpW + column];
    };
    // A geometry matrix stored row by row reads as its transpose column by column, so transposing
    // it back gives C = B · G · Bᵀ.
    const auto coefficients = [](const Mat4 &stored) {
        return mat4Mul(hermiteHT(), mat4Mul(mat4Transpose(stored), hermiteH()));
    };
    for (int px = 0; px + 1 < cpW; ++px) {
        for (int py = 0; py + 1 < cpH; ++py) {
            const ControlPoint &p00 = at(px, py);
            const ControlPoint &p10 = at(px + 1, py);
            const ControlPoint &p01 = at(px, py + 1);
            const ControlPoint &p11 = at(px + 1, py + 1);
            std::array<Mat4, 5> c;
            for (int axis = 0; axis < 2; ++axis) {
                // Rows follow u and columns follow v: first the values at the two ends, then the
                // slopes. The four zeros are the mixed derivatives, so the patch has no extra
                // twist at its corners.
                c[size_t(axis)] = coefficients(Mat4{
                    p00.location[axis], p01.location[axis], p00.vTangent[axis], p01.vTangent[axis],
                    p10.location[axis], p11.location[axis], p10.vTangent[axis], p11.vTangent[axis],
                    p00.uTangent[axis], p01.uTangent[axis], 0, 0,
                    p10.uTangent[axis], p11.uTangent[axis], 0, 0});
            }
            for (int channel = 0; channel < 3; ++channel) {
                // Colours have no tangents, so they blend between the corners with zero slope at
                // each end.
                c[size_t(2 + channel)] = coefficients(Mat4{
                    p00.color[channel], p01.color[channel], 0, 0,
                    p10.color[channel], p11.color[channel], 0, 0,
                    0, 0, 0, 0,
                    0, 0, 0, 0});
            }
            for (int j = 0; j < n; ++j) {
                const float t = n > 1 ? float(j) / float(n - 1) : 0.0f;
                std::array<std::array<float, 4>, 5> cp;
                // Fixes t first, which leaves a cubic in s for each value, so the inner loop needs
                // only four products per value.
                for (size_t m = 0; m < 5; ++m)
                    cp[m] = transform(rows[size_t(j)], c[m]);
                for (int k = 0; k < n; ++k) {
                    const float s = n > 1 ? float(k) / float(n - 1) : 0.0f;
                    const size_t index = size_t(px * n + k) * size_t(vertexWidth) + size_t(py * n + j);
                    const size_t offset = index * floatsPerVertex;
                    if (offset + floatsPerVertex > vertexData.size())
                        continue;
                    const std::array<float, 4> &p = rows[size_t(k)];
                    float *v = vertexData.data() + offset;
                    for (size_t m = 0; m < 5; ++m)
                        v[m] = p[0] * cp[m][0] + p[1] * cp[m][1] + p[2] * cp[m][2] + p[3] * cp[m][3];
                    // Texture coordinates span the whole grid, not each patch: with 6 columns, px
                    // = 2 and s = 0.5 give 2.5 / 5 = 0.5. v is flipped, 1 at the first row and 0
                    // at the last.
                    v[5] = (float(px) + s) / float(cpW - 1);
                    v[6] = 1 - (float(py) + t) / float(cpH - 1);
                }
            }
        }
    }
}
