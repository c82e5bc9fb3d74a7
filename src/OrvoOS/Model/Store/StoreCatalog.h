#pragma once

#include "Model/AppID.h"
#include "Model/SystemState/Pages.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the store lists: its pages in sidebar order and the built-in apps it offers to open. Page
// titles are localisation keys, which the sidebar looks up; apps' names and lines come looked up.
namespace StoreCatalog {

struct PageEntry
{
    StorePage page;
    QString title;
    QString symbol;

    friend bool operator==(const PageEntry &, const PageEntry &) = default;
};

struct AppText
{
    QString name;
    QString line;

    friend bool operator==(const AppText &, const AppText &) = default;
};

// Applications, Games, Developer, Updates.
QList<PageEntry> pages();
// The Applications page's rows, in order.
QList<AppID> applications();
AppText appText(AppID app);

// The developer website's host name, which ends the sign-up message; empty when the site has none.
QString developerHost(const QUrl &site);
// The address the Developer page opens: the site's root, or nothing when the site is no web
// address.
std::optional<QUrl> developerRoot(const QUrl &site);

} // namespace StoreCatalog
