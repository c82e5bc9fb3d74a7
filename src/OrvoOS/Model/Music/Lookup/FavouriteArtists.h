#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class UserDefaults;

// The artists the user marked as favourites, by the match key of their shown names, so that any
// spelling with the same key is the same artist. Kept in the user defaults under
// "music.favouriteArtists" as an array of strings, read once when made; a value of another shape
// reads as none, and strings that are no artist's key are kept. Used on the main thread.
class FavouriteArtists : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Favourite artists are made by the music area")
    Q_PROPERTY(QStringList names READ nameList NOTIFY namesChanged)

public:
    // `defaults` outlives this.
    explicit FavouriteArtists(UserDefaults &defaults, QObject *parent = nullptr);

    const QSet<QString> &names() const { return m_names; }
    QStringList nameList() const;
    // Stores the set; an equal one changes nothing.
    void setNames(const QSet<QString> &names);

    // Whether the artist of this shown name is a favourite.
    Q_INVOKABLE bool contains(const QString &artist) const;
    // Marks or unmarks the artist of this shown name, and saves.
    Q_INVOKABLE void toggle(const QString &artist);

    static constexpr const char *kDefaultsKey = "music.favouriteArtists";

Q_SIGNALS:
    void namesChanged();

private:
    UserDefaults &m_defaults;
    QSet<QString> m_names;
};
