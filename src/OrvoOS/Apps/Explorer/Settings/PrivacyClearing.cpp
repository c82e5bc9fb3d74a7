/*
 * Runs one clear at a time, from the history to the engine's answer about website data. clear
 * raises the clearing flag, empties the history, listens for a single answer and then asks for the
 * website data to go; finish lowers the flag and sets the outcome.
 */
#include "Apps/Explorer/Settings/PrivacyClearing.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserServices.h"

PrivacyClearing::PrivacyClearing(QObject *parent) : QObject(parent) {}

void PrivacyClearing::setBrowser(BrowserServices *browser)
{
    if (assignChanged(m_browser, browser))
        Q_EMIT browserChanged();
}

void PrivacyClearing::clear()
{
    if (m_clearing || !m_browser)
        return;
    setClearing(true);
    m_browser->history().clear();
    // Only this clear's answer: the services may answer before clearWebsiteData returns.
    connect(m_browser, &BrowserServices::websiteDataCleared, this, [this](bool cleared) {
        // The answer is queued, so even one given inside clearWebsiteData reaches finish only
        // after clear has returned, and the clearing state lasts past the call.
        QMetaObject::invokeMethod(this, [this, cleared] { finish(cleared); }, Qt::QueuedConnection);
    }, Qt::SingleShotConnection);
    m_browser->clearWebsiteData();
}

void PrivacyClearing::finish(bool websiteDataCleared)
{
    // Until the outcome is set on the next line, it still holds the previous clear's result.
    setClearing(false);
    setOutcome(websiteDataCleared ? Outcome::cleared : Outcome::historyOnly);
}

QString PrivacyClearing::outcomeRaw() const
{
    switch (m_outcome) {
    case Outcome::none: break;
    case Outcome::cleared: return QStringLiteral("cleared");
    case Outcome::historyOnly: return QStringLiteral("historyOnly");
    }
    return QStringLiteral("none");
}

void PrivacyClearing::setClearing(bool value)
{
    if (assignChanged(m_clearing, value))
        Q_EMIT clearingChanged();
}

void PrivacyClearing::setOutcome(Outcome value)
{
    if (assignChanged(m_outcome, value))
        Q_EMIT outcomeChanged();
}

#include "moc_PrivacyClearing.cpp"
