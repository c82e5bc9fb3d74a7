#pragma once

#include "App/SystemServices.h"

class WifiBackendFake;

// The host the tour's system runs on: the host's own parts, but the weather served from the
// loopback address (a place by IP, a fixed forecast), so the tour never reaches the internet.
SystemServices::Host tourHost();

// A Wi-Fi host for the tour: joined to one network with several others in range.
void makeTourWifi(WifiBackendFake &wifi);
