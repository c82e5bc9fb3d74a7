/*
 * Sorts the songs to remove into files for the Trash and files only excluded, by whether they lie
 * under the private Music folder, and words the question to match.
 */
#include "Model/Music/Browse/SongActions.h"

#include "Core/Localization/Localization.h"

#include <QDir>

SongRemovalPlan SongRemovalPlan::make(const QList<Track> &songs, const QString &ownMusic)
{
    SongRemovalPlan plan;
    const QString root = QDir::cleanPath(ownMusic);
    for (const Track &track : songs) {
        plan.ids.insert(track.id);
        if (track.path.isEmpty())
            continue;
        // Cleaned for the comparison only: "Music/../x.mp3" counts as "x.mp3", outside the folder,
        // while the plan keeps the path as the track has it.
        const QString path = QDir::cleanPath(track.path);
        // Contained by whole path components, so "Music Videos" is not inside "Music".
        if (path.startsWith(root + QLatin1Char('/')))
            plan.trashed.append(track.path);
        else
            plan.excluded.append(track.path);
    }
    return plan;
}

QString SongRemovalPlan::message() const
{
    if (excluded.isEmpty())
        return L(QStringLiteral("The song files will be moved to the Trash."));
    if (trashed.isEmpty())
        return L(QStringLiteral("The song files on your computer aren't affected."));
    return L(QStringLiteral("Songs in the Music folder will be moved to the Trash. Other song files on your computer aren't affected."));
}
