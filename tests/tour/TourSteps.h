#pragma once

#include "Tour.h"

// The states the tour pictures, in order. A new surface adds its steps here.
QList<Tour::Step> tourSteps();
