#pragma once

#include "Tour.h"

class NetworkReachabilityFake;
class SystemServices;
class TourClock;

// The Explorer window's states: a page of the tour's own loopback server rendered, the find bar
// with its answer, three tabs with one loading, a tab dragged out of the strip, the start page,
// the History and Downloads panels, a private window, the error page and the offline page, light
// and dark. network is the tour host's reachability, which the offline step turns off and back on;
// clock is the system's, set back to date history from earlier days.
QList<Tour::Step> explorerTourSteps(SystemServices &services, NetworkReachabilityFake &network, TourClock &clock);
