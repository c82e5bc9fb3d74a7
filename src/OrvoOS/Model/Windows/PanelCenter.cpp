/*
 * Holds the one floating panel and its drag offset and signals changes to either. present ignores
 * a repeat of the shown id, even with other properties.
 */
#include "Model/Windows/PanelCenter.h"

#include "Core/Properties/AssignChanged.h"

void PanelCenter::setOffset(const QSizeF &offset)
{
    if (assignChanged(m_offset, offset))
        Q_EMIT offsetChanged();
}

void PanelCenter::present(const QString &id, qreal width, const QString &view, const QVariantMap &properties)
{
    if (m_panel && m_panel->id == id)
        return;
    // Reset before panelChanged, so a view that reads the offset on that signal finds the new card
    // centred.
    setOffset(QSizeF(0, 0));
    m_panel = Panel{id, width, view, properties};
    Q_EMIT panelChanged();
}

void PanelCenter::presentAbout(AppID app)
{
    const QString raw = AppIDs::rawValue(app);
    present(QStringLiteral("about-") + raw, 280, QStringLiteral("AboutAppPanel"), {{QStringLiteral("app"), raw}});
}

void PanelCenter::presentAbout(const QString &app)
{
    if (const auto id = AppIDs::fromRawValue(app))
        presentAbout(*id);
}

void PanelCenter::close()
{
    m_panel.reset();
    Q_EMIT panelChanged();
}

#include "moc_PanelCenter.cpp"
