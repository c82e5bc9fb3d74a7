#include "Apps/Music/Background/QuietPasses.h"

#include <QSGTexture>
#include <QSGTextureProvider>

QuietPasses::QuietPasses(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Its paint step, on the render thread, is where the passes' textures can be reached.
    setFlag(ItemHasContents);
}

QList<QQuickItem *> QuietPasses::passes() const
{
    QList<QQuickItem *> passes;
    for (const QPointer<QQuickItem> &pass : m_passes) {
        if (pass)
            passes.append(pass);
    }
    return passes;
}

void QuietPasses::setPasses(const QList<QQuickItem *> &passes)
{
    m_passes.clear();
    for (QQuickItem *pass : passes)
        m_passes.append(pass);
    Q_EMIT passesChanged();
    update();
}

QSGNode *QuietPasses::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    for (const QPointer<QQuickItem> &pass : std::as_const(m_passes)) {
        QSGTextureProvider *provider = pass && pass->isTextureProvider() ? pass->textureProvider() : nullptr;
        QSGTexture *texture = provider ? provider->texture() : nullptr;
        if (!texture || m_quiet.contains(texture))
            continue;
        // Only the pass's own request for another frame goes; its readers still hear that the
        // texture changed, which they need to draw it.
        QObject::disconnect(texture, SIGNAL(updateRequested()), pass, SLOT(update()));
        m_quiet.append(texture);
    }
    delete old;
    return nullptr;
}
