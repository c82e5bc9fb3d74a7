/*
 * Keeps the list of downloads and takes each file from a hidden partial name to its final one.
 * partialPath hands out the hidden path, begin adds the item, and place ties the two together and
 * reserves a final name. After that, finish renames the file, while fail and cancel remove it. The
 * item's partial path, m_taken and m_names describe one running download between them, so they are
 * set and cleared together. A background sweep started by the constructor shares only the disk and
 * the locked set of handed-out names.
 */
#include "Model/Browser/DownloadsManager.h"

#include "Core/Localization/Localization.h"
#include "Platform/HostFileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kMaxNameBytes = 255;
// Bounds the search in freePath, which returns an empty path once these are used up.
constexpr int kMaxCandidates = 10000;
// Must agree with the pattern in isPartialName, or the sweep at the start would no longer
// recognise the files.
const QString kPartialPrefix = QStringLiteral(".partial-");

bool unwanted(QChar c)
{
    // Surrogates have a category of their own that is not listed here, so characters stored as two
    // halves, such as emoji, are kept.
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_NotAssigned
        || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// Cuts a name to the byte limit without splitting a character, keeping the extension.
QString fitted(const QString &name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // An ending longer than 16 characters with its dot counts as part of the base and may be cut.
    // With a short one, 300 letters and ".txt" become 251 letters and ".txt", which is 255 bytes.
    const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString base = name.left(name.size() - extension.size());
    while (!base.isEmpty() && (base + extension).toUtf8().size() > kMaxNameBytes) {
        base.chop(1);
        // The chop may have taken the second half of a pair; the first half alone would be no
        // valid character.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + extension;
}

} // namespace

DownloadsManager::DownloadsManager(HostFileSystem &disk, std::function<QString()> folder, QObject *parent)
    : QAbstractListModel(parent)
    , m_disk(disk)
    , m_folder(std::move(folder))
{
    removeLeftovers(QDateTime::currentDateTimeUtc());
}

DownloadsManager::~DownloadsManager()
{
    // The sweep uses this object's members from another thread, so they must not go before it
    // ends.
    m_leftovers.waitForFinished();
}

bool DownloadsManager::isPartialName(const QString &name)
{
    // The engine adds ".download" while it writes.
    static const QRegularExpression partial(
        QStringLiteral("^\\.partial-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}(\\.download)?$"));
    return partial.match(name).hasMatch();
}

void DownloadsManager::removeLeftovers(const QDateTime &startedAt)
{
    // Asked here, on the calling thread; the worker gets only a copy of the answer.
    const QString folder = m_folder();
    if (folder.isEmpty())
        return;
    // Only what is older than this run: a download begun meanwhile keeps its file.
    m_leftovers = QtConcurrent::run([this, folder, startedAt] {
        for (const QString &name : m_disk.names(folder).value_or(QStringList())) {
            if (!isPartialName(name) || isHandedOut(name))
                continue;
            const QString path = folder + QLatin1Char('/') + name;
            // Of the entries not links, only regular files have a size: anything else stays.
            const std::optional<HostFs::Entry> entry = m_disk.entry(path);
            if (entry && !entry->isSymlink && entry->size && entry->modified && *entry->modified < startedAt)
                m_disk.remove(path);
        }
    });
}

DownloadItem *DownloadsManager::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

DownloadItem *DownloadsManager::begin(const QString &filename, std::function<void()> cancel)
{
    auto *item = new DownloadItem(filename, this);
    item->cancelTransfer = std::move(cancel);
    connect(item, &DownloadItem::progressChanged, this, &DownloadsManager::overallProgressChanged);
    connect(item, &DownloadItem::stateChanged, this, &DownloadsManager::overallProgressChanged);
    // When this runs, m_running still holds the count from before the change, so endedCount()
    // gives the old number that updateCounts compares with.
    connect(item, &DownloadItem::stateChanged, this, [this] { updateCounts(endedCount()); });
    // Taken before the insertion, because endedCount() is the list's size less m_running and is
    // one too high until the recount. With 2 running and 1 ended, it reads 2 just after the
    // insertion and 1 again once m_running is 3, so only the running count is signalled.
    const int ended = endedCount();
    beginInsertRows(QModelIndex(), 0, 0);
    m_items.prepend(item);
    endInsertRows();
    updateCounts(ended);
    Q_EMIT countChanged();
    Q_EMIT overallProgressChanged();
    Q_EMIT started(item);
    return item;
}

std::optional<QString> DownloadsManager::partialPath() const
{
    const QString folder = m_folder();
    if (folder.isEmpty() || m_disk.makeFolders(folder) || !m_disk.isFolder(folder, true))
        return std::nullopt;
    const QString name = kPartialPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The name is recorded before the caller learns the path, so no file can appear under it
        // that the sweep does not know as this run's. The lock is needed because the sweep reads
        // the set from its own thread.
        const std::lock_guard lock(m_handedOutMutex);
        m_handedOut.insert(name);
    }
    return QDir::cleanPath(folder) + QLatin1Char('/') + name;
}

bool DownloadsManager::isHandedOut(const QString &partialName) const
{
    static constexpr QStringView kEngineSuffix = u".download";
    const QString name = partialName.endsWith(kEngineSuffix) ? partialName.chopped(kEngineSuffix.size()) : partialName;
    const std::lock_guard lock(m_handedOutMutex);
    return m_handedOut.contains(name);
}

QString DownloadsManager::freePath(const QString &folder, const QString &name) const
{
    for (int n = 1; n <= kMaxCandidates; ++n) {
        const QString path = folder + QLatin1Char('/') + numberedName(name, n);
        // Running downloads have no file under their final name yet, so the disk alone would give
        // two of them the same one. With "a.pdf" on the disk and "a 2.pdf" taken, the result is "a
        // 3.pdf".
        if (!m_taken.contains(path) && !m_disk.exists(path))
            return path;
    }
    return QString();
}

void DownloadsManager::place(DownloadItem *item, const QString &suggested, const QString &partial)
{
    const QString name = safeName(suggested);
    const QString path = freePath(QFileInfo(partial).absolutePath(), name);
    item->partial = partial;
    m_names.insert(item, name);
    // Without a free name the item keeps an empty destination, and finish searches again.
    if (path.isEmpty())
        return;
    m_taken.insert(path);
    item->setFilename(QFileInfo(path).fileName());
    item->setDestination(QUrl::fromLocalFile(path));
}

void DownloadsManager::finish(DownloadItem *item)
{
    if (!item->partial.isEmpty()) {
        const QString partial = std::exchange(item->partial, QString());
        const QString name = m_names.take(item);
        const QString wanted = item->destination().toLocalFile();
        m_taken.remove(wanted);
        // Named only now, and never over anything: whatever took the name meanwhile stays.
        QString path = wanted;
        // An empty path means place found no name; treating it as a collision leads into the same
        // second search.
        int error = path.isEmpty() ? EEXIST : m_disk.rename(partial, path);
        if (error == EEXIST) {
            path = freePath(QFileInfo(partial).absolutePath(), name);
            error = path.isEmpty() ? EEXIST : m_disk.rename(partial, path);
        }
        if (error != 0) {
            // The item's partial path is already cleared, so dropPartial would find nothing to
            // remove; the file has to go here.
            m_disk.remove(partial);
            item->setState(DownloadItem::State::failed, L(QStringLiteral("Download failed")));
            return;
        }
        item->setFilename(QFileInfo(path).fileName());
        item->setDestination(QUrl::fromLocalFile(path));
    }
    item->setProgress(1);
    item->setState(DownloadItem::State::finished);
    if (m_onFinish)
        m_onFinish(item);
}

void DownloadsManager::fail(DownloadItem *item, const QString &message)
{
    // Stopping a transfer can make the engine report a failure afterwards, which must not replace
    // the cancelled state.
    if (item->state() == DownloadItem::State::cancelled)
        return;
    item->setState(DownloadItem::State::failed, message);
    dropPartial(item);
}

void DownloadsManager::cancel(DownloadItem *item)
{
    if (!item)
        return;
    if (item->cancelTransfer)
        item->cancelTransfer();
    // Read after the transfer is stopped, so a change of state made during that call is taken into
    // account.
    const bool wasDownloading = item->state() == DownloadItem::State::downloading;
    item->setState(DownloadItem::State::cancelled);
    if (wasDownloading)
        dropPartial(item);
}

void DownloadsManager::dropPartial(DownloadItem *item)
{
    if (item->partial.isEmpty())
        return;
    // Clearing the path makes a second call do nothing. The destination stays on the item, but its
    // name is free for other downloads.
    m_disk.remove(std::exchange(item->partial, QString()));
    m_taken.remove(item->destination().toLocalFile());
    m_names.remove(item);
}

void DownloadsManager::clearFinished()
{
    const int ended = endedCount();
    // Goes from the end so that a removal does not shift the rows still to be visited.
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        DownloadItem *item = m_items.at(row);
        if (item->state() == DownloadItem::State::downloading)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_items.removeAt(row);
        endRemoveRows();
        // Deleted later because views and handlers may still hold the pointer during this turn of
        // the event loop.
        item->deleteLater();
    }
    updateCounts(ended);
    Q_EMIT countChanged();
    Q_EMIT overallProgressChanged();
}

void DownloadsManager::updateCounts(int oldEnded)
{
    const int running = int(std::count_if(m_items.cbegin(), m_items.cend(), [](const DownloadItem *item) {
        return item->state() == DownloadItem::State::downloading;
    }));
    const bool runningMoved = running != m_running;
    // Stored before any signal and before endedCount() is read below, since that count is derived
    // from it.
    m_running = running;
    if (runningMoved)
        Q_EMIT runningCountChanged();
    if (endedCount() != oldEnded)
        Q_EMIT endedCountChanged();
}

// Only running items count, so the value can fall when one ends: 0.2 and 1.0 give 0.6, and once
// the second is finished 0.2 remains.
double DownloadsManager::overallProgress() const
{
    double sum = 0;
    int running = 0;
    for (const DownloadItem *item : m_items) {
        if (item->state() == DownloadItem::State::downloading) {
            sum += item->progress();
            ++running;
        }
    }
    return running ? sum / running : 0;
}

QString DownloadsManager::safeName(const QString &suggested)
{
    QString name;
    name.reserve(suggested.size());
    for (const QChar c : suggested) {
        // Separators are replaced before the leading dots are stripped, so "../a" turns into
        // "..-a" and then "-a".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            name.append(QLatin1Char('-'));
        else if (!unwanted(c))
            name.append(c);
    }
    // A leading dot would hide the file or name "." or ".."; leading and trailing blanks confuse.
    qsizetype start = 0;
    while (start < name.size() && (name.at(start) == QLatin1Char('.') || name.at(start).isSpace()))
        ++start;
    name = name.mid(start).trimmed();
    name = fitted(name);
    return name.isEmpty() ? QStringLiteral("Download") : name;
}

QString DownloadsManager::numberedName(const QString &name, int n)
{
    if (n <= 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very start does not begin an extension. As the last dot decides, the second
    // candidate of "a.tar.gz" is "a.tar 2.gz".
    const bool hasExtension = dot > 0;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    return fitted(base + QLatin1Char(' ') + QString::number(n) + extension);
}

int DownloadsManager::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DownloadsManager::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || role != itemRole)
        return {};
    return QVariant::fromValue(m_items.at(index.row()));
}

QHash<int, QByteArray> DownloadsManager::roleNames() const
{
    return {{itemRole, "item"}};
}

#include "moc_DownloadsManager.cpp"
