#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"
#include "Model/AppID.h"
#include "Model/Menus/MenuItem.h"

#include <QUrl>

#include <optional>

class BrowserServices;
class DockState;
class FilesModel;
class MusicPlayer;
class SystemState;

// The Dock's model: which apps stand in it, its size and slot positions, the icon frames it
// reports to the system, resizing by the divider, reordering and removing apps by dragging their
// icons, the icons' menus and drops on the Trash. Apps are their raw values; drag points are in
// screen coordinates.
class DockController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(QStringList apps READ apps NOTIFY layoutChanged)
    // Every app that can stand in the Dock, in a fixed order: the icons' stable rows.
    Q_PROPERTY(QStringList allApps READ allApps CONSTANT)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY layoutChanged)
    Q_PROPERTY(double width READ width NOTIFY layoutChanged)
    Q_PROPERTY(double height READ height NOTIFY layoutChanged)
    // Horizontal centres of the apps' slots, then the Trash's, and the divider's left edge, in the
    // Dock's own coordinates.
    Q_PROPERTY(QList<qreal> slotCenters READ slotCenters NOTIFY layoutChanged)
    Q_PROPERTY(double dividerX READ dividerX NOTIFY layoutChanged)
    // The apps that show the running dot: running or with a window; Search while its panel is open;
    // Music once something played.
    Q_PROPERTY(QStringList running READ running NOTIFY layoutChanged)
    // The app whose icon is being dragged (empty for none), the slot it occupies and the pointer.
    Q_PROPERTY(QString dragApp READ dragApp NOTIFY dragChanged)
    Q_PROPERTY(int dragTarget READ dragTarget NOTIFY dragChanged)
    Q_PROPERTY(double dragX READ dragX NOTIFY dragChanged)
    Q_PROPERTY(double dragY READ dragY NOTIFY dragChanged)
    // How far the pointer is above the dragged icon's slot (0 or less): the ghost follows it up,
    // never down.
    Q_PROPERTY(double dragLift READ dragLift NOTIFY dragChanged)
    // Releasing removes the dragged app from the Dock.
    Q_PROPERTY(bool removeArmed READ removeArmed NOTIFY removeArmedChanged)
    // Released: the ghost glides to its slot before the order is saved.
    Q_PROPERTY(bool committing READ committing NOTIFY dragChanged)

public:
    explicit DockController(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);

    QStringList apps() const;
    static QStringList allApps() { return AppIDs::rawValues(AppIDs::allCases()); }
    double iconSize() const;
    double width() const;
    double height() const;
    QList<qreal> slotCenters() const;
    double dividerX() const;
    QStringList running() const;
    QString dragApp() const { return m_dragApp; }
    int dragTarget() const { return m_dragTarget; }
    double dragX() const { return m_dragX; }
    double dragY() const { return m_dragY; }
    double dragLift() const;
    bool removeArmed() const { return m_removeArmed; }
    bool committing() const { return m_committing; }

    // How many entries the Dock of this system shows; the backdrop sizes itself with it.
    Q_INVOKABLE static int appCount(SystemState *system);
    // The name under which the app is shown.
    Q_INVOKABLE static QString title(const QString &app);

    // A divider drag moved dy points down from where it began.
    Q_INVOKABLE void resizeBy(double dy);
    // Shows the private disk's Trash in Files.
    Q_INVOKABLE void openTrash();
    Q_INVOKABLE void endResize();

    // The icon of app is dragged to the screen point (past the drag threshold). Only pinned apps
    // other than Search and Files move; false for any other.
    Q_INVOKABLE bool moveDrag(const QString &app, double x, double y);
    // The drag ends: an armed app leaves the Dock at once, any other glides to its slot and the
    // new order of the pinned apps is saved 0.18 s later.
    Q_INVOKABLE void endDrag();

    Q_INVOKABLE MenuItems menu(const QString &app);
    Q_INVOKABLE MenuItems trashMenu();
    // Files dropped on the Trash; one of the files' selection stands for all of it. False when the
    // Trash takes none of them.
    Q_INVOKABLE bool dropOnTrash(const QList<QUrl> &urls);

Q_SIGNALS:
    void systemChanged();
    void layoutChanged();
    void dragChanged();
    void removeArmedChanged();

private:
    void update();
    void recordIconFrames();
    QList<double> screenCenters() const;
    void setRemoveArmed(bool armed);
    void cancelArming();
    void clearDrag();
    void commitDrag();

    EngineService<DockState> m_dock;
    EngineService<FilesModel> m_files;
    EngineService<Clock> m_clock;
    QPointer<SystemState> m_system;
    // The engine's player, followed for its running dot once the system is set.
    QPointer<MusicPlayer> m_music;
    QList<AppID> m_apps;
    QString m_dragApp;
    int m_dragTarget = 0;
    double m_dragX = 0;
    double m_dragY = 0;
    bool m_removeArmed = false;
    bool m_committing = false;
    // Set from the first move outside the Dock until the pointer comes back in or the drag ends,
    // also once the arming has run, so that staying outside never arms twice.
    std::optional<Scheduled> m_arming;
};
