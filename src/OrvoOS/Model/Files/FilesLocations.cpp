// The fixed places of the private disk and the host disk, and the reading of single entries and
// folders that every listing is made of.
#include "Model/Files/FilesModel.h"

#include "Model/Files/FileSorting.h"
#include "Platform/AppPaths.h"
#include "Platform/FileTagNames.h"
#include "Platform/HostFileSystem.h"
#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/InChunks.h"

#include <QStandardPaths>

#include <vector>

namespace {

// Fewer than twice this many items are made by one thread.
constexpr qsizetype kParallelFrom = 1000;

// The path is standardized before it becomes a URL, so local folders that went through here can be
// compared with a plain ==.
QUrl folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(HostFs::standardized(path));
}

} // namespace

// Built on the first call and shared from then on: a folder that appears under / later is not
// picked up until the program starts again. The entries are path strings, so a lookup matches only
// a path spelled the same way, with no trailing slash.
const QSet<QString> &FilesModel::macProtected()
{
    static const QSet<QString> paths = [] {
        QSet<QString> set;
        for (const char *system : {"/", "/bin", "/boot", "/dev", "/etc", "/home", "/lib", "/lib32",
                 "/lib64", "/libx32", "/media", "/mnt", "/opt", "/proc", "/root", "/run", "/sbin",
                 "/srv", "/sys", "/tmp", "/usr", "/var"})
            set.insert(QString::fromLatin1(system));
        // Further lib folders at the root are found by looking, so a /libfoo counts if it is a
        // folder; a root that can't be read adds none.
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
        // The names above are fixed English ones, while the user's settings can move or translate
        // these folders, so the places Qt reports go in as well. The set absorbs repeats, and a
        // location Qt can't tell comes back empty and is skipped.
        for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                 QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                 QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation}) {
            const QString path = QStandardPaths::writableLocation(location);
            if (!path.isEmpty())
                set.insert(HostFs::standardized(path));
        }
        // The folder that holds the private disk.
        set.insert(HostFs::standardized(AppPaths::supportDir()));
        return set;
    }();
    return paths;
}

// Addresses that aren't local are only tidied as text: a path /a/../b/ becomes /b.
QUrl FilesModel::standardized(const QUrl &url)
{
    if (url.isLocalFile())
        return folderUrl(url.toLocalFile());
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
}

// Both sides are standardized here, so callers can pass URLs as they got them.
bool FilesModel::samePlace(const QUrl &a, const QUrl &b)
{
    return standardized(a) == standardized(b);
}

void FilesModel::createSandbox()
{
    for (const QUrl &folder : {AppPaths::sandboxRoot(), AppPaths::desktop(), AppPaths::documents(), AppPaths::downloads(), AppPaths::music(), AppPaths::pictures(),
             AppPaths::movies(), AppPaths::trashFolder()})
        m_disk.makeFolders(folder.toLocalFile());
}

// item() and list() both build through here, so a file looked up alone has the same fields as in a
// listing. Tags are not among them; list() reads those separately.
static FileItem itemFromEntry(const HostFs::Entry &entry)
{
    FileItem item;
    item.url = QUrl::fromLocalFile(entry.path);
    item.name = entry.name;
    item.isDirectory = entry.isDirectory;
    item.size = entry.size;
    item.modified = entry.modified;
    item.kind = entry.kind;
    return item;
}

// Gives nothing for an address that isn't local or a path with no entry, so callers can drop files
// that are gone.
std::optional<FileItem> FilesModel::item(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const auto entry = HostFs::entry(url.toLocalFile());
    if (!entry)
        return std::nullopt;
    return itemFromEntry(*entry);
}

FolderListing FilesModel::list(const QUrl &folder)
{
    // The Trash shows everything it holds, so nothing in it is kept or erased unseen.
    const bool inTrash = samePlace(folder, AppPaths::trashFolder()) || isInTrash(folder);
    const HostFs::Listing listing = HostFs::list(folder.toLocalFile(), false, inTrash);
    FolderListing result;
    if (listing.error) {
        result.error = listing.error;
        return result;
    }
    // Sorted before the items are made, so each is made once, in its place.
    const QList<HostFs::Entry> &entries = listing.entries;
    // Holds indices, not entries: the names b, a10, a2 give 2, 1, 0, so the first item is made
    // from entries.at(2).
    const std::vector<qsizetype> order = orderByName(entries.size(), [&](qsizetype i) { return entries.at(i).name; });
    result.items.resize(entries.size());
    // The list is at full size before the pointer is taken, and must not be resized or copied
    // while the chunks write through it. Taking it once also keeps the threads out of QList's own
    // detaching.
    FileItem *items = result.items.data();
    // Most items carry no tags; only those that do are kept.
    std::vector<QStringList> tags(size_t(entries.size()));
    // A chunk writes only to the items and tags of its own range, so no lock is needed. With a
    // limit of 1000, 1999 entries stay on one thread and 2000 can be split.
    inChunks(entries.size(), kParallelFrom, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const HostFs::Entry &entry = entries.at(order[size_t(i)]);
            items[i] = itemFromEntry(entry);
            tags[size_t(i)] = FileTagNames::read(entry.path);
        }
    });
    // The shared map is filled after the chunks are done, by one thread. Tags stand in sorted
    // order, so their path is found through the same order.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!tags[size_t(i)].isEmpty())
            result.tags.insert(entries.at(order[size_t(i)]).path, std::move(tags[size_t(i)]));
    }
    return result;
}

// Apps are translated by name, files keep theirs. The folder's URL is compared as it stands, so it
// must be spelled as AppPaths spells it.
QString FilesModel::shownName(const FileItem &item)
{
    if (item.app())
        return L(item.name);
    if (!item.isDirectory)
        return item.name;
    // Only the standard places read in the interface's language, known by where they are: a
    // folder a person named like one of them keeps the name as typed.
    for (const QUrl &standard : {AppPaths::sandboxRoot(), AppPaths::applications(), AppPaths::desktop(),
             AppPaths::documents(), AppPaths::downloads(), AppPaths::music(), AppPaths::pictures(),
             AppPaths::movies(), AppPaths::trashFolder()}) {
        if (item.url == standard)
            return displayName(standard);
    }
    return item.name;
}

// Comes in the order of AppIDs; sorting by the shown name is left to the caller.
QList<FileItem> FilesModel::appEntries()
{
    QList<FileItem> entries;
    for (AppID app : AppIDs::windowApps())
        entries.append(FileItem::appEntry(app));
    return entries;
}

// The fixed places are tried first, then tag folders, and whatever is left gets the host's name
// for it. The URL is standardized once here, so a trailing slash makes no difference.
QString FilesModel::displayName(const QUrl &url)
{
    const QUrl place = standardized(url);
    if (place == AppPaths::sandboxRoot())
        return QStringLiteral("OrvoOS HD");
    if (place == AppPaths::trashFolder())
        return L(QStringLiteral("Trash"));
    // L() handing back the key itself means there is no translation, and folder.music must not be
    // shown, so plain Music stands in.
    if (place == AppPaths::music()) {
        const QString key = QStringLiteral("folder.music");
        const QString text = L(key);
        return text == key ? QStringLiteral("Music") : text;
    }
    // The last path part doubles as the translation key: a path ending in /Documents looks up
    // Documents.
    const QString path = place.toLocalFile();
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QUrl &standard : {AppPaths::applications(), AppPaths::desktop(), AppPaths::documents(),
             AppPaths::downloads(), AppPaths::pictures(), AppPaths::movies()}) {
        if (place == standard)
            return L(last);
    }
    // A direct child of the tags root shows its last path part untranslated. The root / is ruled
    // out before its parent is asked for.
    if (place.isLocalFile() && path != QLatin1String("/")
        && samePlace(QUrl::fromLocalFile(HostFs::parentPath(path)), AppPaths::tagsRoot()))
        return last;
    return HostFs::displayName(place.isLocalFile() ? path : place.path());
}
