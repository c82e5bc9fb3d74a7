#pragma once

#include <memory>

class AppLifecycle;
class BaseServices;
class BrowserServices;
class CommandMenuRegistry;
class ChromiumRuntime;
class ContextMenuCenter;
class HostFileSystem;
class QUrl;
class SystemState;

// The web engine is prepared before the application object exists: the engine's own switches are
// taken off the command line and the newest installation that verifies is picked, to be opened
// at the first page load.
std::unique_ptr<ChromiumRuntime> prepareBrowserEngine(int &argc, char **argv);

// The browser's area, made once the application runs over the base's defaults, clock and scheduler;
// a page's menu shows as a system context menu; its files go through the disk; the engine's updates
// come from the account API at accountApi. All outlive the browser.
std::unique_ptr<BrowserServices> makeBrowser(ChromiumRuntime &runtime, BaseServices &base, ContextMenuCenter &menus,
                                             HostFileSystem &disk, const QUrl &accountApi);
// Its wiring into the system: new browser windows, Explorer's quit handler and menu bar titles, the
// "Download Finished" banner, the history at termination, and the quit path's bounded wait for the
// engine's shutdown.
void connectBrowser(BrowserServices &browser, ChromiumRuntime &runtime, SystemState &system, AppLifecycle &lifecycle,
                    CommandMenuRegistry &commandMenus);
