#pragma once

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QStringList>
#include <QtGui/private/qrhi_p_p.h>
#include <QtGui/private/qshader_p.h>

namespace Benchmark {

namespace PipelineAccess {
// The graphics backend's list of live resources sits behind QRhi's private pointer; an explicit
// instantiation may name a private member, which is the one way to reach it without patching Qt.
struct Implementation
{
    using type = QRhiImplementation *QRhi::*;
    friend type member(Implementation);
};
template <typename Tag, typename Tag::type Member>
struct Reach
{
    friend typename Tag::type member(Tag) { return Member; }
};
template struct Reach<Implementation, &QRhi::d>;
} // namespace PipelineAccess

// The graphics pipelines a window's scene creates while watched: after each frame it drew, the
// pipelines alive that were not the frame before, each described by its shaders (named after the
// shader files in the program's resources; a vertex shader the renderer rewrote to merge a batch
// matches none), its blending and the format of its render target.
class PipelineWatch
{
public:
    explicit PipelineWatch(QQuickWindow &window)
        : m_window(window)
    {
        QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.qsb")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                m_shaderNames.insert(QShader::fromSerialized(file.readAll()), path.section(QLatin1Char('/'), -1));
        }
        m_looking = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { look(); },
                                     Qt::DirectConnection);
    }

    ~PipelineWatch() { QObject::disconnect(m_looking); }

    // Starts or stops recording the new ones.
    void record(bool on)
    {
        QMutexLocker lock(&m_mutex);
        m_recording = on;
        if (on)
            m_created.clear();
    }

    QStringList created()
    {
        QMutexLocker lock(&m_mutex);
        return m_created;
    }

private:
    // On the render thread, after a frame.
    void look()
    {
        auto *rhi = static_cast<QRhi *>(
            m_window.rendererInterface()->getResource(&m_window, QSGRendererInterface::RhiResource));
        if (!rhi)
            return;
        QRhiImplementation *backend = rhi->*member(PipelineAccess::Implementation{});
        QSet<QRhiResource *> alive;
        for (QRhiResource *resource : backend->activeResources()) {
            if (resource->resourceType() == QRhiResource::GraphicsPipeline)
                alive.insert(resource);
        }
        QMutexLocker lock(&m_mutex);
        for (QRhiResource *resource : alive) {
            if (m_recording && !m_alive.contains(resource))
                m_created.append(describe(*static_cast<QRhiGraphicsPipeline *>(resource)));
        }
        m_alive = alive;
    }

    QString describe(const QRhiGraphicsPipeline &pipeline)
    {
        QStringList shaders;
        for (auto stage = pipeline.cbeginShaderStages(); stage != pipeline.cendShaderStages(); ++stage)
            shaders.append(m_shaderNames.value(stage->shader(), QStringLiteral("(rewritten for a merged batch)")));
        const QRhiGraphicsPipeline::TargetBlend blend
            = pipeline.cbeginTargetBlends() != pipeline.cendTargetBlends() ? *pipeline.cbeginTargetBlends()
                                                                             : QRhiGraphicsPipeline::TargetBlend();
        QStringList format;
        for (quint32 word : pipeline.renderPassDescriptor()->serializedFormat())
            format.append(QString::number(word));
        return QStringLiteral("%1 | blend %2 (%3,%4) | depth test %5 write %6 | stencil %7 | topology %8 | "
                              "samples %9 | target %10")
            .arg(shaders.join(QLatin1Char('+')))
            .arg(blend.enable ? QStringLiteral("on") : QStringLiteral("off"))
            .arg(int(blend.srcColor))
            .arg(int(blend.dstColor))
            .arg(pipeline.hasDepthTest())
            .arg(pipeline.hasDepthWrite())
            .arg(pipeline.hasStencilTest())
            .arg(int(pipeline.topology()))
            .arg(pipeline.sampleCount())
            .arg(format.join(QLatin1Char(',')));
    }

    QQuickWindow &m_window;
    QMetaObject::Connection m_looking;
    QHash<QShader, QString> m_shaderNames;
    QSet<QRhiResource *> m_alive;
    QMutex m_mutex;
    bool m_recording = false;
    QStringList m_created;
};

} // namespace Benchmark
