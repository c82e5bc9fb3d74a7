#pragma once

#include "Core/Clock/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <optional>

// The application's preference domain: a typed key-value store kept in one JSON file under
// $XDG_CONFIG_HOME/OrvoOS/. Booleans, integers, doubles, strings, data, dates, arrays and
// dictionaries keep their types across a save, so a value read back with the wrong type is
// absent rather than converted. Writes are coalesced and the file is replaced atomically.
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
    void set(const QString &key, const QVariant &value);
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

    // Writes pending changes now; also runs at quit and on destruction.
    void flush();

Q_SIGNALS:
    void changed(const QString &key);

private:
    void load();
    void scheduleSave();

    QString m_path;
    Clock &m_clock;
    QVariantMap m_values;
    bool m_dirty = false;
    bool m_saveScheduled = false;
};
