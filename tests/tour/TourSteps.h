#pragma once

#include "Tour.h"

class SystemServices;

// The states the tour pictures, in order, of the system the services run. A new surface adds its
// steps here.
QList<Tour::Step> tourSteps(SystemServices &services);
