#pragma once

#include "Model/Music/Library/AudioQuality.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The numbers and choices of the Now Playing page: where its columns stand for a page size, what
// its controls column shows, and how Up Next divides the songs still to play. Pure functions.
class NowPlayingLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Placement
    {
        // The artwork's side A, which is also the controls column's width.
        double artwork = 0;
        bool sideColumn = false;
        // Too narrow for both columns: only the side column shows.
        bool narrow = false;
        double sideWidth = 0;
    };

    // Songs of the play order Up Next lays out at most.
    static constexpr int kUpNextRows = 100;

    static Placement place(double width, double height, bool sideColumn);
    // The artwork fills its frame while playing and shrinks to 90 % while paused.
    static double artworkSide(double artwork, bool playing);
    // "Hi-Res Lossless" strictly above 48 kHz, "Lossless" otherwise for lossless files, else the
    // codec; nothing without a quality.
    static QString qualityLabel(const std::optional<AudioQuality> &quality);
    // Seconds left from the position: of the player's duration, else (with nothing loaded, or
    // before the file says) of the song's own length; none when neither is known (0, negative,
    // NaN or infinite).
    static std::optional<double> remaining(double position, double duration, double songLength);
    // The top padding that centres a block of that height on the line 35 % down the column.
    static double onLyricsLineTop(double columnHeight, double blockHeight);

    struct UpNextRows
    {
        int queued = 0;
        // Rows from the play order, at most kUpNextRows; the first has index `queued`.
        int fromList = 0;
        // The play order's heading key, empty without rows from it.
        QString listHeading;
        // The end text's key when nothing at all is left, else empty.
        QString endText;
    };
    // Up Next's queued songs come first in the player's upcoming list.
    static UpNextRows upNextRows(int queued, int upcoming, bool shuffle, bool repeating);

    // QML faces of the above.
    Q_INVOKABLE static QVariantMap placement(double width, double height, bool sideColumn);
    Q_INVOKABLE static double artworkSideFor(double artwork, bool playing) { return artworkSide(artwork, playing); }
    // Undefined when the time left is not known.
    Q_INVOKABLE static QVariant remainingFor(double position, double duration, double songLength);
    Q_INVOKABLE static double lyricsLineTop(double columnHeight, double blockHeight)
    {
        return onLyricsLineTop(columnHeight, blockHeight);
    }
    Q_INVOKABLE static QVariantMap upNext(int queued, int upcoming, bool shuffle, bool repeating);
};
