/*
 * Builds the desktop's shared objects in one fixed order and owns them until the area is
 * destroyed.
 */
#include "App/DesktopServices.h"

#include "Kit/Controls/NoWindowDragAreas.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Views/Dock/DockState.h"

DesktopServices::DesktopServices(const Setup &setup)
{
    // Comes before the system state, whose constructor takes it by reference; members are
    // destroyed in reverse order, so it also outlives that state.
    m_confirm = std::make_unique<ConfirmCenter>();
    m_panels = std::make_unique<PanelCenter>();
    // The system applies the interface language before anything shows text.
    m_system = std::make_unique<SystemState>(setup.clock, setup.defaults, setup.localization, *m_confirm);
    m_menus = std::make_unique<ContextMenuCenter>();
    m_noWindowDragAreas = std::make_unique<NoWindowDragAreas>();
    m_dock = std::make_unique<DockState>();
}

DesktopServices::~DesktopServices() = default;
