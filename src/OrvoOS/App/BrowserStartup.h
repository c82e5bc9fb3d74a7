#pragma once

#include <memory>

class BrowserServices;
class ChromiumRuntime;
class SystemServices;

// The web engine is prepared before the application object exists: the engine's own switches are
// taken off the command line and the newest installation that verifies is picked, to be opened
// at the first page load.
std::unique_ptr<ChromiumRuntime> prepareBrowserEngine(int &argc, char **argv);

// The browser's services over the root's, made once the application runs.
std::unique_ptr<BrowserServices> makeBrowser(ChromiumRuntime &runtime, SystemServices &services);
// Their wiring: their publication to the root's engines, new browser windows, Explorer's quit
// handler, the "Download Finished" banner, the history at termination, and the quit path's bounded
// wait for the engine's shutdown.
void connectBrowser(BrowserServices &browser, ChromiumRuntime &runtime, SystemServices &services);
