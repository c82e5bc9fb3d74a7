#pragma once

#include "Model/AppID.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

// The one floating system panel of the process: a card over the desktop, outside the window
// system, that the user drags about and closes with its close button. A request with the id of
// the panel shown changes nothing, so a box the user dragged stays where it is; another id
// replaces it and starts at the centre again.
class PanelCenter : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasPanel READ hasPanel NOTIFY panelChanged)
    Q_PROPERTY(QString panelId READ panelId NOTIFY panelChanged)
    Q_PROPERTY(qreal width READ width NOTIFY panelChanged)
    // The card's content: a view of the panels' folder by name, and the properties it is made with.
    Q_PROPERTY(QString view READ view NOTIFY panelChanged)
    Q_PROPERTY(QVariantMap properties READ properties NOTIFY panelChanged)
    // How far the card has been dragged from its centred place.
    Q_PROPERTY(QSizeF offset READ offset WRITE setOffset NOTIFY offsetChanged)

public:
    struct Panel
    {
        QString id;
        qreal width = 0;
        QString view;
        QVariantMap properties;
    };

    using QObject::QObject;

    const std::optional<Panel> &panel() const { return m_panel; }
    bool hasPanel() const { return m_panel.has_value(); }
    QString panelId() const { return m_panel ? m_panel->id : QString(); }
    qreal width() const { return m_panel ? m_panel->width : 0; }
    QString view() const { return m_panel ? m_panel->view : QString(); }
    QVariantMap properties() const { return m_panel ? m_panel->properties : QVariantMap(); }
    QSizeF offset() const { return m_offset; }
    void setOffset(const QSizeF &offset);

    // Shows a panel unless the one with that id is already shown; the offset goes back to zero.
    Q_INVOKABLE void present(const QString &id, qreal width, const QString &view,
                             const QVariantMap &properties = {});
    // The About box of an app: id "about-" and the app's raw value, 280 points wide.
    void presentAbout(AppID app);
    Q_INVOKABLE void presentAbout(const QString &app);
    // Closes the panel; the offset stays until the next panel is presented.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void panelChanged();
    void offsetChanged();

private:
    std::optional<Panel> m_panel;
    QSizeF m_offset{0, 0};
};
