#include "Apps/Store/Menus/StoreMenus.h"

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
        page(QStringLiteral("Applications"), StorePage::applications),
        page(QStringLiteral("Games"), StorePage::games),
        page(QStringLiteral("Updates"), StorePage::updates),
    };
}

QList<AppMenuTitle> titles(SystemState &system)
{
    return {{QStringLiteral("Edit"), {}}, {QStringLiteral("Store"), [&system] { return store(system); }}};
}

} // namespace StoreMenus
