/*
 * Turns the shared preferences into ready-made texts for QML. No text is cached: a getter computes
 * its answer when asked, so detailsChanged is what makes bindings read the time and the language
 * again. Each setter returns early on an unchanged value, then stores the new one and signals.
 */
#include "Apps/Settings/General/GeneralDetails.h"

#include "Core/Regional/HostLocale.h"
#include "Core/Regional/LocaleNames.h"
#include "Model/Settings/RunningBuild.h"
#include "Model/SystemState/Preferences.h"

void GeneralDetails::setPreferences(Preferences *preferences)
{
    if (m_preferences == preferences)
        return;
    // Cuts the old object's signals off from this one, so it causes no more updates here after
    // being replaced.
    if (m_preferences)
        disconnect(m_preferences, nullptr, this, nullptr);
    m_preferences = preferences;
    if (preferences) {
        connect(preferences, &Preferences::nowChanged, this, &GeneralDetails::detailsChanged);
        connect(preferences, &Preferences::use24HourChanged, this, &GeneralDetails::detailsChanged);
        connect(preferences, &Preferences::regionalChoicesChanged, this, &GeneralDetails::detailsChanged);
    }
    Q_EMIT preferencesChanged();
    Q_EMIT detailsChanged();
}

void GeneralDetails::setDisplayLanguage(const QString &code)
{
    if (m_displayLanguage == code)
        return;
    m_displayLanguage = code;
    Q_EMIT displayLanguageChanged();
    Q_EMIT detailsChanged();
}

QString GeneralDetails::time() const
{
    // The QPointer turns null when the preferences are destroyed, so the text becomes empty
    // instead of reading a dead object.
    return m_preferences ? m_preferences->formats().time(m_preferences->now(), false) : QString();
}

QString GeneralDetails::language() const
{
    if (!m_preferences)
        return {};
    return languageName(m_preferences->regionalChoices().languages, HostLocale::languages(), m_displayLanguage);
}

QString GeneralDetails::about()
{
    return QStringLiteral("OrvoOS X ") + RunningBuild::version();
}

QString GeneralDetails::languageName(const QStringList &chosen, const QStringList &host, const QString &displayLanguage)
{
    // The host's list counts only when nothing is chosen: no choice and a host list of "de-DE",
    // "fr-FR" name "de-DE".
    const QStringList &list = chosen.isEmpty() ? host : chosen;
    const QString first = list.isEmpty() ? QStringLiteral("en") : list.constFirst();
    return LocaleNames::language(first, displayLanguage);
}

#include "moc_GeneralDetails.cpp"
