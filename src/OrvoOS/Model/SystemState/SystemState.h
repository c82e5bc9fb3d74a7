#pragma once

#include "Core/Clock/Clock.h"
#include "Model/SystemState/DockStore.h"
#include "Model/SystemState/Overlays.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/SystemState/Preferences.h"
#include "Model/SystemState/WindowTable.h"

#include <QObject>

#include <functional>

class ConfirmCenter;
class Localization;
class UserDefaults;

// The one observable model of the simulated system: the power phase over the stores it is made of,
// the preferences (with appearance and languages), the window table, the overlays and banners, the
// pages and requests between apps, and the Dock. Apps reach each other only through it.
//
// QML sees it as the singleton SystemState (the composition root's instance) and its stores as
// properties (SystemState.preferences.isDark). Apps are named by their raw values ("files"),
// windows by the string form of WindowKey ("app:files"); changes that are animated carry their
// spring in the matching *Spring property or are documented at the operation.
class SystemState : public QObject
{
    Q_OBJECT

    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool prewarmingSystemUI READ prewarmingSystemUI WRITE setPrewarmingSystemUI NOTIFY prewarmingSystemUIChanged)
    Q_PROPERTY(int bootCount READ bootCount CONSTANT)
    Q_PROPERTY(Preferences *preferences READ preferencesStore CONSTANT)
    Q_PROPERTY(WindowTable *windows READ windowTable CONSTANT)
    Q_PROPERTY(Overlays *overlays READ overlaysStore CONSTANT)
    Q_PROPERTY(PageRequests *pages READ pageRequests CONSTANT)
    Q_PROPERTY(DockStore *dock READ dockStore CONSTANT)

public:
    enum class Phase { off, booting, desktop };
    Q_ENUM(Phase)

    // Times everything on the clock, keeps the preferences in the defaults, applies the interface
    // language to the localisation and asks its questions through the confirm centre. Tests
    // construct their own over a temporary UserDefaults.
    SystemState(Clock &clock, UserDefaults &defaults, Localization &localization, ConfirmCenter &confirm,
                QObject *parent = nullptr);

    Preferences &preferences() { return m_preferences; }
    const Preferences &preferences() const { return m_preferences; }
    WindowTable &windows() { return m_windows; }
    const WindowTable &windows() const { return m_windows; }
    Overlays &overlays() { return m_overlays; }
    const Overlays &overlays() const { return m_overlays; }
    PageRequests &pages() { return m_pages; }
    const PageRequests &pages() const { return m_pages; }
    DockStore &dock() { return m_dock; }
    const DockStore &dock() const { return m_dock; }

    Phase phase() const { return m_phase; }
    bool prewarmingSystemUI() const { return m_prewarmingSystemUI; }
    void setPrewarmingSystemUI(bool value);
    int bootCount() const { return 0; }
    // Boot sequence finished (spring 0.39): booting becomes desktop; off stays off.
    Q_INVOKABLE void finishBoot();
    // Clears everything, goes off (spring 0.33) and relaunches the process 1.2 s later.
    Q_INVOKABLE void restart();
    // Clears everything and goes off (spring 0.39); the process keeps running.
    Q_INVOKABLE void shutDown();
    // Clears everything, goes off (spring 0.33) and quits 0.8 s later.
    Q_INVOKABLE void restartForUpdate();
    // What restart and restartForUpdate finally do (relaunch and quit the process); nothing until
    // set.
    void setPowerActions(std::function<void()> relaunch, std::function<void()> terminate);

Q_SIGNALS:
    void phaseChanged();
    void prewarmingSystemUIChanged();

private:
    // Every app's check comes first (the Text Editor's saves its documents), so no power-off path
    // loses an edit. False when a check said no: the system stays on, every app as it was.
    bool goOff();
    Preferences *preferencesStore() { return &m_preferences; }
    WindowTable *windowTable() { return &m_windows; }
    Overlays *overlaysStore() { return &m_overlays; }
    PageRequests *pageRequests() { return &m_pages; }
    DockStore *dockStore() { return &m_dock; }

    Clock &m_clock;
    Preferences m_preferences;
    Overlays m_overlays;
    PageRequests m_pages;
    DockStore m_dock;
    WindowTable m_windows;
    Phase m_phase = Phase::booting;
    bool m_prewarmingSystemUI = true;
    std::function<void()> m_relaunch;
    std::function<void()> m_terminate;
};
