#include "Model/SystemState/AppWindows.h"

#include "Model/SystemState/WindowTable.h"

AppWindows::AppWindows(WindowTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
}

void AppWindows::registerWindows(AppID app, AppWindowModels &models)
{
    m_registered.insert(app, &models);
}

AppWindowModels *AppWindows::registered(AppID app) const
{
    return m_registered.value(app).data();
}

std::optional<WindowKey> AppWindows::openWindow(AppID app, const AppWindowModels::NewWindow &window,
                                                std::optional<QPointF> point)
{
    AppWindowModels *models = registered(app);
    const std::optional<WindowKey> key = models ? models->makeWindow(window) : std::nullopt;
    if (!key)
        return std::nullopt;
    Q_EMIT modelsChanged();
    m_table.placeWindow(*key, point);
    return key;
}

QObject *AppWindows::model(const WindowKey &key) const
{
    const AppWindowModels *models = registered(key.owner());
    return models ? models->model(key) : nullptr;
}

QString AppWindows::windowTitle(const WindowKey &key) const
{
    const AppWindowModels *models = registered(key.owner());
    return models ? models->windowTitle(key) : QString();
}

void AppWindows::windowClosed(const WindowKey &key)
{
    AppWindowModels *models = registered(key.owner());
    if (!models)
        return;
    const bool hadModel = models->model(key);
    models->windowClosed(key);
    if (hadModel)
        Q_EMIT modelsChanged();
}

#include "moc_AppWindows.cpp"

void AppWindows::setQuitHandler(AppID app, std::function<bool()> handler)
{
    m_quitHandlers.insert(app, std::move(handler));
}

bool AppWindows::runQuitHandler(AppID app)
{
    const auto handler = m_quitHandlers.value(app);
    return !handler || handler();
}

bool AppWindows::runQuitHandlers()
{
    bool finished = true;
    const auto handlers = m_quitHandlers;
    for (const auto &handler : handlers) {
        if (handler && !handler())
            finished = false;
    }
    return finished;
}

void AppWindows::setLeaveCheck(std::function<bool()> check)
{
    m_leaveCheck = std::move(check);
}

void AppWindows::setCloseGuard(std::function<bool(const WindowKey &)> guard)
{
    m_closeGuard = std::move(guard);
}

bool AppWindows::guardClose(const WindowKey &key)
{
    return m_closeGuard && m_closeGuard(key);
}
