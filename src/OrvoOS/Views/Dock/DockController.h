#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "Model/AppID.h"

class SystemState;

// The Dock's model: which apps stand in it, its size and slot positions, the icon frames it
// reports to the system, and resizing by the divider. Apps are their raw values.
class DockController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(QStringList apps READ apps NOTIFY layoutChanged)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY layoutChanged)
    Q_PROPERTY(double width READ width NOTIFY layoutChanged)
    Q_PROPERTY(double height READ height NOTIFY layoutChanged)
    // Horizontal centres of the apps' slots, then the Trash's, and the divider's left edge, in the
    // Dock's own coordinates.
    Q_PROPERTY(QList<qreal> slotCenters READ slotCenters NOTIFY layoutChanged)
    Q_PROPERTY(double dividerX READ dividerX NOTIFY layoutChanged)
    // The apps that show the running dot: running or with a window; Search while its panel is open.
    Q_PROPERTY(QStringList running READ running NOTIFY layoutChanged)
    // The app whose icon is being dragged (empty for none) and the slot it occupies.
    Q_PROPERTY(QString dragApp READ dragApp WRITE setDragApp NOTIFY dragChanged)
    Q_PROPERTY(int dragTarget READ dragTarget WRITE setDragTarget NOTIFY dragChanged)

public:
    explicit DockController(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);

    QStringList apps() const;
    double iconSize() const;
    double width() const;
    double height() const;
    QList<qreal> slotCenters() const;
    double dividerX() const;
    QStringList running() const;
    QString dragApp() const { return m_dragApp; }
    void setDragApp(const QString &app);
    int dragTarget() const { return m_dragTarget; }
    void setDragTarget(int target);

    // How many entries the Dock of this system shows; the backdrop sizes itself with it.
    Q_INVOKABLE static int appCount(SystemState *system);
    // The name under which the app is shown.
    Q_INVOKABLE static QString title(const QString &app);

    // A divider drag moved dy points down from where it began.
    Q_INVOKABLE void resizeBy(double dy);
    // Shows the private disk's Trash in Files.
    Q_INVOKABLE void openTrash();
    Q_INVOKABLE void endResize();

Q_SIGNALS:
    void systemChanged();
    void layoutChanged();
    void dragChanged();

private:
    void update();
    void recordIconFrames();

    QPointer<SystemState> m_system;
    QList<AppID> m_apps;
    QString m_dragApp;
    int m_dragTarget = 0;
};
