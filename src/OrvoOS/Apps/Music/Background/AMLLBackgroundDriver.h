#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"
#include "Model/Music/Background/AMLLMeshRenderer.h"
#include "Model/Music/Background/BackgroundMusicSource.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AMLLBackgroundCoordinator;

// Runs the album background: loads the cover off the main thread whenever the artwork changes,
// and, while animated, advances the meshes once per frame of the render budget (at most 60 a
// second, none while paused, minimised or at budget 0) on the engine's clock. The mesh items draw
// the newest three meshes it holds; without shaders it only prepares the blurred cover.
class AMLLBackgroundDriver : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString artwork READ artwork WRITE setArtwork NOTIFY artworkChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(BackgroundMusicSource *music READ music WRITE setMusic NOTIFY musicChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(QVariant budget READ budget WRITE setBudget NOTIFY budgetChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)
    Q_PROPERTY(QSizeF drawableSize READ drawableSize NOTIFY viewSizeChanged)
    Q_PROPERTY(int meshCount READ meshCount NOTIFY frameAdvanced)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    // The meshes drawn at once: a cross-fade interrupted by another cover still shows both fades.
    static constexpr int shownMeshes = 3;

    explicit AMLLBackgroundDriver(QObject *parent = nullptr);
    ~AMLLBackgroundDriver() override;

    QString artwork() const { return m_artwork; }
    void setArtwork(const QString &artwork);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    BackgroundMusicSource *music() const { return m_music; }
    void setMusic(BackgroundMusicSource *music);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    QVariant budget() const { return m_budget; }
    void setBudget(const QVariant &budget);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    bool animated() const { return m_animated; }
    void setAnimated(bool animated);
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    // Whole pixels, at most 420 on the long side.
    QSizeF drawableSize() const;
    int meshCount() const;
    bool running() const { return m_tick.isActive(); }

    // Slot 0 is the oldest mesh shown. Null past meshCount.
    const AMLLMeshRenderer::MeshState *meshAt(int slot) const;
    // The fade weight the composite gives the mesh in a slot, 0 past meshCount.
    Q_INVOKABLE double compositeAlpha(int slot) const;
    const MeshUniforms &uniforms() const { return m_uniforms; }
    const AMLLMeshRenderer &renderer() const { return *m_renderer; }
    // The cover blurred for views without shaders; null until loaded.
    const QImage &fallbackCover() const { return m_fallback; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void artworkChanged();
    void playingChanged();
    void musicChanged();
    void pausedChanged();
    void budgetChanged();
    void reduceMotionChanged();
    void animatedChanged();
    void viewSizeChanged();
    void runningChanged();
    // After each frame of work; the mesh items redraw.
    void frameAdvanced();
    void fallbackCoverChanged();

private:
    struct Cover;
    void loadCover();
    void coverLoaded(quint64 generation, const Cover &cover);
    void updateRunning();
    void frame();

    EngineService<Clock> m_clock;
    std::unique_ptr<AMLLMeshRenderer> m_renderer;
    std::unique_ptr<AMLLBackgroundCoordinator> m_coordinator;
    MeshUniforms m_uniforms;
    QString m_artwork;
    bool m_playing = false;
    QPointer<BackgroundMusicSource> m_music;
    bool m_paused = false;
    QVariant m_budget;
    bool m_reduceMotion = false;
    bool m_animated = false;
    QSizeF m_viewSize;
    bool m_complete = false;
    quint64 m_coverGeneration = 0;
    QImage m_fallback;
    Scheduled m_tick;
    qint64 m_tickInterval = 0;
    std::optional<qint64> m_lastFrameMs;
};
