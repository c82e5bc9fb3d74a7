/*
 * Builds the alert and the progress panel first, because the update service is given references to
 * both.
 */
#include "Model/Areas/UpdateServices.h"

#include "Core/Localization/Localization.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"

UpdateServices::UpdateServices(const Setup &setup)
    : m_alert(std::make_unique<UpdateAlert>())
    , m_panel(std::make_unique<UpdateProgressPanel>())
{
    // Captured by the callback in place of the setup, so each call reads the language code current
    // then.
    const Localization &localization = setup.localization;
    m_update = std::make_unique<SoftwareUpdate>(
        SoftwareUpdate::Services{setup.clock, setup.defaults, setup.account, *m_alert, *m_panel,
                                 [&localization] { return localization.code(); }},
        setup.update);
}

UpdateServices::~UpdateServices() = default;
