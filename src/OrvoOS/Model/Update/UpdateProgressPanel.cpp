/*
 * Keeps the window's open flag and signals its changes; showing an open window only asks for
 * raising.
 */
#include "Model/Update/UpdateProgressPanel.h"

void UpdateProgressPanel::show()
{
    if (m_shown) {
        Q_EMIT raiseRequested();
        return;
    }
    m_shown = true;
    Q_EMIT shownChanged();
}

void UpdateProgressPanel::close()
{
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT shownChanged();
}

#include "moc_UpdateProgressPanel.cpp"
