#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QString>

class SystemState;

// The battery's symbol in the bar and the texts and rows of its dropdown. Symbol names are the
// system's symbol names (the Symbol item maps them to the icon theme).
namespace BatteryMenu {

// The bolt while charging, else the step of the level: 88, 63, 38 and 13 percent begin a step.
QString symbol(int level, bool charging);

// The power-source row: its badge symbol, its title and the status under it. charging counts mains
// power; paused is a plugged-in battery that takes no charge, which reads as the power adapter
// that is not charging until the battery is full.
struct PowerSource
{
    QString badge;
    QString title;
    QString status;
};
PowerSource powerSource(int level, bool charging, bool paused);

// The commands under the power source: "Battery Settings…" opens Settings on its battery page.
QList<MenuItem> items(SystemState &system);

} // namespace BatteryMenu
