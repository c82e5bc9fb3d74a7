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

struct SongInfo
{
    std::optional<QString> album;
    std::optional<QString> genre;
    std::optional<QDate> releaseDate;
    std::optional<int> trackNumber;
    std::optional<int> trackCount;
    std::optional<double> duration;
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

    bool operator==(const SongInfo &) const = default;
};
