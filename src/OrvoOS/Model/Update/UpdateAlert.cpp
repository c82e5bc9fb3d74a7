/*
 * Keeps the one pending offer and reports its answer.
 */
#include "Model/Update/UpdateAlert.h"

void UpdateAlert::offer(const QString &text, bool automatic)
{
    if (m_shown && m_text == text && m_automatic == automatic)
        return;
    m_shown = true;
    m_text = text;
    m_automatic = automatic;
    Q_EMIT offerChanged();
}

void UpdateAlert::answer(Choice choice, bool automatic)
{
    if (!m_shown)
        return;
    // Cleared before the signals, so a slot that answers again stops at the check above.
    m_shown = false;
    Q_EMIT offerChanged();
    Q_EMIT answered(choice, automatic);
}

#include "moc_UpdateAlert.cpp"
