/*
 * Builds the network access, the account client on top of it and sync on top of the account, then
 * connects the account's sign-in and sign-out signals to sync.
 */
#include "Model/Areas/AccountServices.h"

#include "Core/Localization/Localization.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Account/CloudSync.h"

#include <QNetworkAccessManager>

AccountServices::AccountServices(const Setup &setup)
    : m_network(std::make_unique<QNetworkAccessManager>())
{
    const Localization &localization = setup.localization;
    // The language is passed as a function, so the account gets the code current at each call, not
    // the one at construction.
    m_account = std::make_unique<CalderwickID>(CalderwickID::Services{
        setup.clock, setup.defaults, setup.store, *m_network, setup.api, setup.site,
        [&localization] { return localization.code(); }});
    m_sync = std::make_unique<CloudSync>(CloudSync::Services{setup.clock, setup.defaults, *m_account, setup.reloadPreferences, setup.timeOfDay});
    QObject::connect(m_account.get(), &CalderwickID::signedIn, m_sync.get(), &CloudSync::signedIn);
    QObject::connect(m_account.get(), &CalderwickID::signedOut, m_sync.get(), &CloudSync::signedOut);
}

AccountServices::~AccountServices() = default;
