#pragma once

#include <ORVOChromium.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QQmlComponent;
class QWebEngineDownloadRequest;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace Webdeck {

class ChromiumPage;

// The engine in this process: the profiles (one on disk for normal browsing, one in memory per
// private session), the pages, downloads, the rotation of the normal profile and the shutdown.
//
// The profile root holds "CurrentProfile" (the active profile folder's UUID, upper case, no line
// end) and one folder per profile named by its UUID; a retired profile's folder is moved to
// ".removed-<UUID>" and deleted, and its old place emptied until it stays empty. Profile folders
// other than the active one, and anything left of retired ones, are deleted at each start, off the
// main thread, never through a link. When "CurrentProfile" does not name a profile, a new one
// starts and the folders there are kept as "Kept-<UUID>" until the next start that reads the name
// back. The normal profile keeps session cookies for the next start as well.
//
// Qt runs Chromium's work inside its own event loop, so there is no message pump to drive.
class ChromiumRuntime final : public QObject, public ORVOChromiumRuntime
{
    Q_OBJECT

public:
    // A retired profile's folder counts as cleared once it stays empty this long, checked at most
    // this many times.
    static constexpr int settleMs = 1000;
    static constexpr int settleRounds = 5;

    explicit ChromiumRuntime(const QString &frameworks);
    ~ChromiumRuntime() override;

    bool startWithProfileRoot(const QString &profileRoot, const QString &languages) override;
    ORVOChromiumPage *makePageForPrivateSession(const QString &session) override;
    void endPrivateSession(const QString &session) override;
    void clearWebsiteData(std::function<void(bool cleared)> completion) override;
    void shutdown(std::function<void()> completion) override;
    ORVOChromiumDownloadDelegate *downloadDelegate() const override { return m_downloadDelegate; }
    void setDownloadDelegate(ORVOChromiumDownloadDelegate *delegate) override { m_downloadDelegate = delegate; }
    void resumeDownload(quint32 id) override;
    void cancelDownload(quint32 id) override;

    // For pages.
    bool isReady() const { return m_ready; }
    // The profile of a session (the normal one for an empty session); made on first use.
    QObject *profileForSession(const QString &session);
    // A new view for the page, in the page's viewport; null when the engine does not run.
    QQuickItem *makeView(ChromiumPage *page, QQuickItem *viewport);
    ChromiumPage *pageForView(const QObject *view) const;
    // A hidden item in the window where views of pages not shown wait.
    QQuickItem *parkingFor(QQuickWindow *window);
    ChromiumPage *pageForInterface(ORVOChromiumPage *page) const;
    void forgetPage(ChromiumPage *page);

    // From the profiles' QML: a download asks where it goes.
    Q_INVOKABLE void downloadRequested(QObject *download);

    // The flags Chromium is started with: no GPU process where GL is software only, and the
    // interface language. Whatever the environment said is replaced.
    static QByteArray chromiumFlags(const QString &languages);

private:
    QString activeProfilePath() const;
    // A fresh profile name, written to CurrentProfile; empty when it cannot be written.
    QString makeProfile();
    // Clears the profile root of earlier profiles; when the active name did not read back, the
    // profiles there are kept under new names instead.
    void sweepProfiles(const QString &active, bool activeWasRead);
    // The engine's environment, set before its first profile starts it.
    void prepareEngineProcess() const;
    QObject *makeProfileObject(const QString &folder, bool offTheRecord);
    void removeFolderLater(const QString &path, std::function<void(bool removed)> done);
    void viewGone();
    void finishShutdown();
    void retireProfile(QObject *profile, const QString &folder, std::function<void(bool)> completion);
    void settleRemoval(const QString &path, int roundsLeft, std::function<void(bool)> completion);
    // Accepts a download's request at the place decided when it began, and reports its progress.
    void follow(quint32 id, QWebEngineDownloadRequest *download);
    void reportProgress(quint32 id);
    // A download whose connection the engine lost is cancelled when nothing more comes for a while.
    void watchStall(quint32 id, bool connectionLost);

    QString m_frameworks;
    QString m_root;
    QString m_languages;
    bool m_started = false;
    bool m_ready = false;
    QQmlEngine *m_qml = nullptr;
    QQmlComponent *m_viewComponent = nullptr;
    QQmlComponent *m_profileComponent = nullptr;
    QPointer<QObject> m_normal;
    QString m_normalFolder;
    QHash<QString, QPointer<QObject>> m_private;
    QList<QPointer<ChromiumPage>> m_pages;
    QHash<QQuickWindow *, QPointer<QQuickItem>> m_parking;
    int m_liveViews = 0;
    // Live views by the profile they were made in.
    QHash<QObject *, int> m_viewsByProfile;
    ORVOChromiumDownloadDelegate *m_downloadDelegate = nullptr;
    // A download accepted and not yet ended. What it needs of its page is read once, as it begins:
    // the engine's request may no longer name a page safely later. When the engine resumes a
    // download whose connection failed it asks for it again, with a request of its own.
    struct Transfer
    {
        QPointer<QWebEngineDownloadRequest> request;
        QPointer<ChromiumPage> page;
        QString directory;
        QString fileName;
        // Held until the program says it may go on.
        bool held = false;
        // Runs while the engine has lost the transfer's connection and gets nothing more.
        QPointer<QTimer> stalled;
    };
    QHash<quint32, Transfer> m_downloads;
    std::function<void()> m_termination;
    // Profiles waiting for their last view to go before they are deleted.
    struct Retiring
    {
        QPointer<QObject> profile;
        QString folder;
        std::function<void(bool)> completion;
    };
    QList<Retiring> m_retiring;
};

} // namespace Webdeck
