/*
 * Turns an address and a zoom factor into the text, symbol name and number the toolbar shows,
 * without keeping state.
 */
#include "Apps/Explorer/Toolbar/AddressDisplay.h"

#include <QUrl>

#include <cmath>

namespace AddressDisplay {

QString displayed(const QString &address, bool showFullAddress)
{
    if (showFullAddress)
        return address;
    // Text without a scheme, such as example.com, parses as a path, so its host is empty and it
    // shows unchanged.
    const QUrl url(address);
    const QString host = url.isValid() ? url.host() : QString();
    if (host.isEmpty())
        return address;
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

QString pageMark(bool isHome, const QString &address)
{
    if (isHome)
        return QStringLiteral("magnifyingglass");
    return address.startsWith(QLatin1String("https")) ? QStringLiteral("lock.fill") : QStringLiteral("globe");
}

int zoomPercent(double zoom)
{
    return int(std::round(zoom * 100));
}

} // namespace AddressDisplay
