/*
 * Gathers what is shown about one file item and turns it into text. setItem() drops the results of
 * the item before, then starts a read of the facts on a pool thread and, for a local file, a count
 * of its size. Each result comes back on its own and raises its own signal, and the texts are made
 * from the stored values when asked for.
 */
#include "Apps/Files/FileInfo/FileInfo.h"

#include "Core/Localization/ByteCountText.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilePlaces.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"

#include <QCoreApplication>
#include <QThreadPool>

FileInfo::FileInfo(QObject *parent) : QObject(parent) {}

FileInfo::~FileInfo() = default;

void FileInfo::use(SystemState &system)
{
    // The flag is kept apart from the guarded pointer: once a given system is destroyed, system()
    // returns null and does not fall back to the engine's.
    m_given = true;
    m_givenSystem = &system;
}

SystemState *FileInfo::system()
{
    return m_given ? m_givenSystem.data() : m_system.of(this);
}

void FileInfo::use(const HostFileSystem &disk)
{
    m_givenDisk = &disk;
}

const HostFileSystem *FileInfo::disk()
{
    if (m_givenDisk)
        return m_givenDisk;
    const FilesModel *files = m_files.of(this);
    return files ? &files->operations().disk() : nullptr;
}

// Touches no member, so the worker can run it while the object changes or goes. An item that is
// not a local file keeps its own kind and has no dates or original.
FileInfo::Facts FileInfo::facts(const HostFileSystem &disk, const FileItem &item)
{
    Facts facts;
    facts.kind = item.kind;
    if (!item.url.isLocalFile())
        return facts;
    const QString path = item.url.toLocalFile();
    if (const auto entry = disk.entry(path); entry && !entry->kind.isEmpty())
        facts.kind = entry->kind;
    const HostFileSystem::Dates dates = disk.dates(path);
    facts.created = dates.created;
    facts.modified = dates.modified;
    facts.original = disk.resolveAlias(path);
    return facts;
}

QString FileInfo::originalText(const QString &original)
{
    return FilePlaces::displayName(QUrl::fromLocalFile(HostFs::parentPath(original))) + QStringLiteral(" › ")
        + HostFs::displayName(original);
}

// Starts at the item's parent and walks up, putting each name in front. On the host disk,
// /a/b/c.txt visits /a/b, /a and /, so the names read from / down to b; the item's own name is
// left out.
QString FileInfo::locationText(const QUrl &item)
{
    const QString root = AppPaths::sandboxRoot().toLocalFile();
    QString folder = HostFs::parentPath(HostFs::standardized(item.toLocalFile()));
    const bool privateDisk = HostFs::contains(root, folder);
    QStringList names;
    // The cap ends the walk even if a path never reaches the root or "/".
    while (names.size() < 64) {
        names.prepend(FilePlaces::displayName(QUrl::fromLocalFile(folder)));
        if ((privateDisk && folder == root) || folder == QLatin1String("/"))
            break;
        if (privateDisk && !HostFs::contains(root, folder))
            break;
        folder = HostFs::parentPath(folder);
    }
    return names.join(QStringLiteral(" › "));
}

QVariant FileInfo::itemValue() const
{
    return m_item ? QVariant::fromValue(*m_item) : QVariant();
}

void FileInfo::setItemValue(const QVariant &value)
{
    // An invalid value or one of another type clears the item.
    setItem(value.canConvert<FileItem>() && value.isValid() ? std::optional(value.value<FileItem>()) : std::nullopt);
}

void FileInfo::setItem(const std::optional<FileItem> &item)
{
    if (m_item == item)
        return;
    // With the same address, a change in the item's other fields is announced, but the facts and a
    // running count are kept.
    const bool sameUrl = m_item && item && m_item->url == item->url;
    m_item = item;
    Q_EMIT itemChanged();
    if (sameUrl)
        return;
    // Whatever was read or counted belongs to the item before.
    m_count.reset();
    m_facts.reset();
    m_counted = false;
    m_size.reset();
    // Raised before the early return below, so clearing the item also makes a read still under way
    // stale.
    const quint64 generation = ++m_generation;
    Q_EMIT factsChanged();
    Q_EMIT sizeChanged();
    const HostFileSystem *host = disk();
    if (!item || !host)
        return;
    const QPointer<FileInfo> self(this);
    // The worker gets copies of the item and the generation, and passes the guarded pointer on
    // without following it. The result is queued to the application object, since this one may be
    // gone by then; there the pointer and generation are checked before anything is stored.
    QThreadPool::globalInstance()->start([self, generation, host, shown = *item, home = QCoreApplication::instance()] {
        Facts read = facts(*host, shown);
        QMetaObject::invokeMethod(home, [self, generation, read = std::move(read)] {
            if (!self || self->m_generation != generation)
                return;
            self->m_facts = read;
            Q_EMIT self->factsChanged();
        }, Qt::QueuedConnection);
    });
    if (item->url.isLocalFile()) {
        m_count = std::make_unique<FolderSize::Count>(*host, item->url.toLocalFile(), this,
                                                      [this](std::optional<qint64> size) {
            // Both members are set before the signal, so its listeners see a finished count; one
            // without a size reads as missing.
            m_counted = true;
            m_size = size;
            Q_EMIT sizeChanged();
        });
    }
}

QString FileInfo::name() const
{
    if (!m_item)
        return {};
    // A standard folder is named in the system's language; everything else as it is on the disk.
    return m_item->url.isLocalFile() ? FilePlaces::displayName(m_item->url) : m_item->name;
}

QString FileInfo::sizeText()
{
    if (!m_size)
        return {};
    const SystemState *state = system();
    const QLocale locale = state ? state->preferences().formats().locale().qlocale() : QLocale();
    return byteCountText(locale, *m_size);
}

QString FileInfo::kind() const
{
    // Until the facts are read, the kind that came with the item stands in.
    if (m_facts)
        return m_facts->kind;
    return m_item ? m_item->kind : QString();
}

QString FileInfo::dateText(const std::optional<QDateTime> &date)
{
    // The dashes also show while the facts are still being read, as created() and modified() pass
    // no date until then.
    if (!date || !date->isValid())
        return QStringLiteral("--");
    const SystemState *state = system();
    return (state ? state->preferences().formats() : RegionalSettings()).longDateTime(date->toLocalTime());
}

#include "moc_FileInfo.cpp"
