#pragma once

#include "Model/Tags/FinderTag.h"

#include <QString>

#include <optional>

// One entry of the sidebar's tag list: a name as written on items and the colour it shows.
// The name is the entry's identity.
struct SidebarTag
{
    QString name;
    // The stored colour text; only a FinderTag raw value gives a colour.
    std::optional<QString> color;
    bool hidden = false;

    QString id() const { return name; }
    std::optional<FinderTag> finderTag() const { return color ? FinderTags::fromRaw(*color) : std::nullopt; }
    // A default tag is still named after its own colour: its shown name follows the language,
    // while a name the user gave is shown as written.
    bool isDefaultName() const { return finderTag() && name == *color; }

    bool operator==(const SidebarTag &other) const = default;
};
