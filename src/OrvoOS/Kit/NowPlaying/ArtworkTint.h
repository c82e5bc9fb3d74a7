#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThreadPool;

// One lively colour per artwork, for the level bars drawn beside a song's cover. Each artwork key
// (an absolute cover path, "album-placeholder" or a bundle image name) is worked out once, from a
// 24 × 24 decode read on a worker, and kept until forgotten; the cache has no bound, as it holds
// one colour per cover met. Main thread only.
class ArtworkTint : public QObject
{
    Q_OBJECT
    // Rises each time a tint arrives or is forgotten, so a binding that reads tint() looks again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr int kSide = 24;

    // Reads the 24 × 24 image of an artwork key; runs on a worker.
    using Decoder = std::function<QImage(const QString &artwork)>;

    // Without a decoder, artwork is read as decodeSmall() reads it.
    explicit ArtworkTint(Decoder decoder = {}, QObject *parent = nullptr);
    ~ArtworkTint() override;

    // The tint of one image: bright, saturated pixels of a 24 × 24 stretch weigh most; the average
    // keeps its hue, with saturation held within 0.45 and 0.85 and brightness at least 0.85.
    // Opaque white for an image without pixels.
    static QColor compute(const QImage &image);
    // The artwork as a 24 × 24 image, decoded at that size: a cover file that cannot be read gives
    // the placeholder cover, a missing bundle image gives none.
    static QImage decodeSmall(const QString &artwork);

    // The cached tint of the key; until it is known, opaque white while a worker works it out.
    Q_INVOKABLE QColor tint(const QString &artwork);
    // Whether the key's tint is known.
    bool has(const QString &artwork) const { return m_tints.contains(artwork); }
    // The artwork changed: its next request works the tint out again, and a result in flight for
    // it is dropped.
    Q_INVOKABLE void forget(const QString &artwork);

    int revision() const { return m_revision; }

Q_SIGNALS:
    void revisionChanged();

private:
    void finish(const QString &artwork, int generation, const QColor &tint);

    Decoder m_decoder;
    std::unique_ptr<QThreadPool> m_pool;
    QHash<QString, QColor> m_tints;
    // The generation of each key's work in flight.
    QHash<QString, int> m_pending;
    int m_generation = 0;
    int m_revision = 0;
};
