/*
 * Works out the language list and format locale from the regional choices and passes them to the
 * localization. A list the user chose wins; without one, the host's preferred languages are
 * derived from the AppleLanguages key. setLanguages updates both places, and
 * askToRestartForLanguages compares the result with the list in use since launch.
 */
#include "Model/SystemState/Preferences.h"

#include "Core/Localization/Localization.h"
#include "Core/Regional/HostLocale.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include <QPointer>

// The interface language is chosen once per launch; a new language list takes effect at the next
// start, so changing it offers a restart. The format locale follows the choices at once.

namespace {
const QString kAppleLanguages = QStringLiteral("AppleLanguages");
}

FormatLocale Preferences::formatLocale() const
{
    FormatLocale locale = m_regionalChoices.locale();
    // The 24-hour choice is kept apart from the regional choices, so it is laid over the locale
    // they produce.
    locale.uses24Hour = m_use24Hour;
    return locale;
}

void Preferences::applyLanguages()
{
    m_localization.apply(effectiveLanguages());
    updateFormatLocale();
}

void Preferences::updateFormatLocale()
{
    m_localization.setFormatLocale(formatLocale());
}

QStringList Preferences::effectiveLanguages() const
{
    if (!m_regionalChoices.languages.isEmpty())
        return m_regionalChoices.languages;
    return HostLocale::preferredLanguages(m_defaults.stringArrayValue(kAppleLanguages));
}

void Preferences::setLanguages(const QStringList &languages)
{
    // Works on a full copy so the other regional choices survive the change.
    RegionalSettings choices = m_regionalChoices;
    choices.languages = languages;
    setRegionalChoices(choices);
    // An empty list means no choice of one's own, so the key is removed rather than stored empty.
    if (languages.isEmpty())
        m_defaults.remove(kAppleLanguages);
    else
        m_defaults.set(kAppleLanguages, languages);
}

void Preferences::askToRestartForLanguages()
{
    // Going back to the launch list needs no restart: from de, en to en and back to de, en asks
    // nothing.
    if (effectiveLanguages() == m_launchLanguages)
        return;
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = L(QStringLiteral("Restart OrvoOS to use the new language?"));
    request.message = L(QStringLiteral("Apps and Explorer's web pages use your preferred languages after OrvoOS "
                                       "restarts. Your documents are saved first."));
    request.confirm = L(QStringLiteral("Restart Now"));
    request.icon = QStringLiteral("globe");
    request.cancellable = true;
    // The request may outlive this object; the QPointer turns null then and the action does
    // nothing.
    request.action = [self = QPointer<Preferences>(this)] {
        if (self)
            Q_EMIT self->restartRequested();
    };
    m_confirm.setRequest(std::move(request));
}
