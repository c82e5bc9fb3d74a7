#pragma once

#include "CChromium/ExplorerRuntime.h"
#include "Model/Store/StoreUpdateStatus.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>

#include <optional>

class SystemState;

// The store's pages read the system and the engine updater through this one object; it keeps
// nothing of its own. Until the browser has started there is no updater: the Updates page then
// shows the idle status and "OPEN", and Check does nothing.
class AppStore : public QObject
{
    Q_OBJECT
    // Rows of the Applications page: {app (raw value), name, line}, looked up already.
    Q_PROPERTY(QVariantList applications READ applications CONSTANT)
    Q_PROPERTY(QString developerHost READ developerHost CONSTANT)
    // Where to sign up as a developer: a sentence ending with the developer website's host.
    Q_PROPERTY(QString signUpMessage READ signUpMessage CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY updateChanged)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY updateChanged)
    // Empty when there is no version to show.
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY updateChanged)
    Q_PROPERTY(EngineAction engineAction READ engineAction NOTIFY updateChanged)

public:
    // The engine card's one button.
    enum class EngineAction { open, install, restart };
    Q_ENUM(EngineAction)

    struct Setup
    {
        SystemState &system;
        // The developer website; its root is what the Developer page opens.
        QUrl site;
    };

    explicit AppStore(const Setup &setup, QObject *parent = nullptr);

    // The updater and the engine loaded at start (none when no installation loaded), given when
    // the browser starts.
    static EngineAction actionFor(ExplorerUpdate::Phase phase);

    void setEngine(ExplorerUpdate *update, const std::optional<ExplorerRuntime> &running);

    QVariantList applications() const;
    QString developerHost() const;
    QString signUpMessage() const;
    QString statusText() const;
    QString statusSymbol() const;
    QString versionLine() const;
    EngineAction engineAction() const;

    Q_INVOKABLE void open(const QString &app);
    // Explorer shows the developer website's root; nothing when the site is no address.
    Q_INVOKABLE void openDeveloperSite();
    // Settings opens on its Software Update pane.
    Q_INVOKABLE void openSoftwareUpdate();
    Q_INVOKABLE void check();
    Q_INVOKABLE void install();
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void updateChanged();

private:
    ExplorerUpdate::Phase phase() const;

    SystemState &m_system;
    QUrl m_site;
    QPointer<ExplorerUpdate> m_update;
    std::optional<StoreUpdateStatus::Version> m_running;
};
