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

    // Records of one song compare equal however their details were filled in: title, artist,
    // album and the order of the credits' roles only.
    bool operator==(const SongInfo &other) const
    {
        if (title != other.title || artist != other.artist || album != other.album
            || credits.size() != other.credits.size())
            return false;
        for (qsizetype i = 0; i < credits.size(); ++i) {
            if (credits[i].role != other.credits[i].role)
                return false;
        }
        return true;
    }
};
