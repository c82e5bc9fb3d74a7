/*
 * Builds the store's menus from the system's page requests: choosing an item sets the page, and
 * the page set at the time of building is the checked one.
 */
#include "Apps/Store/Menus/StoreMenus.h"

#include "Core/Localization/Localization.h"
#include "Model/SystemState/SystemState.h"

namespace StoreMenus {

QList<MenuItem> store(SystemState &system)
{
    PageRequests *pages = &system.pages();
    const auto page = [pages](const QString &title, StorePage storePage) {
        return MenuItem::button(title, [pages, storePage] { pages->setStorePage(storePage); },
                                {.checked = pages->storePage() == storePage});
    };
    return {
        page(textKey(QStringLiteral("Applications")), StorePage::applications),
        page(textKey(QStringLiteral("Games")), StorePage::games),
        page(textKey(QStringLiteral("Updates")), StorePage::updates),
    };
}

QList<AppMenuTitle> titles(SystemState &system)
{
    // The list is built anew at each call, which keeps the check mark current; system is held by
    // reference and must outlive the titles.
    return {{QStringLiteral("Edit"), {}}, {QStringLiteral("Store"), [&system] { return store(system); }}};
}

} // namespace StoreMenus
