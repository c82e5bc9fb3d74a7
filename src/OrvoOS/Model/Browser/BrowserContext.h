#pragma once

#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class BrowserEngine;
class BrowserHistory;
class BrowserPrefs;

// What tabs and window models need of the rest of the browser: the preferences, the history and
// a way to make an engine for a session (none for normal browsing).
struct BrowserContext
{
    BrowserPrefs &prefs;
    BrowserHistory &history;
    std::function<std::unique_ptr<BrowserEngine>(std::optional<QUuid> session)> makeEngine;
};
