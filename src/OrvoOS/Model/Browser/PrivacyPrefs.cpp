/*
 * Funnels the three boolean setters into one helper that takes the field and its change signal as
 * arguments.
 */
#include "Model/Browser/PrivacyPrefs.h"

#include "Core/Properties/AssignChanged.h"

PrivacyPrefs::PrivacyPrefs(std::function<void()> save, QObject *parent) : QObject(parent), m_save(std::move(save)) {}

void PrivacyPrefs::assign(bool &field, bool value, void (PrivacyPrefs::*signal)())
{
    if (assignChanged(field, value))
        Q_EMIT(this->*signal)();
    // Comes after the signal, so whatever a directly connected handler changes in response is
    // already set when the keys are written.
    m_save();
}

void PrivacyPrefs::setSaveHistory(bool value) { assign(m_saveHistory, value, &PrivacyPrefs::saveHistoryChanged); }
void PrivacyPrefs::setBlockPopups(bool value) { assign(m_blockPopups, value, &PrivacyPrefs::blockPopupsChanged); }
void PrivacyPrefs::setClearHistoryOnQuit(bool value)
{
    assign(m_clearHistoryOnQuit, value, &PrivacyPrefs::clearHistoryOnQuitChanged);
}

#include "moc_PrivacyPrefs.cpp"
