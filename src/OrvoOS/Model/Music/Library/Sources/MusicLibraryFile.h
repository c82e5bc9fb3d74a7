#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// "MusicLibrary.json": {"sources": [{"path", "bookmark" (Base64, left out when none)}],
// "excluded": [paths]}, compact. Reading is all or nothing: a missing key or a wrong type
// anywhere gives none, which callers take as no sources and no exclusions.
namespace MusicLibraryFile {

struct Source
{
    QString path;
    std::optional<QByteArray> bookmark;
    bool operator==(const Source &) const = default;
};

struct Stored
{
    QList<Source> sources;
    QStringList excluded;
    bool operator==(const Stored &) const = default;
};

std::optional<Stored> decode(const QByteArray &bytes);
QByteArray encode(const Stored &stored);

} // namespace MusicLibraryFile
