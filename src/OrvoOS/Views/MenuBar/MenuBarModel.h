#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/AppID.h"
#include "Model/Menus/MenuItem.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class BrowserServices;
class ClipboardHistory;
class CommandMenuRegistry;
class EditCommands;
class MenuListModel;
class PanelCenter;
class SystemState;

// The decisions of the menu bar: which dropdown is open, where each menu title sits, where the
// open dropdown goes, what the front app shows and what the clock reads. The view draws it.
//
// A dropdown is named by a string: "logo", "app", "edit", "window", "nowPlaying", "wifi",
// "battery", or "appMenu:<title>" for any other menu title. An empty string means none is open.
// Titles and names are English keys; the view passes them through the localisation lookup.
class MenuBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    // The titles and rows of the apps' own menus.
    Q_PROPERTY(CommandMenuRegistry *commandMenus READ commandMenus WRITE setCommandMenus NOTIFY commandMenusChanged)
    Q_PROPERTY(QString open READ open WRITE setOpen NOTIFY openChanged)
    // Whether the open dropdown and the layer that closes it on an outside click are shown: only
    // while the open menu's title is in the bar.
    Q_PROPERTY(bool dropdownShown READ dropdownShown NOTIFY dropdownShownChanged)
    Q_PROPERTY(qreal barWidth READ barWidth WRITE setBarWidth NOTIFY barWidthChanged)
    // The reported frame of the open menu's title; empty while no dropdown is shown.
    Q_PROPERTY(QRectF openFrame READ openFrame NOTIFY openFrameChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY frontAppChanged)
    Q_PROPERTY(QString frontApp READ frontApp NOTIFY frontAppChanged)
    Q_PROPERTY(QStringList menuTitles READ menuTitles NOTIFY frontAppChanged)
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockTextChanged)
    // The Wi-Fi item's symbol, from the last reading given to setWifi; Wi-Fi reads as off until a
    // reading arrives (no Wi-Fi hardware).
    Q_PROPERTY(QString wifiSymbol READ wifiSymbol NOTIFY wifiChanged)
    // The signal bars the item shows while connected; 0 while it shows the symbol instead.
    Q_PROPERTY(int wifiBars READ wifiBars NOTIFY wifiChanged)

public:
    // Follows the system state it is given.
    explicit MenuBarModel(QObject *parent = nullptr);
    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    CommandMenuRegistry *commandMenus() const;
    void setCommandMenus(CommandMenuRegistry *menus);

    QString open() const { return m_open; }
    void setOpen(const QString &menu);
    bool dropdownShown() const;
    QRectF openFrame() const;
    qreal barWidth() const { return m_barWidth; }
    void setBarWidth(qreal width);

    QString frontApp() const;
    QString appName() const;
    QStringList menuTitles() const;
    QString clockText() const;
    QString wifiSymbol() const { return wifiSymbol(m_wifiOn, m_wifiStrength); }
    int wifiBars() const { return wifiBars(m_wifiOn, m_wifiStrength); }
    // Wi-Fi power and the received signal strength in dBm (0 while not connected).
    Q_INVOKABLE void setWifi(bool on, int strength);

    // A click on a menu title: opens its dropdown, or closes it when it is the open one. Opening
    // a dropdown closes Search, Control Center and the widgets panel.
    Q_INVOKABLE void click(const QString &menu);
    // The pointer entered a menu title: switches to its dropdown while another one is open.
    Q_INVOKABLE void hover(const QString &menu);
    Q_INVOKABLE void close() { setOpen(QString()); }
    // The Search ("spotlight"), Control Center ("controlCenter") and clock ("widgets") buttons:
    // close the dropdown, then toggle their overlay.
    Q_INVOKABLE void pressButton(const QString &button);

    // The rows of a dropdown, built from the models as they are now: the system menu ("logo"), the
    // app, Edit and Window menus, the battery and Wi-Fi menus' commands and each app's own titled
    // menus. Empty for a menu with no rows here (no front app, the now-playing menu).
    QList<MenuItem> items(const QString &menu);
    Q_INVOKABLE bool hasRows(const QString &menu) { return !items(menu).isEmpty(); }
    // A fresh list of the menu's rows, owned by the caller; choosing a row closes the dropdown
    // first, then runs it.
    Q_INVOKABLE MenuListModel *menuModel(const QString &menu);
    // The battery menu's power-source row: {badge, title, status}.
    Q_INVOKABLE static QVariantMap powerSource(int level, bool charging, bool paused);

    // Frames of menu titles in the bar's coordinates; a title that leaves the bar withdraws its own.
    Q_INVOKABLE void reportFrame(const QString &menu, const QRectF &frame);
    Q_INVOKABLE void withdrawFrame(const QString &menu);

    // Name under which an app is shown in the bar, its menus, window titles and Search.
    static QString displayName(AppID app);
    Q_INVOKABLE static bool isRightAnchored(const QString &menu);
    // The left edge of a dropdown of the given width: under its title with a 6-point overhang, then
    // kept 8 points inside either edge of the bar (the right edge wins when the dropdown is wider
    // than the bar).
    Q_INVOKABLE static qreal dropdownX(const QRectF &title, bool rightAnchored, qreal width, qreal barWidth);
    Q_INVOKABLE static QString batterySymbol(int level, bool charging);
    static QString wifiSymbol(bool on, int strength);
    // 3 from -55 dBm, 2 from -67, else 1; 0 while off or not connected.
    static int wifiBars(bool on, int strength);

Q_SIGNALS:
    void systemChanged();
    void commandMenusChanged();
    void openChanged();
    void dropdownShownChanged();
    void barWidthChanged();
    void openFrameChanged();
    void frontAppChanged();
    void clockTextChanged();
    void wifiChanged();

private:
    std::optional<AppID> focusedApp() const;
    void updateShown(bool before, const QRectF &frameBefore);

    EngineService<BrowserServices> m_browser;
    EngineService<EditCommands> m_edit;
    EngineService<ClipboardHistory> m_clipboard;
    EngineService<PanelCenter> m_panels;
    QPointer<SystemState> m_system;
    QPointer<CommandMenuRegistry> m_commandMenus;
    QString m_open;
    QHash<QString, QRectF> m_frames;
    qreal m_barWidth = 0;
    bool m_wifiOn = false;
    int m_wifiStrength = 0;
};
