#pragma once

#include "Model/Music/Library/Track.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>
#include <vector>

class LibraryCollator;

// The one set of ordering rules of the Music library. Every order is a sort key of bytes: texts
// by the library's collation, letters before everything else, a leading English article ignored.
// Sorting on keys makes each order a strict weak ordering whatever the tags hold, and every sort
// is stable, so elements the order doesn't tell apart keep the order they came in.
namespace LibraryOrder {

struct Key
{
    // 0 when the first letter-or-other character left after leading punctuation and spaces is a
    // letter (of any script), 1 otherwise (digits, symbols, nothing at all).
    int group = 1;
    // The text trimmed, without one leading "The ", "A " or "An ".
    QString text;

    bool operator==(const Key &) const = default;
};

Key key(const QString &text);

// Title order: title, then the song's artist as stored.
QByteArray titleKey(const Track &track, const LibraryCollator &collator);
// Album order: the album's name, then its artist as stored.
QByteArray albumKey(const QString &name, const QString &artist, const LibraryCollator &collator);
// Artist order: the name alone.
QByteArray artistKey(const QString &name, const LibraryCollator &collator);
// Album track order: numbered songs by number, then the songs without one; within each, by file
// name. Numbered songs go first so that a mixed album still has one order.
QByteArray albumTrackKey(const Track &track, const LibraryCollator &collator);

// The elements sorted stably by their keys.
template <typename T, typename KeyOf>
QList<T> sorted(const QList<T> &items, KeyOf keyOf)
{
    std::vector<QByteArray> keys;
    keys.reserve(size_t(items.size()));
    for (const T &item : items)
        keys.push_back(keyOf(item));
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys[size_t(a)] < keys[size_t(b)]; });
    QList<T> result;
    result.reserve(items.size());
    for (qsizetype i : order)
        result.append(items.at(i));
    return result;
}

} // namespace LibraryOrder

namespace MusicLibraryOrder {

// Whether a sorts before b in title order. One collator per thread: for a single comparison; a
// list sorts faster with sortedByTitle.
bool byTitle(const Track &a, const Track &b);
QList<Track> sortedByTitle(const QList<Track> &tracks, const LibraryCollator &collator);

} // namespace MusicLibraryOrder
