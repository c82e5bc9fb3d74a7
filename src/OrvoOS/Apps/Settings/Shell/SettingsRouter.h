#pragma once

#include "Model/SystemState/Pages.h"

#include <QString>

// Which QML pane shows each Settings page. A page without a row shows an empty content area.
namespace SettingsRouter {

// The pane's file in the module ("/OrvoOS/Apps/Settings/…/XPage.qml"), or empty.
QString pane(SettingsPage page);

} // namespace SettingsRouter
