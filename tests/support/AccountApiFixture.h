#pragma once

#include "Model/Account/CalderwickID.h"
#include "Platform/UserDefaults.h"

#include "LoopbackHttpServer.h"
#include "ManualClock.h"
#include "SessionStoreFake.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

// An installation's account over a loopback HTTPS account API that answers only the routes a test
// gives it: a manual clock, a defaults file of its own, the session in memory and the interface
// language the test sets. The server is trusted once LoopbackHttpServer::trustTestCA() has run.
struct AccountApiFixture
{
    ManualClock clock;
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("defaults.json"), clock};
    SessionStoreFake store;
    QNetworkAccessManager network;
    LoopbackHttpServer server{LoopbackHttpServer::Scheme::https};
    QString language = QStringLiteral("en");
    // Where the account finds its API: the server, unless a test points it elsewhere first.
    QUrl api = server.url("/api/");
    std::unique_ptr<CalderwickID> account;

    // What an earlier sign-in left behind: the token in the store and the account's record in the
    // defaults.
    void keepSession(const QString &token, const QByteArray &record)
    {
        store.token = token;
        defaults.set(QStringLiteral("calderwickAccount"), record);
    }

    // The account over all of these, made anew.
    CalderwickID &makeAccount()
    {
        account = std::make_unique<CalderwickID>(CalderwickID::Services{
            clock, defaults, store, network, api, QUrl(QStringLiteral("https://site.test/")), [this] { return language; }});
        return *account;
    }
};
