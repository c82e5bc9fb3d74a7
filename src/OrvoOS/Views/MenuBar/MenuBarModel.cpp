/*
 * Drives the menu bar: which menu is open, where its dropdown goes, what it lists, and the texts
 * and symbols in the bar. A dropdown needs both an open menu and a frame reported for that menu's
 * title, and the two can arrive in either order. Each method that changes one of them therefore
 * notes the derived state first, makes its change and lets updateShown signal the difference.
 * Content is built on demand: menuModel asks items, which picks the builder by the menu's name
 * and, for most menus, by the focused app.
 */
#include "Views/MenuBar/MenuBarModel.h"

#include "Model/Browser/BrowserServices.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Menus/AppMenu.h"
#include "Model/Menus/BatteryMenu.h"
#include "Model/Menus/WifiMenu.h"
#include "Model/Menus/CommandMenuRegistry.h"
#include "Model/Menus/EditMenu.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/Menus/SystemMenu.h"
#include "Model/Windows/PanelCenter.h"
#include "Model/Menus/WindowMenu.h"
#include "Model/SystemState/SystemState.h"

#include <QQmlEngine>

#include <algorithm>

namespace {
// How far a dropdown reaches past the edge of the title it is anchored to.
constexpr qreal kOverhang = 6;
// The space kept between a dropdown and the ends of the bar.
constexpr qreal kEdgeMargin = 8;
} // namespace

MenuBarModel::MenuBarModel(QObject *parent)
    : QObject(parent)
{
}

void MenuBarModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    // The old system's signals are cut first; otherwise it would go on triggering updates for a
    // model that now shows another one.
    if (m_system) {
        m_system->windows().disconnect(this);
        m_system->preferences().disconnect(this);
    }
    m_system = system;
    if (system) {
        const Preferences *preferences = &system->preferences();
        connect(&system->windows(), &WindowTable::focusedAppChanged, this, &MenuBarModel::frontAppChanged);
        connect(preferences, &Preferences::nowChanged, this, &MenuBarModel::clockTextChanged);
        connect(preferences, &Preferences::use24HourChanged, this, &MenuBarModel::clockTextChanged);
        connect(preferences, &Preferences::regionalChoicesChanged, this, &MenuBarModel::clockTextChanged);
    }
    Q_EMIT systemChanged();
    Q_EMIT frontAppChanged();
    Q_EMIT clockTextChanged();
}

CommandMenuRegistry *MenuBarModel::commandMenus() const
{
    return m_commandMenus;
}

void MenuBarModel::setCommandMenus(CommandMenuRegistry *menus)
{
    if (m_commandMenus == menus)
        return;
    m_commandMenus = menus;
    Q_EMIT commandMenusChanged();
    // menuTitles reads the registry as well as the focused app, so this signal goes out although
    // the app is the same.
    Q_EMIT frontAppChanged();
}

void MenuBarModel::setOpen(const QString &menu)
{
    if (menu == m_open)
        return;
    // Both values derive from m_open and have to be read before it changes, or updateShown would
    // find no difference.
    const bool before = dropdownShown();
    const QRectF frameBefore = openFrame();
    m_open = menu;
    Q_EMIT openChanged();
    updateShown(before, frameBefore);
}

bool MenuBarModel::dropdownShown() const
{
    return !m_open.isEmpty() && m_frames.contains(m_open);
}

QRectF MenuBarModel::openFrame() const
{
    return dropdownShown() ? m_frames.value(m_open) : QRectF();
}

void MenuBarModel::updateShown(bool before, const QRectF &frameBefore)
{
    if (dropdownShown() != before)
        Q_EMIT dropdownShownChanged();
    if (openFrame() != frameBefore)
        Q_EMIT openFrameChanged();
}

void MenuBarModel::setBarWidth(qreal width)
{
    // qFuzzyCompare is relative and does not work against 0, the reason for adding 1 to both
    // sides.
    if (qFuzzyCompare(width + 1, m_barWidth + 1))
        return;
    m_barWidth = width;
    Q_EMIT barWidthChanged();
}

std::optional<AppID> MenuBarModel::focusedApp() const
{
    return m_system ? m_system->windows().focusedApp() : std::nullopt;
}

QString MenuBarModel::frontApp() const
{
    const auto app = focusedApp();
    return app ? AppIDs::rawValue(*app) : QString();
}

QString MenuBarModel::appName() const
{
    const auto app = focusedApp();
    return app ? displayName(*app) : QString();
}

QStringList MenuBarModel::menuTitles() const
{
    const auto app = focusedApp();
    return app && m_commandMenus ? m_commandMenus->titles(*app) : QStringList();
}

QString MenuBarModel::clockText() const
{
    if (!m_system)
        return {};
    const Preferences &preferences = m_system->preferences();
    return preferences.formats().menuBarClock(preferences.now());
}

void MenuBarModel::setWifi(bool on, int strength)
{
    if (on == m_wifiOn && strength == m_wifiStrength)
        return;
    // A new strength is stored either way but signalled only if the picture changes: −50 to −54
    // stays at three bars and is silent, −54 to −60 drops to two and is signalled.
    const QString before = wifiSymbol();
    const int barsBefore = wifiBars();
    m_wifiOn = on;
    m_wifiStrength = strength;
    if (wifiSymbol() != before || wifiBars() != barsBefore)
        Q_EMIT wifiChanged();
}

// Clicking the open menu closes it. Opening one, or switching to it, also dismisses the overlays;
// closing leaves them alone.
void MenuBarModel::click(const QString &menu)
{
    setOpen(m_open == menu ? QString() : menu);
    if (!m_open.isEmpty() && m_system)
        m_system->overlays().dismissOverlays();
}

// Hovering switches between menus once one is open, but does not open the first.
void MenuBarModel::hover(const QString &menu)
{
    if (!m_open.isEmpty() && m_open != menu)
        setOpen(menu);
}

void MenuBarModel::pressButton(const QString &button)
{
    // Any open menu closes even when there is no system or the button's name is unknown.
    close();
    if (!m_system)
        return;
    if (button == u"spotlight")
        m_system->overlays().toggleSpotlight();
    else if (button == u"controlCenter")
        m_system->overlays().toggleControlCenter();
    else if (button == u"widgets")
        m_system->overlays().toggleWidgets();
}

void MenuBarModel::reportFrame(const QString &menu, const QRectF &frame)
{
    // value returns an empty rectangle for a missing menu, so contains is needed to tell a first
    // report of an empty frame from a repeated one.
    if (m_frames.value(menu) == frame && m_frames.contains(menu))
        return;
    const bool before = dropdownShown();
    const QRectF frameBefore = openFrame();
    m_frames.insert(menu, frame);
    updateShown(before, frameBefore);
}

// Withdrawing the open menu's frame hides the dropdown but leaves m_open set, so a new report of
// the frame shows it again.
void MenuBarModel::withdrawFrame(const QString &menu)
{
    const bool before = dropdownShown();
    const QRectF frameBefore = openFrame();
    m_frames.remove(menu);
    updateShown(before, frameBefore);
}

QString MenuBarModel::displayName(AppID app)
{
    return AppMenu::displayName(app);
}

bool MenuBarModel::isRightAnchored(const QString &menu)
{
    return menu == u"nowPlaying" || menu == u"wifi" || menu == u"battery";
}

qreal MenuBarModel::dropdownX(const QRectF &title, bool rightAnchored, qreal width, qreal barWidth)
{
    const qreal anchor = rightAnchored ? title.right() + kOverhang - width : title.left() - kOverhang;
    // The right margin is applied last and wins when both cannot hold. In a bar 1000 wide, a
    // right-anchored title ending at 990 with a dropdown 240 wide gives 756, which is pulled back
    // to 752.
    return std::min(barWidth - kEdgeMargin - width, std::max(anchor, kEdgeMargin));
}

QString MenuBarModel::batterySymbol(int level, bool charging)
{
    return BatteryMenu::symbol(level, charging);
}

QVariantMap MenuBarModel::powerSource(int level, bool charging, bool paused)
{
    const BatteryMenu::PowerSource source = BatteryMenu::powerSource(level, charging, paused);
    return {{QStringLiteral("badge"), source.badge},
            {QStringLiteral("title"), source.title},
            {QStringLiteral("status"), source.status}};
}

QList<MenuItem> MenuBarModel::items(const QString &menu)
{
    if (!m_system)
        return {};
    SystemState &system = *m_system;
    // These three menus need no focused app and come before the check for one; the menus after it
    // are empty without an app.
    if (menu == u"logo")
        return SystemMenu::items(system);
    if (menu == u"battery")
        return BatteryMenu::items(system);
    if (menu == u"wifi")
        return WifiMenu::items(system);
    const std::optional<AppID> app = focusedApp();
    if (!app)
        return {};
    if (menu == u"app")
        return AppMenu::items(system, *app, [panels = QPointer<PanelCenter>(m_panels.of(this))](AppID shown) {
            if (panels)
                panels->presentAbout(shown);
        });
    if (menu == u"edit")
        return EditMenu::items(*app == AppID::files, m_edit.of(this), m_clipboard.of(this));
    if (menu == u"window")
        return WindowMenu::items(system.windows());
    static const QString titled = QStringLiteral("appMenu:");
    // The rest of the name is the title given to the registry: "appMenu:View" asks for "View".
    if (menu.startsWith(titled) && m_commandMenus)
        return m_commandMenus->items(*app, menu.mid(titled.size()));
    return {};
}

MenuListModel *MenuBarModel::menuModel(const QString &menu)
{
    QList<MenuItem> rows = items(menu);
    if (rows.isEmpty())
        return nullptr;
    // The model can outlive this object, so its callback holds a guarded pointer.
    auto *model = new MenuListModel(std::move(rows), [self = QPointer(this)] {
        if (self)
            self->close();
    });
    // Each call makes a new model without giving it a parent; JavaScript ownership lets the QML
    // engine's garbage collector delete it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

int MenuBarModel::wifiBars(bool on, int strength)
{
    // Zero has to be caught here, as it would pass the −55 test and show three bars. Below that
    // the limits are inclusive: −55 gives 3, −67 gives 2 and −68 gives 1.
    if (!on || strength == 0)
        return 0;
    if (strength >= -55)
        return 3;
    return strength >= -67 ? 2 : 1;
}

QString MenuBarModel::wifiSymbol(bool on, int strength)
{
    if (!on)
        return QStringLiteral("wifi.slash");
    if (strength == 0)
        return QStringLiteral("wifi.exclamationmark");
    return QStringLiteral("wifi");
}

#include "moc_MenuBarModel.cpp"
