#include "Views/MenuBar/MenuBarModel.h"

#include "Model/SystemState/SystemState.h"

#include <algorithm>

namespace {
constexpr qreal kOverhang = 6;
constexpr qreal kEdgeMargin = 8;
} // namespace

MenuBarModel::MenuBarModel(QObject *parent)
    : QObject(parent)
{
    setSystem(SystemState::current());
}

void MenuBarModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    if (m_system)
        m_system->disconnect(this);
    m_system = system;
    if (system) {
        connect(system, &SystemState::focusedAppChanged, this, &MenuBarModel::frontAppChanged);
        connect(system, &SystemState::nowChanged, this, &MenuBarModel::clockTextChanged);
        connect(system, &SystemState::use24HourChanged, this, &MenuBarModel::clockTextChanged);
        connect(system, &SystemState::regionalChoicesChanged, this, &MenuBarModel::clockTextChanged);
    }
    Q_EMIT systemChanged();
    Q_EMIT frontAppChanged();
    Q_EMIT clockTextChanged();
}

void MenuBarModel::setOpen(const QString &menu)
{
    if (menu == m_open)
        return;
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
    if (qFuzzyCompare(width + 1, m_barWidth + 1))
        return;
    m_barWidth = width;
    Q_EMIT barWidthChanged();
}

std::optional<AppID> MenuBarModel::focusedApp() const
{
    return m_system ? m_system->focusedApp() : std::nullopt;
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
    return app ? menuTitles(*app) : QStringList();
}

QString MenuBarModel::clockText() const
{
    if (!m_system)
        return {};
    RegionalSettings choices = m_system->regionalChoices();
    choices.use24Hour = m_system->use24Hour();
    return choices.menuBarClock(m_system->now());
}

void MenuBarModel::setWifi(bool on, int strength)
{
    if (on == m_wifiOn && strength == m_wifiStrength)
        return;
    const QString before = wifiSymbol();
    m_wifiOn = on;
    m_wifiStrength = strength;
    if (wifiSymbol() != before)
        Q_EMIT wifiChanged();
}

void MenuBarModel::click(const QString &menu)
{
    setOpen(m_open == menu ? QString() : menu);
    if (!m_open.isEmpty() && m_system)
        m_system->dismissOverlays();
}

void MenuBarModel::hover(const QString &menu)
{
    if (!m_open.isEmpty() && m_open != menu)
        setOpen(menu);
}

void MenuBarModel::pressButton(const QString &button)
{
    close();
    if (!m_system)
        return;
    if (button == u"spotlight")
        m_system->toggleSpotlight();
    else if (button == u"controlCenter")
        m_system->toggleControlCenter();
    else if (button == u"widgets")
        m_system->toggleWidgets();
}

void MenuBarModel::reportFrame(const QString &menu, const QRectF &frame)
{
    if (m_frames.value(menu) == frame && m_frames.contains(menu))
        return;
    const bool before = dropdownShown();
    const QRectF frameBefore = openFrame();
    m_frames.insert(menu, frame);
    updateShown(before, frameBefore);
}

void MenuBarModel::withdrawFrame(const QString &menu)
{
    const bool before = dropdownShown();
    const QRectF frameBefore = openFrame();
    m_frames.remove(menu);
    updateShown(before, frameBefore);
}

QString MenuBarModel::displayName(AppID app)
{
    switch (app) {
    case AppID::spotlight: return QStringLiteral("Search");
    case AppID::files: return QStringLiteral("File");
    case AppID::settings: return QStringLiteral("Settings");
    case AppID::music: return QStringLiteral("Music");
    case AppID::explorer: return QStringLiteral("Explorer");
    case AppID::appStore: return QStringLiteral("Bazaro");
    case AppID::textEdit: return QStringLiteral("Text Editor");
    }
    return {};
}

QStringList MenuBarModel::menuTitles(AppID app)
{
    switch (app) {
    case AppID::files: return {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"), QStringLiteral("Go")};
    case AppID::settings: return {QStringLiteral("Edit"), QStringLiteral("View")};
    case AppID::music: return {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"), QStringLiteral("Controls")};
    case AppID::explorer: return {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"), QStringLiteral("History")};
    case AppID::appStore: return {QStringLiteral("Edit"), QStringLiteral("Store")};
    case AppID::textEdit: return {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Format")};
    case AppID::spotlight: return {};
    }
    return {};
}

bool MenuBarModel::isRightAnchored(const QString &menu)
{
    return menu == u"nowPlaying" || menu == u"wifi" || menu == u"battery";
}

qreal MenuBarModel::dropdownX(const QRectF &title, bool rightAnchored, qreal width, qreal barWidth)
{
    const qreal anchor = rightAnchored ? title.right() + kOverhang - width : title.left() - kOverhang;
    return std::min(barWidth - kEdgeMargin - width, std::max(anchor, kEdgeMargin));
}

QString MenuBarModel::batterySymbol(int level, bool charging)
{
    if (charging)
        return QStringLiteral("battery.100percent.bolt");
    if (level >= 88)
        return QStringLiteral("battery.100percent");
    if (level >= 63)
        return QStringLiteral("battery.75percent");
    if (level >= 38)
        return QStringLiteral("battery.50percent");
    if (level >= 13)
        return QStringLiteral("battery.25percent");
    return QStringLiteral("battery.0percent");
}

QString MenuBarModel::wifiSymbol(bool on, int strength)
{
    if (!on)
        return QStringLiteral("wifi.slash");
    if (strength == 0)
        return QStringLiteral("wifi.exclamationmark");
    return QStringLiteral("wifi");
}
