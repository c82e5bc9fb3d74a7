#pragma once

#include <memory>

class AppLifecycle;
class BrowserServices;
class ChromiumRuntime;
class QObject;
class SystemState;

// The web engine is prepared before the application object exists: the engine's own switches are
// taken off the command line and the newest installation that verifies and loads is opened.
std::unique_ptr<ChromiumRuntime> prepareBrowserEngine(int &argc, char **argv);

// The browser's services, made once the application runs, and their wiring: new browser windows,
// Explorer's quit handler, the "Download Finished" banner, the history at termination, and the
// quit path's bounded wait for the engine's shutdown.
BrowserServices *startBrowser(ChromiumRuntime &runtime, SystemState &system, AppLifecycle &lifecycle, QObject *parent);
