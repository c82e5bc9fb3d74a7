#pragma once

#include "Model/Music/Background/BHPMesh.h"
#include "Model/Music/Background/ControlPoints.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class QRandomGenerator;

// What the mesh shaders read each frame, in their order.
struct MeshUniforms
{
    float aspect = 1;
    float volume = 0;
    float alpha = 1;
    float sinAngle = 0;
    float cosAngle = 1;
    float bass = 0;
    float kick = 0;
    float time = 0;
};

// The state of the moving album background: the live meshes (the newest is the current cover's,
// the older ones stay frozen under it until it has faded in), the drift of the newest mesh and the
// animation clock. The scene graph draws what it holds; nothing here touches the graphics device.
// Main thread only.
class AMLLMeshRenderer
{
public:
    struct MeshState
    {
        std::vector<float> vertices;
        std::vector<quint32> indices;
        int indexCount = 0;
        QByteArray texture; // AlbumTexture's 32 × 32 premultiplied RGBA
        double alpha = 0;   // fade-in level, 0…1.1
        quint64 serial = 0; // tells the meshes apart across frames
        quint64 shapeVersion = 0; // moves on each change of vertices
    };

    struct Morph
    {
        BHPMesh mesh;
        int width = 0;
        int height = 0;
        QList<AMLLPoint> from;
        QList<AMLLPoint> to;
        double t = 0;
    };

    // Draws from random (the system source when none); the caller keeps it alive.
    explicit AMLLMeshRenderer(QRandomGenerator *random = nullptr);

    // Starts a cross-fade to a cover (AlbumTexture::prepareAlbum's pixels) unless key is the one
    // applied last; false when nothing changed. A repeated key is ignored even after a failure.
    bool setAlbum(const QByteArray &texture, const QString &key);

    // Advances the animation to time (seconds) for a width × height target and gives the frame's
    // uniforms; none when the target is empty or there is nothing to draw. Frames more than 100 ms
    // apart count as 100 ms, so a pause resumes without a jump.
    std::optional<MeshUniforms> encode(double time, int width, int height);
    void stepMorph(double ms);

    const std::vector<MeshState> &states() const { return m_states; }
    const std::optional<Morph> &morph() const { return m_morph; }
    const std::optional<QString> &albumKey() const { return m_albumKey; }
    double frameTime() const { return m_frameTime; }

    // The composite weight of a mesh at fade level alpha: (1 − cos(π · min(alpha, 1))) ÷ 2.
    static double compositeAlpha(double alpha);
    // Sets a grid point from a configuration point of a w × h grid (degrees to radians, factors to
    // tangent lengths).
    static void applyPoint(ControlPoint &target, const AMLLPoint &point, int w, int h);

    // Animation inputs, written every frame by the view.
    double energy = 0;
    double flowSpeed = 1;
    double volume = 0;
    double bass = 0;
    double kick = 0;
    double high = 0;

private:
    QRandomGenerator &m_random;
    std::vector<MeshState> m_states;
    double m_frameTime = 0;
    std::optional<double> m_lastTick;
    std::optional<QString> m_albumKey;
    std::optional<Morph> m_morph;
    quint64 m_nextSerial = 1;
};
