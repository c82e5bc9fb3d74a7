#pragma once

#include "Core/Clock/Clock.h"
#include "Platform/StateFile.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QVariant>

#include <optional>

// The application's preference domain: a typed key-value store kept in one JSON file under
// $XDG_CONFIG_HOME/OrvoOS/. Booleans, integers, doubles, strings, data, dates, arrays and
// dictionaries keep their types across a save, so a value read back with the wrong type is
// absent rather than converted.
//
// Writes are coalesced and made on a worker thread; the file is replaced atomically. A write that
// fails keeps the changes pending and is retried; a file that could not be read whole is set aside
// beside it (".damaged-<time>") before the first write replaces it.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    // Values are stored as bool, qint64, double, QString, QByteArray, QDateTime, QVariantList or
    // QVariantMap (the last two holding the same kinds).
    // Saves are scheduled on the clock.
    UserDefaults(const QString &filePath, Clock &clock, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The program's file: UserDefaults.json in $XDG_CONFIG_HOME/OrvoOS.
    static QString standardPath();

    QString filePath() const { return m_path; }

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    // An invalid QVariant removes the key. A value the file cannot hold (an invalid date, a
    // non-finite number, a list holding a URL, any other type) is refused: the key keeps its
    // value and false is returned.
    bool set(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Typed reads: absent when the key is missing or holds another type. An integer reads as a
    // double too, since JSON writers of other programs may not tell them apart.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> intValue(const QString &key) const;
    std::optional<double> doubleValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QByteArray> dataValue(const QString &key) const;
    std::optional<QDateTime> dateValue(const QString &key) const;
    std::optional<QVariantList> arrayValue(const QString &key) const;
    std::optional<QVariantMap> dictionaryValue(const QString &key) const;
    std::optional<QStringList> stringArrayValue(const QString &key) const;

    // Changes not yet on disk.
    bool hasPendingChanges() const { return m_revision != m_savedRevision; }
    // Writes pending changes on the calling thread and returns when they are on disk or the write
    // failed; waits for a write under way first. Runs at quit and on destruction.
    void flush();

Q_SIGNALS:
    void changed(const QString &key);
    // A write failed; sent once, then not again until a write has succeeded. The changes stay
    // pending and the write is retried.
    void saveFailed(const QString &reason);

private:
    void load();
    void scheduleSave(qint64 delayMs);
    void startWrite();
    void finishWrite(quint64 revision, const StateFile::Written &result);
    // Runs on the writer thread (or the caller's, for flush); setAsideAs names the damaged
    // file's new place, empty when there is nothing to set aside.
    static StateFile::Written write(const QString &path, const QVariantMap &values, const QString &setAsideAs);
    QString damagedName() const;

    QString m_path;
    Clock &m_clock;
    QVariantMap m_values;
    // Every change counts up m_revision; m_savedRevision is the one the file holds.
    quint64 m_revision = 0;
    quint64 m_savedRevision = 0;
    // The file on disk could not be read whole: it is set aside before a new one replaces it.
    bool m_damaged = false;
    bool m_failureReported = false;
    qint64 m_retryDelayMs;
    Scheduled m_saveTimer;
    // One write at a time, in order, on a thread of its own.
    QThreadPool m_writer;
    QFuture<StateFile::Written> m_writing;
    quint64 m_writingRevision = 0;
    quint64 m_writeNumber = 0;
    bool m_writeInFlight = false;
};
