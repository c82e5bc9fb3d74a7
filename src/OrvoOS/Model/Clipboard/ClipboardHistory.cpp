/*
 * Lists what was copied, newest first, as a model for views. A pasteboard change starts a delayed
 * poll(), which reads the content asynchronously and hands it to record(); that drops equal
 * entries, inserts the new one at row 0 and trims the oldest. Slow work, such as thumbnails and
 * counting long texts, runs on workers whose results find their entry again by id, since rows
 * shift meanwhile. The entries themselves are touched only on the model's own thread.
 */
#include "Model/Clipboard/ClipboardHistory.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Platform/Clipboard/GeneralPasteboard.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QLocale>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QtConcurrent>

namespace {

// What a person counts as characters: grapheme clusters, so "é" written with a combining
// accent counts once.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and steps to the end of each cluster: "ab" stops at 1 and 2, then
    // gives -1, so the count is 2. An empty text gives 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Counting a few megabytes of text holds the thread for tens of milliseconds: a text longer than
// this is counted on a worker.
constexpr qsizetype kCountedAtOnce = 4096;

QImage decodeThumbnail(const QByteArray &bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Asks for the size before decoding, so that the reader can scale while it reads instead of
    // building the full picture first.
    const QSize size = reader.size();
    // The picture is fitted into a square: with a side of 100, 400×200 becomes 100×50. Smaller
    // pictures are enlarged the same way. When the format can't tell its size, the picture is read
    // unscaled.
    if (size.isValid())
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    // The reader's allocation limit refuses pictures too large to decode safely; they get none.
    return reader.read();
}

QString kindName(PasteboardContent::Kind kind)
{
    switch (kind) {
    case PasteboardContent::Kind::text: return QStringLiteral("text");
    case PasteboardContent::Kind::image: return QStringLiteral("image");
    case PasteboardContent::Kind::files: return QStringLiteral("files");
    case PasteboardContent::Kind::none: break;
    }
    return {};
}

} // namespace

// Starting from the present change count means that what is on the pasteboard already is not
// recorded until another change comes.
ClipboardHistory::ClipboardHistory(GeneralPasteboard &pasteboard, Clock &clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_pasteboard(pasteboard)
    , m_clock(clock)
    , m_lastChange(pasteboard.changeCount())
{
    // Looked at half a second after the pasteboard tells of a change, so that changes in between
    // count as one, and an idle pasteboard wakes nothing.
    connect(&pasteboard, &GeneralPasteboard::changed, this, [this] {
        // A running timer is left to run rather than restarted, so a steady stream of changes
        // cannot put off the look forever.
        if (!m_pendingPoll.isActive())
            m_pendingPoll = m_clock.after(pollIntervalMs, this, [this] { poll(); });
    });
}

void ClipboardHistory::setPanelOpen(bool open)
{
    if (assignChanged(m_panelOpen, open))
        Q_EMIT panelOpenChanged();
}

void ClipboardHistory::poll()
{
    // One read at a time: a poll that comes during a read returns here, and the read's callback
    // makes up for it.
    if (m_reading || m_pasteboard.changeCount() == m_lastChange)
        return;
    // Noted before the read starts, so a change made during the read still differs from it and is
    // found by the next poll.
    m_lastChange = m_pasteboard.changeCount();
    m_reading = true;
    // A change that holds nothing the history keeps is consumed all the same.
    m_pasteboard.read(PasteboardLimits{}, this, [this](PasteboardContent content) {
        // Cleared before the poll() at the end of this callback, which would otherwise return at
        // once.
        m_reading = false;
        if (content.kind != PasteboardContent::Kind::none)
            record(std::move(content));
        // A change whose look came while this read was under way is looked at now.
        if (!m_pendingPoll.isActive())
            poll();
    });
}

void ClipboardHistory::record(PasteboardContent content)
{
    // Runs from the last row up, so a removal doesn't shift the rows still to be checked. Content
    // copied again thus moves to the top, as a new entry with a new id and date.
    for (int row = int(m_entries.size()) - 1; row >= 0; --row) {
        if (m_entries[row].content.sameAs(content))
            removeRows(row, row);
    }
    Entry entry{QUuid::createUuid(), m_clock.now(), std::move(content)};
    const bool countLater = entry.content.kind == PasteboardContent::Kind::text
                            && entry.content.text.size() > kCountedAtOnce;
    // A count of -1 stands for "not counted yet"; detailFor() shows no detail for it until
    // countCharacters() fills it in.
    if (entry.content.kind == PasteboardContent::Kind::text)
        entry.characters = countLater ? -1 : characterCount(entry.content.text);
    beginInsertRows({}, 0, 0);
    // Stores a copy; the local entry stays valid for the worker calls below, whatever the trimming
    // does to the list.
    m_entries.prepend(entry);
    endInsertRows();

    // Oldest first out, past the count or the memory budget; the new entry always stays.
    qint64 bytes = 0;
    int keep = 0;
    while (keep < m_entries.size() && keep < maxEntries) {
        bytes += m_entries[keep].content.byteSize();
        // With a budget of 100 and sizes of 150 and 10 from the top, row 0 is kept although it is
        // over, and row 1 brings the sum to 160 and ends the loop with keep at 1. Everything from
        // there down is removed, even entries that would fit by themselves.
        if (keep > 0 && bytes > byteBudget)
            break;
        ++keep;
    }
    if (keep < m_entries.size())
        removeRows(keep, int(m_entries.size()) - 1);
    // Sent once for the duplicates, the insertion and the trimming together, also when the number
    // ends up the same.
    Q_EMIT countChanged();

    if (entry.content.kind == PasteboardContent::Kind::image)
        makeThumbnail(entry);
    if (countLater)
        countCharacters(entry);
}

void ClipboardHistory::countCharacters(const Entry &entry)
{
    auto *watcher = new QFutureWatcher<qsizetype>(this);
    const QUuid id = entry.id;
    connect(watcher, &QFutureWatcher<qsizetype>::finished, this, [this, watcher, id] {
        watcher->deleteLater();
        const int row = rowOf(id);
        // The entry may have been removed, trimmed or replaced by a newer copy while the worker
        // was counting.
        if (row < 0)
            return;
        m_entries[row].characters = watcher->result();
        const QModelIndex at = index(row);
        // Only these two roles are built from the character count.
        Q_EMIT dataChanged(at, at, {DetailRole, SubtitleRole});
    });
    // The worker gets its own copy of the text, so the entry may go away while it counts.
    watcher->setFuture(QtConcurrent::run(characterCount, entry.content.text));
}

void ClipboardHistory::makeThumbnail(const Entry &entry)
{
    auto *watcher = new QFutureWatcher<QImage>(this);
    const QUuid id = entry.id;
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, id] {
        watcher->deleteLater();
        const int row = rowOf(id);
        const QImage image = watcher->result();
        // A picture that could not be decoded leaves the entry without a thumbnail, and views hear
        // nothing.
        if (row < 0 || image.isNull())
            return;
        m_entries[row].thumbnail = image;
        const QModelIndex at = index(row);
        // The role only tells that there is an image now; the image itself is fetched by id
        // through thumbnail().
        Q_EMIT dataChanged(at, at, {HasThumbnailRole});
    });
    watcher->setFuture(QtConcurrent::run(decodeThumbnail, entry.content.imageData, thumbnailSide));
}

// Both ends are included: 2 and 4 remove three rows. The callers emit countChanged() themselves,
// so that record() can combine several removals into one signal.
void ClipboardHistory::removeRows(int first, int last)
{
    beginRemoveRows({}, first, last);
    m_entries.remove(first, last - first + 1);
    endRemoveRows();
}

int ClipboardHistory::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].id == id)
            return row;
    }
    return -1;
}

QImage ClipboardHistory::thumbnail(const QUuid &id) const
{
    const int row = rowOf(id);
    return row < 0 ? QImage() : m_entries[row].thumbnail;
}

void ClipboardHistory::remove(const QUuid &id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    removeRows(row, row);
    Q_EMIT countChanged();
}

void ClipboardHistory::clear()
{
    if (m_entries.isEmpty())
        return;
    // A reset replaces one removal notice per row. Workers still running find no row for their id
    // and drop their results.
    beginResetModel();
    m_entries.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void ClipboardHistory::restore(const QUuid &id)
{
    const int row = rowOf(id);
    if (row >= 0)
        m_pasteboard.write(m_entries[row].content);
}

int ClipboardHistory::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which is one of its rows, has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QString ClipboardHistory::titleFor(const PasteboardContent &content)
{
    switch (content.kind) {
    // Trimmed before it is cut, so leading blank lines don't use up the title's length; each line
    // break then becomes one space, which keeps that length.
    case PasteboardContent::Kind::text: return content.text.trimmed().left(titleLength).replace(u'\n', u' ');
    case PasteboardContent::Kind::image: return L(QStringLiteral("Image"));
    case PasteboardContent::Kind::files:
        if (content.files.size() == 1)
            return QFileInfo(content.files.first().toLocalFile()).fileName();
        return LF(QStringLiteral("%lld items"), {qint64(content.files.size())});
    case PasteboardContent::Kind::none: break;
    }
    return {};
}

QString ClipboardHistory::detailFor(const PasteboardContent &content, qsizetype characters)
{
    switch (content.kind) {
    case PasteboardContent::Kind::text:
        // A negative count gives no detail, and the subtitle then shows the time alone.
        return characters < 0 ? QString() : LF(QStringLiteral("%lld characters"), {qint64(characters)});
    case PasteboardContent::Kind::image:
        return QString::number(content.imageSize.width()) + u'×' + QString::number(content.imageSize.height());
    case PasteboardContent::Kind::files: return L(content.files.size() == 1 ? QStringLiteral("File") : QStringLiteral("Files"));
    case PasteboardContent::Kind::none: break;
    }
    return {};
}

QVariant ClipboardHistory::data(const QModelIndex &index, int role) const
{
    // The row is used unchecked below, so an index out of range, with a parent or from another
    // model has to be turned away first.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries[index.row()];
    switch (role) {
    case EntryIdRole: return entry.id.toString();
    case KindRole: return kindName(entry.content.kind);
    case TextRole: return entry.content.text;
    case TitleRole: return titleFor(entry.content);
    case DetailRole: return detailFor(entry.content, entry.characters);
    case SubtitleRole: {
        const QString detail = detailFor(entry.content, entry.characters);
        // A formatter, when set, replaces the system locale's short time.
        const QString time = m_timeText ? m_timeText(entry.date)
                                        : QLocale::system().toString(entry.date.time(), QLocale::ShortFormat);
        return detail.isEmpty() ? time : QString(detail + QStringLiteral(" · ") + time);
    }
    case DateRole: return entry.date;
    case ImageSizeRole: return entry.content.imageSize;
    case FileUrlsRole: return QVariant::fromValue(entry.content.files);
    case HasThumbnailRole: return !entry.thumbnail.isNull();
    }
    return {};
}

QHash<int, QByteArray> ClipboardHistory::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a compile error; a
    // new role needs an entry here and a case in data().
    return {{EntryIdRole, "entryId"}, {KindRole, "kind"},         {TextRole, "text"},
            {TitleRole, "title"},     {DetailRole, "detail"},     {SubtitleRole, "subtitle"},
            {DateRole, "date"},       {ImageSizeRole, "imageSize"}, {FileUrlsRole, "fileUrls"},
            {HasThumbnailRole, "hasThumbnail"}};
}

#include "moc_ClipboardHistory.cpp"
