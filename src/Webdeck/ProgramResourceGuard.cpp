/*
 * Gives a Qt Quick profile an interceptor that blocks requests by their scheme and lets the others
 * pass unchanged.
 */
#include "ProgramResourceGuard.h"

#include <QQuickWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

namespace Webdeck {

namespace {

class ProgramResourceGuard final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().scheme() == QLatin1String("qrc"))
            info.block(true);
    }
};

} // namespace

void guardProgramResources(QObject *profile)
{
    // Null or an object of another type is left as it is. The profile, as parent, deletes the
    // interceptor.
    if (auto *quickProfile = qobject_cast<QQuickWebEngineProfile *>(profile))
        quickProfile->setUrlRequestInterceptor(new ProgramResourceGuard(quickProfile));
}

} // namespace Webdeck
