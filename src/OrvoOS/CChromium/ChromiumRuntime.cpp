#include "CChromium/ChromiumRuntime.h"

#include "CChromium/ChromiumLoader.h"
#include "CChromium/EngineManifest.h"

#include <ORVOChromium.h>

#include <QDir>

#include <cstring>
#include <utility>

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

ChromiumRuntime::ChromiumRuntime(const Options &options)
{
    const QList<ExplorerRuntime> candidates = ExplorerRuntime::installations(options.enginesDir, options.bundleFrameworks);
    for (const ExplorerRuntime &candidate : candidates) {
        if (candidate.installed && !EngineManifest::verify(candidate.frameworks, options.publicKey))
            continue;
        if (ORVOChromiumRuntime *bridge = ORVOLoadChromium(candidate.frameworks)) {
            m_bridge = bridge;
            m_running = candidate;
            return;
        }
    }
}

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
    if (!m_bridge || m_profileRoot.isEmpty())
        return false;
    // A profile folder that cannot be made is no fault of the engine, so it marks nothing.
    if (!QDir().mkpath(m_profileRoot))
        return false;
    const QStringList languages = m_languages ? m_languages() : QStringList();
    m_started = m_bridge->startWithProfileRoot(m_profileRoot, languages.join(u','));
    if (!m_started && m_running)
        m_running->markStartFailed();
    return m_started;
}

void ChromiumRuntime::shutdown(std::function<void()> completion)
{
    if (m_bridge && m_started) {
        m_bridge->shutdown([this, completion = std::move(completion)] {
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
    delete std::exchange(m_bridge, nullptr);
}

void ChromiumRuntime::endPrivateSession(const QUuid &session)
{
    if (m_bridge)
        m_bridge->endPrivateSession(sessionText(session));
}

void ChromiumRuntime::clearWebsiteData(std::function<void(bool cleared)> completion)
{
    if (!start()) {
        if (completion)
            completion(false);
        return;
    }
    m_bridge->clearWebsiteData(std::move(completion));
}

void ChromiumRuntime::setDownloadDelegate(ORVOChromiumDownloadDelegate *delegate)
{
    if (m_bridge)
        m_bridge->setDownloadDelegate(delegate);
}
