/*
 * Builds the store's lists anew on each call and derives the developer website's host and root
 * from the address it is given. The Applications page joins applications() with appText(), so an
 * app added to the first needs a case in the second.
 */
#include "Model/Store/StoreCatalog.h"

#include "Core/Localization/Localization.h"

namespace StoreCatalog {

QList<PageEntry> pages()
{
    return {
        {StorePage::applications, textKey(QStringLiteral("Applications")), QStringLiteral("square.grid.2x2")},
        {StorePage::games, textKey(QStringLiteral("Games")), QStringLiteral("gamecontroller")},
        {StorePage::developer, textKey(QStringLiteral("Developer")), QStringLiteral("hammer")},
        {StorePage::updates, textKey(QStringLiteral("Updates")), QStringLiteral("arrow.down.circle")},
    };
}

QList<AppID> applications()
{
    return {AppID::music, AppID::explorer, AppID::textEdit};
}

AppText appText(AppID app)
{
    // There is no default, so a compiler that checks enum switches can point out an app without a
    // text; a value outside the cases gets two empty strings.
    switch (app) {
    case AppID::spotlight: return {L(QStringLiteral("Search")), L(QStringLiteral("Find apps, pages, songs and the web"))};
    case AppID::files: return {L(QStringLiteral("Files")), L(QStringLiteral("Browse the files on OrvoOS HD"))};
    case AppID::settings: return {L(QStringLiteral("Settings")), L(QStringLiteral("Personalize OrvoOS"))};
    case AppID::music: return {L(QStringLiteral("Music")), L(QStringLiteral("Tunefleet, Hi-Res Lossless"))};
    case AppID::explorer: return {L(QStringLiteral("Explorer")), L(QStringLiteral("Browse the web with tabs and favorites"))};
    case AppID::appStore: return {L(QStringLiteral("Bazaro")), L(QStringLiteral("Discover apps for OrvoOS"))};
    case AppID::textEdit: return {L(QStringLiteral("Text Editor")), L(QStringLiteral("Write and edit plain text documents"))};
    }
    return {};
}

QString developerHost(const QUrl &site)
{
    return site.host();
}

std::optional<QUrl> developerRoot(const QUrl &site)
{
    // A relative address can be valid and still have no host, hence both tests.
    if (!site.isValid() || site.host().isEmpty())
        return std::nullopt;
    // Scheme, host and port stay: a site on port 8080 with the path /a/b and a query keeps the
    // port and ends in a bare slash.
    QUrl root = site.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    root.setPath(QStringLiteral("/"));
    return root;
}

} // namespace StoreCatalog
