#include "Model/Windows/ConfirmCenter.h"

#include <QQmlEngine>

ConfirmCenter &ConfirmCenter::shared()
{
    static auto *center = new ConfirmCenter;
    return *center;
}

ConfirmCenter *ConfirmCenter::create(QQmlEngine *, QJSEngine *)
{
    ConfirmCenter *center = &shared();
    QQmlEngine::setObjectOwnership(center, QQmlEngine::CppOwnership);
    return center;
}

void ConfirmCenter::setRequest(std::optional<ConfirmRequest> request)
{
    if (!request && !m_request)
        return;
    m_request = std::move(request);
    Q_EMIT requestChanged();
}

QString ConfirmCenter::secondTitle() const
{
    return m_request && m_request->secondTitle ? *m_request->secondTitle : QString();
}

void ConfirmCenter::inform(const QString &title, const QString &message)
{
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = title;
    request.message = message;
    request.confirm = QStringLiteral("OK");
    request.icon = QStringLiteral("info");
    request.cancellable = false;
    request.action = [] {};
    setRequest(std::move(request));
}

void ConfirmCenter::confirm()
{
    if (!m_request)
        return;
    const std::function<void()> action = m_request->action;
    setRequest(std::nullopt);
    if (action)
        action();
}

void ConfirmCenter::cancel()
{
    if (!m_request)
        return;
    const std::function<void()> action = m_request->secondAction;
    setRequest(std::nullopt);
    if (action)
        action();
}
