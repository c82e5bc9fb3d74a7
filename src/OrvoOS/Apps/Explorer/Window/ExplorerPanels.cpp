/*
 * Holds the open state of two panels and signals only real changes. The setters leave the other
 * panel alone, so both can be open at once; only the toggles close the other one first.
 */
#include "Apps/Explorer/Window/ExplorerPanels.h"

#include "Core/Properties/AssignChanged.h"

ExplorerPanels::ExplorerPanels(QObject *parent) : QObject(parent) {}

void ExplorerPanels::setShowDownloads(bool value)
{
    if (assignChanged(m_showDownloads, value))
        Q_EMIT showDownloadsChanged();
}

void ExplorerPanels::setShowHistory(bool value)
{
    if (assignChanged(m_showHistory, value))
        Q_EMIT showHistoryChanged();
}

void ExplorerPanels::toggleHistory()
{
    setShowDownloads(false);
    setShowHistory(!m_showHistory);
}

void ExplorerPanels::toggleDownloads()
{
    setShowHistory(false);
    setShowDownloads(!m_showDownloads);
}

#include "moc_ExplorerPanels.cpp"
