#pragma once

#include <QDateTime>
#include <QUrl>

#include <functional>
#include <memory>

class CalderwickID;
class CloudSync;
class Clock;
class Localization;
class QNetworkAccessManager;
class SessionStore;
class UserDefaults;

// The account: the client of the maker's account service over its own network access, keeping
// its session in the store it is handed, and preference sync, told of every sign-in and sign-out.
// The store, clock, defaults and string table outlive it.
class AccountServices
{
public:
    struct Setup
    {
        Clock &clock;
        UserDefaults &defaults;
        Localization &localization;
        SessionStore &store;
        // The account API's base and the developer website, both https and ending in "/".
        QUrl api;
        QUrl site;
        // Re-reads the synced preferences into their owners once sync has written them.
        std::function<void()> reloadPreferences;
        // The time of day in the system's regional settings, without seconds.
        std::function<QString(const QDateTime &)> timeOfDay;
    };

    explicit AccountServices(const Setup &setup);
    ~AccountServices();
    AccountServices(const AccountServices &) = delete;
    AccountServices &operator=(const AccountServices &) = delete;

    CalderwickID &account() const { return *m_account; }
    CloudSync &sync() const { return *m_sync; }

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<CalderwickID> m_account;
    std::unique_ptr<CloudSync> m_sync;
};
