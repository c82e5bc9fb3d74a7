/*
 * Copies the catalog's pages, in their order, into SidebarItem values wrapped as QVariant, the
 * form in which QML can take a mixed list.
 */
#include "Apps/Store/StoreSidebar.h"

#include "Kit/SidebarApp/SidebarItem.h"
#include "Model/Store/StoreCatalog.h"

QVariantList StoreSidebar::items()
{
    QVariantList list;
    for (const StoreCatalog::PageEntry &entry : StoreCatalog::pages()) {
        SidebarItem item;
        item.id = Pages::rawValue(entry.page);
        item.title = entry.title;
        item.symbol = entry.symbol;
        list.append(QVariant::fromValue(item));
    }
    return list;
}
