#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class UserDefaults;

// The user's favourite artists, by the folded key of their names, so every spelling of a name is
// one artist. Saved under "music.favouriteArtists" on each toggle. Main thread only.
class FavouriteArtists : public QObject
{
    Q_OBJECT

public:
    static constexpr char kKey[] = "music.favouriteArtists";

    explicit FavouriteArtists(UserDefaults &defaults, QObject *parent = nullptr);

    const QSet<QString> &names() const { return m_names; }
    bool contains(const QString &artist) const;
    void toggle(const QString &artist);

Q_SIGNALS:
    void namesChanged();

private:
    UserDefaults &m_defaults;
    QSet<QString> m_names;
};
