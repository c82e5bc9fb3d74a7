#pragma once

#include <memory>

class Clock;
class ConfirmCenter;
class ContextMenuCenter;
class DockState;
class Localization;
class NoWindowDragAreas;
class PanelCenter;
class SystemState;
class UserDefaults;

// The desktop and its windows: the system state (window table, overlays, pages, preferences), the
// confirm and panel centres, the context menus, the areas no window drag starts in and the Dock's
// shared state.
class DesktopServices
{
public:
    // All three outlive the area.
    struct Setup
    {
        Clock &clock;
        UserDefaults &defaults;
        Localization &localization;
    };

    explicit DesktopServices(const Setup &setup);
    ~DesktopServices();
    DesktopServices(const DesktopServices &) = delete;
    DesktopServices &operator=(const DesktopServices &) = delete;

    ConfirmCenter &confirm() const { return *m_confirm; }
    PanelCenter &panels() const { return *m_panels; }
    SystemState &system() const { return *m_system; }
    ContextMenuCenter &menus() const { return *m_menus; }
    NoWindowDragAreas &noWindowDragAreas() const { return *m_noWindowDragAreas; }
    DockState &dock() const { return *m_dock; }

private:
    std::unique_ptr<ConfirmCenter> m_confirm;
    std::unique_ptr<PanelCenter> m_panels;
    std::unique_ptr<SystemState> m_system;
    std::unique_ptr<ContextMenuCenter> m_menus;
    std::unique_ptr<NoWindowDragAreas> m_noWindowDragAreas;
    std::unique_ptr<DockState> m_dock;
};
