#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/Pages.h"

#include <QList>
#include <QString>

class SystemState;

// Settings' View menu, one row per top-level page, and the English titles of its pages.
namespace SettingsMenus {

QString title(SettingsPage page);

// The shown page is checked; while a sub-page is shown no row is.
QList<MenuItem> view(SystemState &system);

// The titles Settings shows in the bar: Edit and View.
QList<AppMenuTitle> titles(SystemState &system);

} // namespace SettingsMenus
