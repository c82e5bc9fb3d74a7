#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

struct SongCredit
{
    QString role;
    QStringList names;

    bool operator==(const SongCredit &) const = default;
};

// The details of one song from the catalogues; name lists hold each name once.
struct SongInfo
{
    QString title;
    QString artist;
    std::optional<QString> album;
    std::optional<QString> genre;
    std::optional<QDate> releaseDate;
    std::optional<int> trackNumber;
    std::optional<int> trackCount;
    std::optional<double> duration;
    bool explicitContent = false;
    QUrl artworkURL;
    QStringList writers;
    QStringList composers;
    QStringList lyricists;
    QStringList producers;
    QStringList labels;
    QStringList styles;
    std::optional<QString> country;
    QList<SongCredit> credits;
    QUrl appleMusicURL;
    QUrl discogsURL;

    // Any field that differs is a difference the panel must show.
    bool operator==(const SongInfo &) const = default;
};
