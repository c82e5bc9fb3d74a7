#pragma once

#include "Model/Music/Lookup/SongInfoStore.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What a song's details panel shows of the store's state. The opener loads the first song; when
// the panel's song changes while it is open (the next song starts), the new song is loaded, so
// the header and the details always belong to one song.
class SongInfoPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongInfoStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The song shown in the header: its id, title, artist and artwork.
    Q_PROPERTY(QVariantMap track READ track WRITE setTrack NOTIFY trackChanged)
    // "loading" (idle included), "failed" or "loaded".
    Q_PROPERTY(QString state READ stateName NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    // {label, value} maps.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
    Q_PROPERTY(QVariantList credits READ credits NOTIFY contentChanged)
    Q_PROPERTY(QUrl appleMusicURL READ appleMusicURL NOTIFY contentChanged)
    Q_PROPERTY(QUrl discogsURL READ discogsURL NOTIFY contentChanged)

public:
    explicit SongInfoPanelModel(QObject *parent = nullptr);

    SongInfoStore *store() const { return m_store; }
    void setStore(SongInfoStore *store);
    QVariantMap track() const { return m_track; }
    void setTrack(const QVariantMap &track);

    QString stateName() const;
    QString message() const;
    QVariantList rows() const;
    QVariantList credits() const;
    QUrl appleMusicURL() const;
    QUrl discogsURL() const;

Q_SIGNALS:
    void storeChanged();
    void trackChanged();
    void contentChanged();

private:
    QPointer<SongInfoStore> m_store;
    QMetaObject::Connection m_followed;
    QVariantMap m_track;
};
