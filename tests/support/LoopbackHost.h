#pragma once

#include "App/SystemServices.h"

class WifiBackendFake;

// A host for a whole running system: the host's own parts, but the weather served from the
// loopback address (a place by IP, a fixed forecast), so the system never reaches the internet.
SystemServices::Host loopbackHost();
// The account service of that host, for routes a caller adds (the update feed's answers).
class LoopbackHttpServer;
LoopbackHttpServer &loopbackAccountService();

// A Wi-Fi host joined to one network with several others in range.
void makeSampleWifi(WifiBackendFake &wifi);
