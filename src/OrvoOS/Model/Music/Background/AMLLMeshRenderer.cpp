/*
 * Keeps the stack of album meshes and moves the newest. setAlbum builds a mesh from a preset or
 * random points and pushes it together with the Morph that drives it; encode, called each frame,
 * advances the clock, lets stepMorph rewrite the newest vertices and raises the fade level until
 * the older meshes can go. m_morph belongs to m_states.back(), so the two must change together.
 * Inputs such as energy and flowSpeed have to be set before encode.
 */
#include "Model/Music/Background/AMLLMeshRenderer.h"

#include "Model/Music/Background/AlbumTexture.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Vertices along each side of a patch: 6 × 6 points make 5 × 5 patches and so 120 × 120 vertices.
constexpr int meshSubDivisions = 24;

} // namespace

AMLLMeshRenderer::AMLLMeshRenderer(QRandomGenerator *random)
    : m_random(random ? *random : *QRandomGenerator::global())
{
}

void AMLLMeshRenderer::applyPoint(ControlPoint &target, const AMLLPoint &point, int w, int h)
{
    target.location = {float(point.x), float(point.y)};
    target.uRot = float(point.ur * std::numbers::pi / 180);
    target.vRot = float(point.vr * std::numbers::pi / 180);
    // A factor of 1 makes the tangent as long as the gap between points, 0.4 for 6 points across
    // −1 to 1. The max avoids a division by zero on a grid one point wide.
    target.uScale = float(point.up * 2 / std::max(w - 1, 1));
    target.vScale = float(point.vp * 2 / std::max(h - 1, 1));
    // At angle 0 the u tangent points along x and the v tangent along y, which matches the regular
    // grid setAlbum starts from.
    target.uTangent = {std::cos(target.uRot) * target.uScale, std::sin(target.uRot) * target.uScale};
    target.vTangent = {-std::sin(target.vRot) * target.vScale, std::cos(target.vRot) * target.vScale};
}

bool AMLLMeshRenderer::setAlbum(const QByteArray &texture, const QString &key)
{
    // m_albumKey holds no value before the first call, so even an empty key is applied once.
    if (m_albumKey == key)
        return false;
    m_albumKey = key;
    if (texture.size() != AlbumTexture::byteCount)
        return false;

    // True for about one cover in five. The others pick a preset, so the list must hold at least
    // one.
    const bool generated = m_random.generateDouble() > 0.8;
    const QList<AMLLPreset> &presets = amllControlPointPresets();
    const AMLLPreset preset = generated ? amllGenerateControlPoints(6, 6, m_random)
                                        : presets[int(m_random.bounded(int(presets.size())))];
    const int w = preset.width;
    const int h = preset.height;

    BHPMesh mesh;
    mesh.subDivisions = meshSubDivisions;
    mesh.cpW = w;
    mesh.cpH = h;
    // Points start evenly spread from −1 to 1, since the configuration need not name each of them.
    // The divisions need w and h of at least 2.
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            ControlPoint p;
            p.location = {float(j) / float(w - 1) * 2 - 1, float(i) / float(h - 1) * 2 - 1};
            p.uTangent = {2.0f / float(w - 1), 0};
            p.vTangent = {0, 2.0f / float(h - 1)};
            mesh.points << p;
        }
    }
    // Must precede updateMesh, which fills the buffer but does not size it.
    mesh.resize((w - 1) * meshSubDivisions, (h - 1) * meshSubDivisions);
    for (const AMLLPoint &p : preset.conf) {
        // A point outside the grid would land in another row or beyond the list.
        if (p.cx >= 0 && p.cx < w && p.cy >= 0 && p.cy < h)
            applyPoint(mesh.points[p.cy * w + p.cx], p, w, h);
    }
    mesh.updateMesh();

    MeshState state;
    // Copied, not moved: the mesh goes on into the Morph, which recomputes its own vertices.
    state.vertices = mesh.vertexData;
    state.indices = mesh.indexData;
    state.indexCount = int(mesh.indexData.size());
    state.texture = texture;
    state.serial = m_nextSerial++;
    m_states.push_back(std::move(state));
    // The drift starts at the shape just built, towards random points on a grid of the same size.
    m_morph = Morph{std::move(mesh), w, h, preset.conf, amllGenerateControlPoints(w, h, m_random).conf, 0};
    return true;
}

void AMLLMeshRenderer::stepMorph(double ms)
{
    if (!m_morph || m_states.empty())
        return;
    Morph &morph = *m_morph;
    // One drift takes 9 s at energy 0, 6 s at 0.5 and 3 s from 1 up, in the time passed in.
    // Without the cap the divisor would reach zero at 1.5.
    morph.t += (ms / 1000) / (9 - 6 * std::min(energy, 1.0));
    if (morph.t >= 1) {
        // The target just reached becomes the start, so the shape does not jump when a new target
        // is drawn.
        morph.from = morph.to;
        morph.to = amllGenerateControlPoints(morph.width, morph.height, m_random).conf;
        morph.t = 0;
    }
    // Smoothstep: the drift starts and ends at zero speed. A t of 0.25 gives about 0.16.
    const double e = morph.t * morph.t * (3 - 2 * morph.t);
    // The lists are matched by grid position, not by order. A point found in only one of them is
    // left as it is.
    QHash<int, AMLLPoint> targets;
    for (const AMLLPoint &g : morph.to)
        targets.insert(g.cy * morph.width + g.cx, g);
    BHPMesh &mesh = morph.mesh;
    const auto blend = [e](double a, double b) { return float(a) + (float(b) - float(a)) * float(e); };
    for (const AMLLPoint &f : morph.from) {
        const auto g = targets.constFind(f.cy * morph.width + f.cx);
        const int index = f.cy * mesh.cpW + f.cx;
        if (g == targets.constEnd() || f.cx < 0 || f.cx >= mesh.cpW || index < 0 || index >= mesh.points.size())
            continue;
        const AMLLPoint blended{f.cx, f.cy, blend(f.x, g->x), blend(f.y, g->y), blend(f.ur, g->ur),
                                blend(f.vr, g->vr), blend(f.up, g->up), blend(f.vp, g->vp)};
        applyPoint(mesh.points[index], blended, morph.width, morph.height);
    }
    mesh.updateMesh();
    MeshState &newest = m_states.back();
    if (newest.vertices.size() >= mesh.vertexData.size()) {
        std::copy(mesh.vertexData.begin(), mesh.vertexData.end(), newest.vertices.begin());
        ++newest.shapeVersion;
    }
}

std::optional<MeshUniforms> AMLLMeshRenderer::encode(double time, int width, int height)
{
    if (width <= 0 || height <= 0 || m_states.empty())
        return std::nullopt;
    // The first frame has no predecessor and counts as 0 ms. Only the upper end is capped, so time
    // must not run backwards.
    const double dt = m_lastTick ? std::min((time - *m_lastTick) * 1000, 100.0) : 0;
    m_lastTick = time;
    m_frameTime += dt * flowSpeed;
    // At 0.06 or less the shape stands still, while the clock and the fade carry on.
    if (flowSpeed > 0.06)
        stepMorph(dt * std::min(flowSpeed, 1.5));

    MeshState &newest = m_states.back();
    // At dt / 500 a frame, 1.1 is reached after 550 ms. The older meshes go one frame later, once
    // the new one has been at full weight. The erase invalidates newest, so nothing after it may
    // use that reference.
    if (newest.alpha >= 1.1)
        m_states.erase(m_states.begin(), m_states.end() - 1);
    else
        newest.alpha = std::min(newest.alpha + dt / 500, 1.1);

    MeshUniforms uniforms;
    uniforms.aspect = float(double(width) / height);
    uniforms.volume = float(volume);
    uniforms.alpha = 1;
    const double angle = 0.12 * high;
    uniforms.sinAngle = float(std::sin(angle));
    uniforms.cosAngle = float(std::cos(angle));
    uniforms.bass = float(bass);
    uniforms.kick = float(kick);
    uniforms.time = float(m_frameTime / 1000);
    return uniforms;
}

double AMLLMeshRenderer::compositeAlpha(double alpha)
{
    if (alpha < 0)
        return 0;
    // Eases in and out: 0.25 gives about 0.15, 0.5 gives 0.5, and levels from 1 to 1.1 stay at 1.
    return (1 - std::cos(std::numbers::pi * std::min(alpha, 1.0))) / 2;
}
