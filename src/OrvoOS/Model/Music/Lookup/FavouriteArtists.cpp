/*
 * Keeps the favourites as a set of folded names in memory, filled from the user defaults at
 * construction and written back by toggle.
 */
#include "Model/Music/Lookup/FavouriteArtists.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Music/Library/FoldedName.h"
#include "Platform/UserDefaults.h"

FavouriteArtists::FavouriteArtists(UserDefaults &defaults, QObject *parent) : QObject(parent), m_defaults(defaults)
{
    const QStringList stored = m_defaults.stringArrayValue(QLatin1StringView(kDefaultsKey)).value_or(QStringList());
    m_names = QSet<QString>(stored.cbegin(), stored.cend());
}

QStringList FavouriteArtists::nameList() const
{
    // A set has no fixed order; sorting gives QML and the saved array the same order each time.
    QStringList names(m_names.cbegin(), m_names.cend());
    names.sort();
    return names;
}

void FavouriteArtists::setNames(const QSet<QString> &names)
{
    // Listeners hear only of a real change. The user defaults are not written here.
    if (assignChanged(m_names, names))
        Q_EMIT namesChanged();
}

bool FavouriteArtists::contains(const QString &artist) const
{
    return m_names.contains(foldedName(artist));
}

void FavouriteArtists::toggle(const QString &artist)
{
    const QString key = foldedName(artist);
    // remove tells whether the key was there, so one lookup decides between unmarking and marking.
    if (!m_names.remove(key))
        m_names.insert(key);
    Q_EMIT namesChanged();
    m_defaults.set(QLatin1StringView(kDefaultsKey), QVariant(nameList()));
}
