#pragma once

#include <QString>

// How the toolbar shows an address and the tab's zoom.
namespace AddressDisplay {

// The address as the field shows it while not being edited: unchanged with the full-address
// preference on, else only its host without a leading "www."; an address without a host (the
// start page's empty one, about:blank) shows unchanged.
QString displayed(const QString &address, bool showFullAddress);

// The page mark before the field: the start page's, a secure page's, any other page's.
QString pageMark(bool isHome, const QString &address);

// The zoom as a whole percentage, halves away from zero: 1.25 is 125.
int zoomPercent(double zoom);

} // namespace AddressDisplay
