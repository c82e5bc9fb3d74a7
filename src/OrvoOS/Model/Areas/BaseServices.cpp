#include "Model/Areas/BaseServices.h"

#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Platform/AppLifecycle.h"
#include "Platform/UserDefaults.h"

BaseServices::BaseServices(const Setup &setup)
    : m_clock(setup.clock)
{
    m_defaults = std::make_unique<UserDefaults>(setup.defaultsPath, m_clock);
    m_localization = std::make_unique<Localization>(ResourceBundle::path());
    // L() and LF() read the installed table, as tr() reads Qt's installed translator; it is the
    // one thing the roots make reachable without being handed over.
    m_previousLocalization = Localization::installed();
    Localization::install(m_localization.get());
    m_scheduler = std::make_unique<WorkScheduler>(setup.pressure, m_clock);
    m_lifecycle = std::make_unique<AppLifecycle>(m_clock, *m_defaults);
}

BaseServices::~BaseServices()
{
    if (Localization::installed() == m_localization.get())
        Localization::install(m_previousLocalization);
}
