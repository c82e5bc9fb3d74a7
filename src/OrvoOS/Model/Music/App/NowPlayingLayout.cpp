/*
 * Works out sizes, labels and row counts for the page from its arguments alone. The typed
 * functions hold the rules; the map and variant versions wrap their results for QML, so a rule is
 * changed in one place.
 */
#include "Model/Music/App/NowPlayingLayout.h"

#include <algorithm>
#include <cmath>

NowPlayingLayout::Placement NowPlayingLayout::place(double width, double height, bool sideColumn)
{
    Placement p;
    p.sideColumn = sideColumn;
    // Height leaves 230 for the rest of the page, and the side stays within 150 to 420. A page of
    // 1000 by 600 gives min(420, 370) = 370.
    p.artwork = std::min(std::max(std::min(0.42 * width, height - 230), 150.0), 420.0);
    if (!sideColumn)
        return p;
    // Beside a side column the artwork may only shrink further. At 1000 by 600 it goes from 370 to
    // 0.4 * 850 = 340, which leaves 1000 - 340 - 150 = 510 for the side column.
    p.artwork = std::max(std::min(0.4 * (width - 150), p.artwork), 150.0);
    const double room = width - p.artwork - 150;
    p.narrow = room < 200;
    // At 500 by 600 the artwork is 150 and the room exactly 200, so both columns still show. One
    // unit narrower leaves 199: the side column then stands alone and takes the width less 80,
    // here 419.
    p.sideWidth = p.narrow ? std::max(width - 80, 0.0) : std::min(room, 900.0);
    return p;
}

double NowPlayingLayout::artworkSide(double artwork, bool playing)
{
    return playing ? artwork : 0.9 * artwork;
}

QString NowPlayingLayout::qualityLabel(const std::optional<AudioQuality> &quality)
{
    if (!quality)
        return {};
    if (!quality->lossless)
        return quality->codec;
    return quality->sampleRate > 48000 ? QStringLiteral("Hi-Res Lossless") : QStringLiteral("Lossless");
}

std::optional<double> NowPlayingLayout::remaining(double position, double duration, double songLength)
{
    const auto known = [](double length) { return std::isfinite(length) && length > 0; };
    if (!known(duration) && !known(songLength))
        return std::nullopt;
    // The player's duration wins over the song's own length when both are known.
    const double length = known(duration) ? duration : songLength;
    const double at = std::isfinite(position) ? position : 0;
    // A position past the end gives 0, never a negative time: 203 of 200 seconds leaves 0.
    return std::max(length - at, 0.0);
}

QVariant NowPlayingLayout::remainingFor(double position, double duration, double songLength)
{
    const std::optional<double> left = remaining(position, duration, songLength);
    return left ? QVariant(*left) : QVariant();
}

double NowPlayingLayout::onLyricsLineTop(double columnHeight, double blockHeight)
{
    // A column of 800 with a block of 100 gives 280 - 50 = 230. A block of 600 would give -20, so
    // it starts at the top instead.
    return std::max(columnHeight * 0.35 - blockHeight * 0.5, 0.0);
}

NowPlayingLayout::UpNextRows NowPlayingLayout::upNextRows(int queued, int upcoming, bool shuffle, bool repeating)
{
    UpNextRows rows;
    rows.queued = std::max(queued, 0);
    // The upcoming count includes the queued songs, so they are taken off first: 3 queued of 120
    // upcoming leave 117, of which 100 become rows.
    const int rest = std::max(upcoming - rows.queued, 0);
    rows.fromList = std::min(rest, kUpNextRows);
    // With queued songs but nothing after them, both texts stay empty: there is no list to head,
    // and the end is not reached yet.
    if (rest > 0)
        rows.listHeading = shuffle ? QStringLiteral("Shuffled") : QStringLiteral("Next from the List");
    else if (rows.queued == 0)
        rows.endText = repeating ? QStringLiteral("Repeating") : QStringLiteral("End of queue");
    return rows;
}

QVariantMap NowPlayingLayout::placement(double width, double height, bool sideColumn)
{
    const Placement p = place(width, height, sideColumn);
    return {{QStringLiteral("artwork"), p.artwork},
            {QStringLiteral("sideColumn"), p.sideColumn},
            {QStringLiteral("narrow"), p.narrow},
            {QStringLiteral("sideWidth"), p.sideWidth}};
}

QVariantMap NowPlayingLayout::upNext(int queued, int upcoming, bool shuffle, bool repeating)
{
    const UpNextRows rows = upNextRows(queued, upcoming, shuffle, repeating);
    return {{QStringLiteral("queued"), rows.queued},
            {QStringLiteral("fromList"), rows.fromList},
            {QStringLiteral("listHeading"), rows.listHeading},
            {QStringLiteral("endText"), rows.endText}};
}
