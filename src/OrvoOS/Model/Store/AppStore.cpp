/*
 * Answers what the store's pages read by asking StoreCatalog for the fixed lists and
 * StoreUpdateStatus for what the updater's phase means, and turns clicks into calls on the system
 * and the updater. setEngine() supplies the updater; before that, and again once it is destroyed,
 * phase() reads as idle. Status, version line and button are worked out afresh at each read, so
 * updateChanged is what makes the pages read them again.
 */
#include "Model/Store/AppStore.h"

#include "Core/Localization/Localization.h"
#include "Model/Store/StoreCatalog.h"
#include "Model/SystemState/SystemState.h"

#include <QVariantMap>

AppStore::AppStore(const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_system(setup.system)
    , m_site(setup.site)
{
}

void AppStore::setEngine(ExplorerUpdate *update, const std::optional<ExplorerRuntime> &running)
{
    // Cut first, so that giving the same updater twice doesn't connect it twice, and a replaced
    // one no longer refreshes the pages.
    if (m_update)
        disconnect(m_update, nullptr, this, nullptr);
    m_update = update;
    m_running = running ? std::optional<StoreUpdateStatus::Version>({running->version, running->build}) : std::nullopt;
    if (m_update) {
        connect(m_update, &ExplorerUpdate::phaseChanged, this, &AppStore::updateChanged);
        // The QPointer is already null when destroyed is emitted, so the pages that read again
        // find the idle phase.
        connect(m_update, &QObject::destroyed, this, &AppStore::updateChanged);
    }
    Q_EMIT updateChanged();
}

QVariantList AppStore::applications() const
{
    QVariantList rows;
    for (AppID app : StoreCatalog::applications()) {
        const StoreCatalog::AppText text = StoreCatalog::appText(app);
        rows.append(QVariantMap{{QStringLiteral("app"), AppIDs::rawValue(app)},
                                {QStringLiteral("name"), text.name},
                                {QStringLiteral("line"), text.line}});
    }
    return rows;
}

QString AppStore::developerHost() const
{
    return StoreCatalog::developerHost(m_site);
}

QString AppStore::signUpMessage() const
{
    return LF(QStringLiteral("To sign up for a developer and submit your apps, go to %@"), {developerHost()});
}

ExplorerUpdate::Phase AppStore::phase() const
{
    return m_update ? m_update->phase() : ExplorerUpdate::Phase::idle;
}

QString AppStore::statusText() const
{
    return StoreUpdateStatus::status(phase(), m_update ? m_update->failureMessage() : QString()).text;
}

QString AppStore::statusSymbol() const
{
    // Only the text of a failure uses the message, so none is needed for the symbol.
    return StoreUpdateStatus::status(phase(), QString()).symbol;
}

QString AppStore::versionLine() const
{
    std::optional<StoreUpdateStatus::Version> offered;
    if (m_update && m_update->offered())
        offered = StoreUpdateStatus::Version{m_update->offered()->version, m_update->offered()->build};
    const auto shown = StoreUpdateStatus::version(phase(), offered, m_running);
    return shown ? LF(QStringLiteral("Version %@ (%lld)"), {shown->version, shown->build}) : QString();
}

AppStore::EngineAction AppStore::actionFor(ExplorerUpdate::Phase phase)
{
    switch (phase) {
    case ExplorerUpdate::Phase::available: return EngineAction::install;
    case ExplorerUpdate::Phase::pendingRestart: return EngineAction::restart;
    // Checking, downloading, installing and failed land here too, so the button never starts a
    // second install while one is under way.
    default: return EngineAction::open;
    }
}

AppStore::EngineAction AppStore::engineAction() const
{
    return actionFor(phase());
}

void AppStore::open(const QString &app)
{
    m_system.windows().open(app);
}

void AppStore::openDeveloperSite()
{
    const std::optional<QUrl> root = StoreCatalog::developerRoot(m_site);
    if (!root)
        return;
    // Set before the window opens, so that the address is already there for an Explorer that is
    // only now starting.
    m_system.pages().setExplorerRequest(*root);
    m_system.windows().open(AppID::explorer);
}

void AppStore::openSoftwareUpdate()
{
    m_system.pages().setSettingsPage(SettingsPage::softwareUpdate);
    m_system.windows().open(AppID::settings);
}

void AppStore::check()
{
    if (m_update)
        m_update->check();
}

void AppStore::install()
{
    if (m_update)
        m_update->install();
}

void AppStore::restart()
{
    m_system.restart();
}
