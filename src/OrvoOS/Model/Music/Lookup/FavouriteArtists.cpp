#include "Model/Music/Lookup/FavouriteArtists.h"

#include "Model/Music/Library/FoldedName.h"
#include "Platform/UserDefaults.h"

#include <algorithm>

FavouriteArtists::FavouriteArtists(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    const QStringList stored = defaults.stringArrayValue(QLatin1String(kKey)).value_or(QStringList());
    m_names = QSet<QString>(stored.cbegin(), stored.cend());
}

bool FavouriteArtists::contains(const QString &artist) const
{
    return m_names.contains(foldedName(artist));
}

void FavouriteArtists::toggle(const QString &artist)
{
    const QString key = foldedName(artist);
    if (!m_names.remove(key))
        m_names.insert(key);
    QStringList stored(m_names.cbegin(), m_names.cend());
    // A set has no order of its own; a sorted file keeps writes of the same set identical.
    std::sort(stored.begin(), stored.end());
    m_defaults.set(QLatin1String(kKey), stored);
    Q_EMIT namesChanged();
}
