// The rules of places: how a location is written and named, what the operations refuse to change,
// and free names for new items.
#include "Model/Files/FilePlaces.h"

#include "Core/Localization/Localization.h"
#include "Core/TextFiles/TextFiles.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"

#include <QStandardPaths>

#include <algorithm>

namespace {

QUrl folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(HostFs::standardized(path));
}

} // namespace

namespace FilePlaces {

// Meant for local places: toLocalFile gives an empty path for any other url.
QUrl parentOf(const QUrl &url)
{
    return QUrl::fromLocalFile(HostFs::parentPath(url.toLocalFile()));
}

QUrl inFolder(const QUrl &folder, const QString &name)
{
    // Only the root keeps its slash when standardized, so a separator is added just where one is
    // lacking: "/" and "etc" give "/etc", "/opt" and "x" give "/opt/x". The name is appended
    // unchecked, so a slash inside it would reach a deeper folder.
    const QString base = standardized(folder).toLocalFile();
    return QUrl::fromLocalFile(base.endsWith(QLatin1Char('/')) ? QString(base + name)
                                                               : QString(base + QLatin1Char('/') + name));
}

const QSet<QString> &macProtected()
{
    // Built on the first call, which reads the root folder, and kept for the life of the process;
    // folders that appear later are not picked up. The entries are exact paths: "/usr" is in the
    // set, "/usr/share" is not.
    static const QSet<QString> paths = [] {
        QSet<QString> set;
        for (const char *system : {"/", "/bin", "/boot", "/dev", "/etc", "/home", "/lib", "/lib32",
                 "/lib64", "/libx32", "/media", "/mnt", "/opt", "/proc", "/root", "/run", "/sbin",
                 "/srv", "/sys", "/tmp", "/usr", "/var"})
            set.insert(QString::fromLatin1(system));
        // Adds the host's library folders beyond the four named above. When the root can't be
        // listed this adds nothing and the fixed names still stand.
        for (const QString &name : HostFs::names(QStringLiteral("/")).value_or(QStringList())) {
            const QString path = QLatin1Char('/') + name;
            if (name.startsWith(QLatin1String("lib")) && HostFs::isFolder(path, true))
                set.insert(path);
        }
        const QString homePath = AppPaths::macHome().toLocalFile();
        set.insert(homePath);
        for (const char *child : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos",
                 "Public", "Templates", ".config", ".local", ".local/share",
                 ".local/share/applications"})
            set.insert(homePath + QLatin1Char('/') + QString::fromLatin1(child));
        // The user's folders may be set to other names or places than the English ones above, so
        // the configured locations are added as well.
        for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                 QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                 QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation}) {
            const QString path = QStandardPaths::writableLocation(location);
            // Qt returns an empty string for a location it can't determine, and that must not
            // become an entry.
            if (!path.isEmpty())
                set.insert(HostFs::standardized(path));
        }
        // The folder that holds the private disk.
        set.insert(HostFs::standardized(AppPaths::supportDir()));
        return set;
    }();
    return paths;
}

QUrl standardized(const QUrl &url)
{
    if (url.isLocalFile())
        return folderUrl(url.toLocalFile());
    // Other urls have no disk path to standardize, so the url itself is tidied: a path "/a/./b/"
    // becomes "/a/b".
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
}

bool samePlace(const QUrl &a, const QUrl &b)
{
    // Compares the written forms, so "/a/b/" and "/a/./b" are the same place.
    return standardized(a) == standardized(b);
}

QString displayName(const QUrl &url)
{
    const QUrl place = standardized(url);
    if (place == AppPaths::sandboxRoot())
        return QStringLiteral("OrvoOS HD");
    if (place == AppPaths::trashFolder())
        return L(QStringLiteral("Trash"));
    if (place == AppPaths::music()) {
        const QString key = QStringLiteral("folder.music");
        const QString text = L(key);
        // Getting the key itself back means there is no text for it, and "folder.music" must not
        // reach the user. The other folders use their English name as the key and need no such
        // check.
        return text == key ? QStringLiteral("Music") : text;
    }
    const struct {
        QUrl folder;
        const char16_t *key;
    } standardFolders[] = {
        {AppPaths::applications(), textKey(u"Applications")},
        {AppPaths::desktop(), textKey(u"Desktop")},
        {AppPaths::documents(), textKey(u"Documents")},
        {AppPaths::downloads(), textKey(u"Downloads")},
        {AppPaths::pictures(), textKey(u"Pictures")},
        {AppPaths::movies(), textKey(u"Movies")},
    };
    for (const auto &standard : standardFolders) {
        if (place == standard.folder)
            return L(QString::fromUtf16(standard.key));
    }
    const QString path = place.toLocalFile();
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A tag's place shows the tag's name untouched, so "Red" below the tags root stays "Red". The
    // root is ruled out first because it has no name of its own.
    if (place.isLocalFile() && path != QLatin1String("/")
        && samePlace(QUrl::fromLocalFile(HostFs::parentPath(path)), AppPaths::tagsRoot()))
        return last;
    // toLocalFile is empty for a url that isn't local, so its path part is used instead.
    return HostFs::displayName(place.isLocalFile() ? path : place.path());
}

bool isProtected(const QUrl &url)
{
    // Without a disk path there is nothing to compare, so the answer is to refuse.
    if (!url.isLocalFile())
        return true;
    const QUrl place = standardized(url);
    const QString path = place.toLocalFile();
    // These tests match the place itself, not what lies inside it: Documents is protected, a file
    // in it is not. The AppPaths places are compared as they come, so they have to be in
    // standardized form already.
    return path == QLatin1String("/") || place == AppPaths::sandboxRoot() || place == AppPaths::trashFolder()
        || importantFolders().contains(place) || macProtected().contains(path);
}

const QList<QUrl> &importantFolders()
{
    static const QList<QUrl> folders = {AppPaths::desktop(), AppPaths::documents(), AppPaths::downloads(), AppPaths::music(), AppPaths::pictures(), AppPaths::movies()};
    return folders;
}

QUrl unique(const HostFileSystem &disk, const QString &name, const QUrl &folder)
{
    const QUrl first = inFolder(folder, name);
    if (!disk.exists(first.toLocalFile()))
        return first;
    const auto [stem, extension] = HostFs::splitName(name);
    // Numbering starts at 2 because the plain name counts as the first: with "Report.pdf" and
    // "Report 2.pdf" taken, the result is "Report 3.pdf". Nothing is created here, so the name is
    // free only as of this check.
    for (qint64 n = 2;; ++n) {
        const QUrl candidate = inFolder(folder, HostFs::numberedName(stem, extension, n));
        if (!disk.exists(candidate.toLocalFile()))
            return candidate;
    }
}

QUrl copyName(const HostFileSystem &disk, const QUrl &url)
{
    // A trailing slash would leave fileName empty, so the url is standardized before its name is
    // split.
    const QUrl place = standardized(url);
    const auto [stem, extension] = HostFs::splitName(place.fileName());
    for (qint64 n = 1;; ++n) {
        // The first copy carries no number: " copy", then " copy 2", " copy 3".
        const QString copy = n == 1 ? QStringLiteral(" copy") : QStringLiteral(" copy ") + QString::number(n);
        const QUrl candidate = inFolder(parentOf(place), HostFs::fittedName(stem, copy, extension));
        if (!disk.exists(candidate.toLocalFile()))
            return candidate;
    }
}

bool isProtectedPlace(const HostFileSystem &disk, const QUrl &url)
{
    // The comparison by name comes first, as it can settle the answer without the disk lookups
    // below.
    if (isProtected(url))
        return true;
    // A path through a link (or a second mount) may reach a protected folder under another name.
    const QString path = url.toLocalFile();
    const auto matches = [&](const QString &place) { return disk.sameEntry(path, place); };
    for (const QUrl &place : importantFolders()) {
        if (matches(place.toLocalFile()))
            return true;
    }
    // An ordinary item is the slowest case: it is compared with every protected place before the
    // answer is false.
    const QSet<QString> &host = macProtected();
    return matches(AppPaths::sandboxRoot().toLocalFile()) || matches(AppPaths::trashFolder().toLocalFile())
        || std::any_of(host.begin(), host.end(), matches);
}

bool isInTrash(const QUrl &url)
{
    const QString trash = AppPaths::trashFolder().toLocalFile();
    const QString path = standardized(url).toLocalFile();
    // The Trash folder doesn't count as lying in itself, hence the separate test.
    return url.isLocalFile() && path != trash && HostFs::contains(trash, path);
}

bool isDirectlyInTrash(const QUrl &url)
{
    // With "a" in the Trash, "a" passes but "a/b" does not, since its parent is "a".
    return url.isLocalFile() && HostFs::parentPath(standardized(url).toLocalFile()) == AppPaths::trashFolder().toLocalFile();
}

bool isOnPrivateDisk(const QUrl &url)
{
    return url.isLocalFile() && HostFs::contains(AppPaths::sandboxRoot().toLocalFile(), url.toLocalFile());
}

bool isTextDocument(const QUrl &url)
{
    return TextFiles::accepts(url);
}

std::optional<QString> tagNameOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = HostFs::standardized(url.toLocalFile());
    // Only a direct child of the tags root names a tag; the tags root itself and anything deeper
    // give none. Whether such a tag exists is not checked.
    if (path == QLatin1String("/") || HostFs::parentPath(path) != AppPaths::tagsRoot().toLocalFile())
        return std::nullopt;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace FilePlaces
