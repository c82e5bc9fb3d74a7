/*
 * Holds the song table in memory behind one mutex, with the file as a copy of it. The constructor
 * fills the table; after that, lookups read it, and the calls that change it hand the whole table
 * to the writer through saveLocked. The stamps markUsed sets are what prune later measures against
 * its cut-off.
 */
#include "Model/Music/Library/Info/MusicInfo.h"

#include "Core/Clock/Clock.h"
#include "Platform/StateFile.h"

namespace {

constexpr qint64 kStampEverySeconds = 86400;

} // namespace

MusicInfo::MusicInfo(const QString &filePath, const Clock &clock)
    : m_clock(clock), m_writer(filePath)
{
    const StateFile::Contents contents = StateFile::read(filePath);
    if (std::optional<MusicInfoTable> table = MusicInfoFile::decode(contents.bytes))
        m_entries = std::move(*table);
}

MusicInfo::~MusicInfo() = default;

std::optional<MusicInfoEntry> MusicInfo::operator[](const QString &id) const
{
    QMutexLocker locker(&m_lock);
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend())
        return std::nullopt;
    return *it;
}

void MusicInfo::markUsed(const QStringList &ids)
{
    QMutexLocker locker(&m_lock);
    const QDateTime now = m_clock.now();
    bool changed = false;
    for (const QString &id : ids) {
        const auto it = m_entries.find(id);
        if (it == m_entries.end())
            continue;
        // The stamp is renewed at 86400 seconds and kept at 86399, so repeated scans within a day
        // don't rewrite the file. A stamp lying in the future gives a negative distance and stays.
        if (!it->used || it->used->secsTo(now) >= kStampEverySeconds) {
            it->used = now;
            changed = true;
        }
    }
    if (changed)
        saveLocked();
}

void MusicInfo::reset(const QStringList &ids)
{
    QMutexLocker locker(&m_lock);
    for (const QString &id : ids)
        m_entries.remove(id);
    saveLocked();
}

void MusicInfo::prune(const QDateTime &olderThan)
{
    QMutexLocker locker(&m_lock);
    const qsizetype before = m_entries.size();
    // An entry never used is judged by its last lookup, and one with neither date goes. A date
    // equal to the cut-off stays.
    m_entries.removeIf([&olderThan](const MusicInfoTable::iterator &it) {
        const std::optional<QDateTime> &last = it->used ? it->used : it->lastTry;
        return !last || *last < olderThan;
    });
    if (m_entries.size() != before)
        saveLocked();
}

void MusicInfo::set(const QString &id, const MusicInfoEntry &entry)
{
    QMutexLocker locker(&m_lock);
    m_entries.insert(id, entry);
    saveLocked();
}

void MusicInfo::update(const QString &id, const std::function<void(MusicInfoEntry &)> &change)
{
    QMutexLocker locker(&m_lock);
    const auto it = m_entries.constFind(id);
    const bool existed = it != m_entries.cend();
    MusicInfoEntry entry = existed ? *it : MusicInfoEntry{};
    const MusicInfoEntry before = entry;
    change(entry);
    // A new entry is stored even if `change` left it blank.
    if (existed && entry == before)
        return;
    m_entries.insert(id, entry);
    saveLocked();
}

// QHash shares its data on copy, so the capture is cheap; a change made before the writer is done
// detaches the cache's own table.
void MusicInfo::saveLocked()
{
    // A copy of shared data under the lock; the encoding, long for a large library, outside it.
    m_writer.post([entries = m_entries] { return MusicInfoFile::encode(entries); });
}

void MusicInfo::waitForWrites()
{
    m_writer.waitForWrites();
}
