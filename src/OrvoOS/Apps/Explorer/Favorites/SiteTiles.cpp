/*
 * Derives what a tile needs from text alone: a host to group by, a hue, a first letter and a
 * wobble seed. Both numbers come from the same hash under different moduli.
 */
#include "Apps/Explorer/Favorites/SiteTiles.h"

#include <QTextBoundaryFinder>
#include <QUrl>

namespace {

// One hash step per Unicode scalar, a surrogate pair counting as one.
int scalarHash(const QString &text, int modulus)
{
    qint64 h = 0;
    // With modulus 360, "ab" gives 97, then (97 × 31 + 98) mod 360 = 225.
    for (const uint scalar : text.toUcs4())
        h = (h * 31 + scalar) % modulus;
    return int(h);
}

} // namespace

int SiteTiles::hue(const QString &key)
{
    return scalarHash(key, 360);
}

QString SiteTiles::siteKey(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty())
        return url.host();
    return address;
}

QString SiteTiles::initial(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    return text.left(end > 0 ? end : 1).toUpper();
}

int SiteTiles::wobbleSeed(const QUuid &id)
{
    // Upper-casing matters: QUuid writes lower-case hex, which would hash differently.
    return scalarHash(id.toString(QUuid::WithoutBraces).toUpper(), 997);
}

#include "moc_SiteTiles.cpp"
