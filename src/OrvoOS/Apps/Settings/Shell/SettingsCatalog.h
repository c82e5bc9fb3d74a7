#pragma once

#include "Kit/SidebarApp/SidebarItem.h"
#include "Model/SystemState/Pages.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// What Settings knows of its pages: symbol, tint, blurb and search keywords, the sidebar's entries
// and how a query narrows them. Titles are SettingsMenus::title (English keys).
namespace SettingsCatalog {

enum class Tint : quint8 { blue, green, red, cyan, grey, darkGrey };

QString symbol(SettingsPage page);
Tint tint(SettingsPage page);
QColor color(Tint tint, bool dark);
// Empty for pages without a blurb.
QString blurb(SettingsPage page);
// Lower case; empty for sub-pages.
QStringList keywords(SettingsPage page);

struct SidebarEntry
{
    SettingsPage page;
    QString header; // empty: continues the group above
};
// The thirteen top-level pages in sidebar order, each group's first entry carrying its header.
const QList<SidebarEntry> &sidebar();

// The sidebar's rows for a search text: all entries with headers when the text is blank, else the
// entries whose English title or a keyword contains it, without headers.
QList<SidebarItem> items(const QString &query);

// The sidebar row that stands for a shown page: the page itself, or a sub-page's parent.
SettingsPage sidebarSelection(SettingsPage shown);

} // namespace SettingsCatalog
