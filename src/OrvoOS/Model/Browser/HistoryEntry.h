#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

// One visit of the browsing history.
struct HistoryEntry
{
    QUuid id;
    // The address in absolute form, as the page's URL prints itself.
    QString url;
    QString title;
    // When the visit was recorded, or last refreshed by a repeat visit.
    QDateTime date;

    bool operator==(const HistoryEntry &) const = default;

    // The address's host without one leading "www.", or the address itself when it has none.
    QString host() const;
};

// "ExplorerHistory.json": a compact JSON array, newest first, of objects with "id" (upper-case
// UUID text), "url", "title" and "date" (seconds since 2001-01-01 00:00 UTC, with fraction).
namespace HistoryFile {

struct Decoded
{
    QList<HistoryEntry> entries;
    // Part of the document could not be read: it is no JSON array, or an element was skipped.
    bool damaged = false;
};

// Entries in file order. An element that lacks a key or has one of the wrong type is skipped and
// the rest kept; a document that is no JSON array reads as nothing.
Decoded decode(const QByteArray &json);
QByteArray encode(const QList<HistoryEntry> &entries);

} // namespace HistoryFile
