#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSGTexture>
#include <QtQml/qqmlregistration.h>

// Keeps a chain of live texture passes (ShaderEffectSources) from asking for frames of their
// own. A live pass whose source changes while a frame is being prepared asks for one more frame,
// although that frame already draws the pass anew; for a chain redrawn on every frame of an
// animation this doubles the frames drawn. The chain's owner asks for every frame it needs.
class QuietPasses : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QQuickItem *> passes READ passes WRITE setPasses NOTIFY passesChanged)

public:
    explicit QuietPasses(QQuickItem *parent = nullptr);

    QList<QQuickItem *> passes() const;
    void setPasses(const QList<QQuickItem *> &passes);

Q_SIGNALS:
    void passesChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QList<QPointer<QQuickItem>> m_passes;
    // The passes whose textures were quietened, on the render thread.
    QList<QPointer<QSGTexture>> m_quiet;
};
