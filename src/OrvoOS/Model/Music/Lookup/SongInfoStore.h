#pragma once

#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/SongInfo.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>

class SongInfoStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)

public:
    enum class State { idle, loading, loaded, failed };
    Q_ENUM(State)

    explicit SongInfoStore(QObject *parent = nullptr);

    State state() const { return m_state; }
    const SongInfo &info() const { return m_info; }
    QString message() const { return m_message; }

    void load(const Track &track);
    Q_INVOKABLE void load(const QVariantMap &track);
    void remember(const QString &trackId, const SongInfo &info);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(State state, const SongInfo &info, const QString &message);

    State m_state = State::idle;
    SongInfo m_info;
    QString m_message;
    QHash<QString, SongInfo> m_cache;
};
