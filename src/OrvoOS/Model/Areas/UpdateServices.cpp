#include "Model/Areas/UpdateServices.h"

#include "Core/Localization/Localization.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"

#include <QNetworkAccessManager>

UpdateServices::UpdateServices(const Setup &setup)
    : m_network(std::make_unique<QNetworkAccessManager>())
    , m_alert(std::make_unique<UpdateAlert>())
    , m_panel(std::make_unique<UpdateProgressPanel>())
{
    const Localization &localization = setup.localization;
    m_update = std::make_unique<SoftwareUpdate>(
        SoftwareUpdate::Services{setup.clock, setup.defaults, setup.account, *m_network, *m_alert, *m_panel,
                                 [&localization] { return localization.code(); }},
        setup.update);
}

UpdateServices::~UpdateServices() = default;
