#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The seven file-tag colours, in the order every list of them follows.
enum class FinderTag { red, orange, yellow, green, blue, purple, gray };

namespace FinderTags {

const QList<FinderTag> &allCases();
// "Red" … "Gray": what is written in stored lists and what views show through L.
QString rawValue(FinderTag tag);
// Exact match only: "red" is not a colour.
std::optional<FinderTag> fromRaw(const QString &raw);
// The system's named colour for the tag, in the light or dark appearance.
QColor color(FinderTag tag, bool dark);
// The colour a stored colour text shows: a raw value's colour, anything else transparent.
QColor color(const QString &raw, bool dark);

} // namespace FinderTags

inline size_t qHash(FinderTag tag, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(tag), seed);
}
