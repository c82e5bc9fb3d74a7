#pragma once

#include "Tour.h"

#include <QString>

class NetworkReachabilityFake;
class QQuickWindow;
class SystemServices;
class TourClock;

// A stretch of the tour that runs on a system of its own as well as after the parts before it:
// its first steps put the system into their state from the booted desktop and need nothing an
// earlier part left.
struct TourPart
{
    QString name;
    QList<Tour::Step> steps;
    // Whether the part begins on the booted desktop; the boot part pictures the boot itself.
    bool fromDesktop;
};

// The tour's parts in the order their pictures are numbered, over the system the services run
// and the window that shows it. network and clock are the tour host's, which the Explorer steps
// use. A new surface adds its steps to a part here.
QList<TourPart> tourParts(SystemServices &services, QQuickWindow *window, NetworkReachabilityFake &network,
                          TourClock &clock);

// The interface language the part's system starts in ("de" for "language-de"); empty for the
// host's.
QString tourPartLanguage(const QString &part);

// Takes a system that just started to its desktop in the light appearance, as a part that begins
// on the desktop expects; false when the desktop never showed.
bool startOnDesktop();
