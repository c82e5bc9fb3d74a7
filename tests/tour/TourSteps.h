#pragma once

#include "Tour.h"

class SystemServices;
class WifiBackendFake;

// The states the tour pictures, in order, of the system the services run. A new surface adds its
// steps here.
QList<Tour::Step> tourSteps(SystemServices &services);

// A Wi-Fi host for the tour: joined to one network with several others in range.
void makeTourWifi(WifiBackendFake &wifi);
