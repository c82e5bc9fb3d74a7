#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class HostFileSystem;

// The put-back record of the private Trash: for each item there, by its name in the Trash, the
// absolute path it had before. Kept as "trash.json", one compact JSON object of strings. The
// operation worker changes and saves it while the main thread reads it, hence the lock.
class TrashIndex
{
public:
    // Told, with the host's reason, when a save fails after the last one succeeded; on the thread
    // that saved.
    using SaveFailed = std::function<void(const QString &reason)>;

    // Reads the file from the disk, which the record then writes to; a missing or damaged one is
    // an empty record, and a member whose value is no text is left out.
    TrashIndex(HostFileSystem &disk, QString path, SaveFailed saveFailed = {});

    QHash<QString, QString> origins() const;
    std::optional<QString> origin(const QString &name) const;
    void set(const QString &name, const QString &path);
    // Drops the records of every name not among these; true when any went.
    bool keepOnly(const QSet<QString> &names);
    // Writes the whole record atomically; a failure leaves the file as it was, and the record
    // stays ahead of it until a later save.
    bool save();

private:
    HostFileSystem &m_disk;
    const QString m_path;
    const SaveFailed m_saveFailed;
    mutable QMutex m_lock;
    QHash<QString, QString> m_origins;
    bool m_failing = false;
};
