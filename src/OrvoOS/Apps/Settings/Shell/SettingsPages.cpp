/*
 * Bridges page names from QML to the Settings catalogue, menus and router. Each lookup first turns
 * the name into a page, and a name that fits none ends there with an empty value instead of
 * reaching the typed functions. Nothing is stored, so calls may come in any order.
 */
#include "Apps/Settings/Shell/SettingsPages.h"

#include "Apps/Settings/Menus/SettingsMenus.h"
#include "Apps/Settings/Shell/SettingsCatalog.h"
#include "Apps/Settings/Shell/SettingsRouter.h"

QVariantList SettingsPages::items(const QString &query)
{
    QVariantList list;
    // Each row is wrapped in a QVariant, as a QVariantList needs.
    for (const SidebarItem &item : SettingsCatalog::items(query))
        list.append(QVariant::fromValue(item));
    return list;
}

QString SettingsPages::sidebarSelection(const QString &shown)
{
    const auto page = Pages::settingsPage(shown);
    return page ? Pages::rawValue(SettingsCatalog::sidebarSelection(*page)) : QString();
}

QString SettingsPages::title(const QString &page)
{
    const auto p = Pages::settingsPage(page);
    return p ? SettingsMenus::title(*p) : QString();
}

QString SettingsPages::symbol(const QString &page)
{
    const auto p = Pages::settingsPage(page);
    return p ? SettingsCatalog::symbol(*p) : QString();
}

QString SettingsPages::blurb(const QString &page)
{
    const auto p = Pages::settingsPage(page);
    return p ? SettingsCatalog::blurb(*p) : QString();
}

QColor SettingsPages::tint(const QString &page, bool dark)
{
    const auto p = Pages::settingsPage(page);
    // An unknown name gives an invalid QColor, not black; QColor::isValid() tells them apart.
    return p ? SettingsCatalog::color(SettingsCatalog::tint(*p), dark) : QColor();
}

QString SettingsPages::parentOf(const QString &page)
{
    const auto p = Pages::settingsPage(page);
    // An unknown name and a top-level page both end as no parent, so the empty answer does not
    // tell them apart.
    const auto parent = p ? Pages::parent(*p) : std::nullopt;
    return parent ? Pages::rawValue(*parent) : QString();
}

QUrl SettingsPages::pane(const QString &page)
{
    const auto p = Pages::settingsPage(page);
    const QString file = p ? SettingsRouter::pane(*p) : QString();
    // The router's path starts with a slash and has no scheme, so "qrc:" makes it a resource URL.
    // The empty case is tested first, because a bare "qrc:" would not be an empty URL.
    return file.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc:") + file);
}

#include "moc_SettingsPages.cpp"
