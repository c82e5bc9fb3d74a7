#include "CChromium/ChromiumRuntime.h"

#include "CChromium/ChromiumLoader.h"
#include "CChromium/EngineCopy.h"
#include "CChromium/EngineManifest.h"
#include "Platform/AppPaths.h"

#include <ORVOChromium.h>

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtGui/private/qopenglcontext_p.h>

#include <cstring>
#include <utility>

namespace {

// As Qt Quick picks its scene graph: set in code, else from the environment.
bool softwareSceneGraph()
{
    QString backend = QQuickWindow::sceneGraphBackend();
    if (backend.isEmpty())
        backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (backend.isEmpty())
        backend = qEnvironmentVariable("QMLSCENE_DEVICE");
    return backend == QLatin1String("software");
}

// Qt WebEngine reads the GL context it would share with the scene graph as it starts, to learn
// the display's GL, also where it draws pages without GL. The software scene graph shares none,
// so the engine's start makes one: a desktop that never shows a page loads no GL driver. Made or
// not (a machine without GL), it is there to be read.
void provideSharedContext()
{
    if (!softwareSceneGraph() || qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    QObject::connect(context, &QObject::destroyed, [context] {
        if (qt_gl_global_share_context() == context)
            qt_gl_set_global_share_context(nullptr);
    });
    qt_gl_set_global_share_context(context);
}

} // namespace

void ChromiumRuntime::stripEngineArguments(int &argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--webEngineArgs") == 0) {
            argv[i] = nullptr;
            argc = i;
            return;
        }
    }
}

QString ChromiumRuntime::sessionText(const QUuid &session)
{
    return session.toString(QUuid::WithoutBraces).toUpper();
}

void ChromiumRuntime::prepareApplication()
{
    // Qt WebEngine hands the scene graph the engine's GL textures through a context shared with
    // it, which the application object makes only when asked before it exists. The software scene
    // graph draws pages from pictures instead, and a shared context made now would load a GL
    // driver into a desktop that may never show a page.
    if (softwareSceneGraph())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

ChromiumRuntime::ChromiumRuntime(const Options &options) : m_publicKey(options.publicKey)
{
    const QList<ExplorerRuntime> installations = ExplorerRuntime::installations(options.enginesDir, options.bundleFrameworks);
    for (const ExplorerRuntime &candidate : installations) {
        // One start cut short may be a power cut or another part's crash; several in a row are
        // the engine's.
        if (candidate.installed && candidate.startsCutShort() >= startsCutShortBeforePassedOver) {
            candidate.markStartFailed();
            continue;
        }
        if (candidate.installed && !EngineManifest::verify(candidate.frameworks, m_publicKey))
            continue;
        m_candidates.append(candidate);
    }
    if (m_candidates.isEmpty())
        return;
    m_running = m_candidates.first();
    m_bridge = std::make_unique<ChromiumBridge>([this] { endStarting(); });
    if (!QCoreApplication::instance())
        prepareApplication();
}

ChromiumRuntime::~ChromiumRuntime() = default;

void ChromiumRuntime::setStartParameters(const QString &profileRoot, std::function<QStringList()> languages)
{
    m_profileRoot = profileRoot;
    m_languages = std::move(languages);
}

bool ChromiumRuntime::start()
{
    if (m_attemptedStart)
        return m_started;
    m_attemptedStart = true;
    // A profile folder that cannot be made is no fault of the engine, so it marks nothing.
    if (!m_bridge || m_profileRoot.isEmpty() || !QDir().mkpath(m_profileRoot))
        return false;
    provideSharedContext();
    if (!load())
        return false;
    const QStringList languages = m_languages ? m_languages() : QStringList();
    m_started = m_engine->startWithProfileRoot(m_profileRoot, languages.join(u','));
    if (!m_started) {
        endStarting();
        m_running->markStartFailed();
    }
    return m_started;
}

bool ChromiumRuntime::load()
{
    if (m_engine)
        return true;
    while (!m_candidates.isEmpty()) {
        m_running = m_candidates.takeFirst();
        // Opening the library already runs the engine's code.
        m_running->markStarting();
        m_starting = true;
        if (ORVOChromiumRuntime *engine = open(*m_running)) {
            m_engine = engine;
            m_engine->setDownloadDelegate(m_downloads);
            m_bridge->attach(m_engine);
            return true;
        }
        endStarting();
    }
    return false;
}

ORVOChromiumRuntime *ChromiumRuntime::open(const ExplorerRuntime &candidate)
{
    if (!candidate.installed)
        return ORVOLoadChromium(candidate.frameworks);
    if (!QDir().mkpath(AppPaths::cachesDir()))
        return nullptr;
    auto copy = std::make_unique<QTemporaryDir>(AppPaths::cachesDir() + QStringLiteral("/Engine-XXXXXX"));
    if (!copy->isValid() || !EngineCopy::copyVerified(candidate.frameworks, m_publicKey, copy->path()))
        return nullptr;
    ORVOChromiumRuntime *engine = ORVOLoadChromium(copy->path());
    // The engine runs its helper from the copy for as long as it runs.
    if (engine)
        m_copy = std::move(copy);
    return engine;
}

void ChromiumRuntime::endStarting()
{
    if (!std::exchange(m_starting, false))
        return;
    m_running->clearStarting();
}

QString ChromiumRuntime::problem() const
{
    if (!m_bridge)
        return notInstalled;
    return m_attemptedStart && !m_started ? cannotStart : QString();
}

void ChromiumRuntime::shutdown(std::function<void()> completion)
{
    // The program got to its quit: whatever the engine did, it did not end the program.
    endStarting();
    if (m_engine && m_started) {
        m_engine->shutdown([this, completion = std::move(completion)] {
            m_ended = true;
            if (completion)
                completion();
        });
    } else if (completion)
        completion();
}

void ChromiumRuntime::release()
{
    // A running engine's objects are left to the end of the process.
    if (m_started && !m_ended)
        return;
    delete std::exchange(m_engine, nullptr);
}

void ChromiumRuntime::endPrivateSession(const QUuid &session)
{
    if (m_engine)
        m_engine->endPrivateSession(sessionText(session));
}

void ChromiumRuntime::clearWebsiteData(std::function<void(bool cleared)> completion)
{
    if (!start()) {
        if (completion)
            completion(false);
        return;
    }
    m_engine->clearWebsiteData(std::move(completion));
}

void ChromiumRuntime::setDownloadDelegate(ORVOChromiumDownloadDelegate *delegate)
{
    m_downloads = delegate;
    if (m_engine)
        m_engine->setDownloadDelegate(delegate);
}
