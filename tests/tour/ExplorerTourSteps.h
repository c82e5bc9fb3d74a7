#pragma once

#include "Tour.h"

class NetworkReachabilityFake;
class SystemServices;

// The Explorer window's states: a page of the tour's own loopback server rendered, the find bar
// with its answer, a private window, the error page and the offline page, light and dark. network
// is the tour host's reachability, which the offline step turns off and back on.
QList<Tour::Step> explorerTourSteps(SystemServices &services, NetworkReachabilityFake &network);
