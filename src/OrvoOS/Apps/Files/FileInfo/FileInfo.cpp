#include "Apps/Files/FileInfo/FileInfo.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FilePlaces.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QDateTime fromStatx(const struct statx_timestamp &stamp)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

FileInfo::FileInfo(QObject *parent) : QObject(parent) {}

FileInfo::~FileInfo() = default;

void FileInfo::use(SystemState &system)
{
    m_given = true;
    m_givenSystem = &system;
}

SystemState *FileInfo::system()
{
    return m_given ? m_givenSystem.data() : m_system.of(this);
}

FileInfo::Facts FileInfo::facts(const FileItem &item)
{
    Facts facts;
    facts.kind = item.kind;
    if (!item.url.isLocalFile())
        return facts;
    const QString path = item.url.toLocalFile();
    if (const auto entry = HostFs::entry(path); entry && !entry->kind.isEmpty())
        facts.kind = entry->kind;
    struct statx st;
    if (::statx(AT_FDCWD, HostFs::encodePath(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME | STATX_MTIME, &st) == 0) {
        // File systems that keep no birth time may still answer with the epoch.
        if ((st.stx_mask & STATX_BTIME) && (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0))
            facts.created = fromStatx(st.stx_btime);
        if (st.stx_mask & STATX_MTIME)
            facts.modified = fromStatx(st.stx_mtime);
    }
    facts.original = HostFs::resolveAlias(path);
    return facts;
}

QString FileInfo::originalText(const QString &original)
{
    return FilePlaces::displayName(QUrl::fromLocalFile(HostFs::parentPath(original))) + QStringLiteral(" › ")
        + HostFs::displayName(original);
}

QString FileInfo::locationText(const QUrl &item)
{
    const QString root = AppPaths::sandboxRoot().toLocalFile();
    QString folder = HostFs::parentPath(HostFs::standardized(item.toLocalFile()));
    const bool privateDisk = HostFs::contains(root, folder);
    QStringList names;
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
    setItem(value.canConvert<FileItem>() && value.isValid() ? std::optional(value.value<FileItem>()) : std::nullopt);
}

void FileInfo::setItem(const std::optional<FileItem> &item)
{
    if (m_item == item)
        return;
    const bool sameUrl = m_item && item && m_item->url == item->url;
    m_item = item;
    Q_EMIT itemChanged();
    if (sameUrl)
        return;
    // Whatever was read or counted belongs to the item before.
    m_count.reset();
    m_facts.reset();
    m_size.reset();
    const quint64 generation = ++m_generation;
    Q_EMIT factsChanged();
    Q_EMIT sizeChanged();
    if (!item)
        return;
    const QPointer<FileInfo> self(this);
    QThreadPool::globalInstance()->start([self, generation, shown = *item, home = QCoreApplication::instance()] {
        Facts read = facts(shown);
        QMetaObject::invokeMethod(home, [self, generation, read = std::move(read)] {
            if (!self || self->m_generation != generation)
                return;
            self->m_facts = read;
            Q_EMIT self->factsChanged();
        }, Qt::QueuedConnection);
    });
    if (item->url.isLocalFile()) {
        m_count = std::make_unique<FolderSize::Count>(item->url.toLocalFile(), this, [this](qint64 size) {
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
    return locale.formattedDataSize(*m_size, 1, QLocale::DataSizeSIFormat);
}

QString FileInfo::kind() const
{
    if (m_facts)
        return m_facts->kind;
    return m_item ? m_item->kind : QString();
}

QString FileInfo::dateText(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("--");
    const SystemState *state = system();
    return (state ? state->preferences().formats() : RegionalSettings()).longDateTime(date->toLocalTime());
}

#include "moc_FileInfo.cpp"
