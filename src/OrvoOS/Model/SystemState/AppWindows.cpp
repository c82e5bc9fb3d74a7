/*
 * Keeps each app's window models, quit check and quit handler by AppID, and the window table
 * consults them as it opens, closes and quits. Models are held through QPointers, so a destroyed
 * registration looks like an app that never registered. Leaving runs mayQuit() then
 * runQuitHandler() for one app, or mayLeave() then runQuitHandlers() for all; endAll() runs the
 * apps' checks and handlers without heeding an answer.
 */
#include "Model/SystemState/AppWindows.h"

#include "Model/SystemState/WindowTable.h"

#include <algorithm>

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
    // The app keeps the model under its key by now, so whoever looks it up on this signal finds it
    // before the window is placed.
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
    // Asked before the app is told, since it may let the model go during the call and the answer
    // would then be lost.
    const bool hadModel = models->model(key);
    models->windowClosed(key);
    if (hadModel)
        Q_EMIT modelsChanged();
}

#include "moc_AppWindows.cpp"

void AppWindows::setQuitCheck(AppID app, std::function<bool()> check)
{
    m_quitChecks.insert(app, std::move(check));
}

void AppWindows::setQuitHandler(AppID app, std::function<void()> handler)
{
    m_quitHandlers.insert(app, std::move(handler));
}

void AppWindows::setLeaveCheck(std::function<bool()> check)
{
    m_leaveCheck = std::move(check);
}

bool AppWindows::mayQuit(AppID app)
{
    const auto check = m_quitChecks.value(app);
    return !check || check();
}

void AppWindows::runQuitHandler(AppID app)
{
    if (const auto handler = m_quitHandlers.value(app))
        handler();
}

bool AppWindows::mayLeave()
{
    if (m_leaveCheck && !m_leaveCheck())
        return false;
    // Iterated as a copy, so a check that registers another can't upset the loop. A QHash has no
    // set order: no app's check may count on running before another's.
    const auto checks = m_quitChecks;
    return std::all_of(checks.cbegin(), checks.cend(), [](const std::function<bool()> &check) {
        return !check || check();
    });
}

void AppWindows::runQuitHandlers()
{
    const auto handlers = m_quitHandlers;
    for (const auto &handler : handlers) {
        if (handler)
            handler();
    }
}

void AppWindows::endAll()
{
    const auto checks = m_quitChecks;
    for (const auto &check : checks) {
        if (check)
            check();
    }
    runQuitHandlers();
}

void AppWindows::setCloseGuard(std::function<bool(const WindowKey &)> guard)
{
    m_closeGuard = std::move(guard);
}

bool AppWindows::guardClose(const WindowKey &key)
{
    return m_closeGuard && m_closeGuard(key);
}
