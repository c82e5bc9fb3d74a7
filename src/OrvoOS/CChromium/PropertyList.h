#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// A reader of XML property lists, the format of ExplorerRuntime.plist. Dictionaries read as
// QVariantMap, arrays as QVariantList, integers as qint64, reals as double, strings as QString,
// true and false as bool, data as QByteArray and dates as QDateTime. Binary property lists,
// malformed text and documents over maxBytes read as nothing.
namespace PropertyList {

inline constexpr qsizetype maxBytes = 64 * 1024;

std::optional<QVariant> parse(const QByteArray &document);

} // namespace PropertyList
