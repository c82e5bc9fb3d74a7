#pragma once

#include "Model/Browser/SearchEngine.h"

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class HostFileSystem;

class UserDefaults;

// A start-page favourite; url is the address as entered, not parsed.
struct Favorite
{
    QUuid id;
    QString name;
    QString url;

    bool operator==(const Favorite &) const = default;
};

// What a new window or tab shows.
enum class OpenWith { favorites, homepage, empty };
// Where addresses sent to Explorer from elsewhere open.
enum class ExternalLinks { newTab, currentTab };

// Every setting of the browser, each kept under its "browser." key in the user defaults. The
// object reads all keys when made and writes all keys whenever any property is assigned, also an
// equal value; observers hear only of a change. Values of the wrong type or out of range read as
// the defaults; a favourites list keeps its good elements when one is malformed.
//
// QML sees enumerations by raw value ("google", "favorites", "newTab"; "" for no private engine)
// and favourites as a list of {id, name, url}.
class BrowserPrefs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the system")
    Q_PROPERTY(QString searchEngine READ searchEngineRaw WRITE setSearchEngineRaw NOTIFY searchEngineChanged)
    Q_PROPERTY(QString privateSearchEngine READ privateSearchEngineRaw WRITE setPrivateSearchEngineRaw NOTIFY privateSearchEngineChanged)
    Q_PROPERTY(bool appendNewTabs READ appendNewTabs WRITE setAppendNewTabs NOTIFY appendNewTabsChanged)
    Q_PROPERTY(bool saveHistory READ saveHistory WRITE setSaveHistory NOTIFY saveHistoryChanged)
    Q_PROPERTY(bool showHomeButton READ showHomeButton WRITE setShowHomeButton NOTIFY showHomeButtonChanged)
    Q_PROPERTY(bool showDownloadsOnStart READ showDownloadsOnStart WRITE setShowDownloadsOnStart NOTIFY showDownloadsOnStartChanged)
    Q_PROPERTY(QString homePage READ homePage WRITE setHomePage NOTIFY homePageChanged)
    Q_PROPERTY(QVariantList favorites READ favoriteList WRITE setFavoriteList NOTIFY favoritesChanged)
    Q_PROPERTY(QString newWindowsOpenWith READ newWindowsOpenWithRaw WRITE setNewWindowsOpenWithRaw NOTIFY newWindowsOpenWithChanged)
    Q_PROPERTY(QString newTabsOpenWith READ newTabsOpenWithRaw WRITE setNewTabsOpenWithRaw NOTIFY newTabsOpenWithChanged)
    Q_PROPERTY(QString externalLinks READ externalLinksRaw WRITE setExternalLinksRaw NOTIFY externalLinksChanged)
    Q_PROPERTY(bool blockPopups READ blockPopups WRITE setBlockPopups NOTIFY blockPopupsChanged)
    Q_PROPERTY(bool showFullAddress READ showFullAddress WRITE setShowFullAddress NOTIFY showFullAddressChanged)
    Q_PROPERTY(double defaultZoom READ defaultZoom WRITE setDefaultZoom NOTIFY defaultZoomChanged)
    Q_PROPERTY(QString downloadFolder READ downloadFolder WRITE setDownloadFolder NOTIFY downloadFolderChanged)
    Q_PROPERTY(bool clearHistoryOnQuit READ clearHistoryOnQuit WRITE setClearHistoryOnQuit NOTIFY clearHistoryOnQuitChanged)
    Q_PROPERTY(QUrl homeURL READ homeURLOrEmpty NOTIFY homePageChanged)
    Q_PROPERTY(QStringList searchEngines READ searchEngineRawValues CONSTANT)

public:
    // privateDisk is the private disk's root, downloads its Downloads folder: the download folder
    // is chosen inside the one and falls back to the other, as the disk finds them.
    BrowserPrefs(UserDefaults &defaults, const HostFileSystem &disk, const QString &privateDisk,
                 const QString &downloads, QObject *parent = nullptr);

    SearchEngine searchEngine() const { return m_searchEngine; }
    void setSearchEngine(SearchEngine value);
    std::optional<SearchEngine> privateSearchEngine() const { return m_privateSearchEngine; }
    void setPrivateSearchEngine(std::optional<SearchEngine> value);
    bool appendNewTabs() const { return m_appendNewTabs; }
    void setAppendNewTabs(bool value);
    bool saveHistory() const { return m_saveHistory; }
    void setSaveHistory(bool value);
    bool showHomeButton() const { return m_showHomeButton; }
    void setShowHomeButton(bool value);
    bool showDownloadsOnStart() const { return m_showDownloadsOnStart; }
    void setShowDownloadsOnStart(bool value);
    QString homePage() const { return m_homePage; }
    void setHomePage(const QString &value);
    QList<Favorite> favorites() const { return m_favorites; }
    void setFavorites(const QList<Favorite> &value);
    OpenWith newWindowsOpenWith() const { return m_newWindowsOpenWith; }
    void setNewWindowsOpenWith(OpenWith value);
    OpenWith newTabsOpenWith() const { return m_newTabsOpenWith; }
    void setNewTabsOpenWith(OpenWith value);
    ExternalLinks externalLinks() const { return m_externalLinks; }
    void setExternalLinks(ExternalLinks value);
    bool blockPopups() const { return m_blockPopups; }
    void setBlockPopups(bool value);
    bool showFullAddress() const { return m_showFullAddress; }
    void setShowFullAddress(bool value);
    // As stored (any finite number); tabs limit it to 0.3 to 3 when they take it.
    double defaultZoom() const { return m_defaultZoom; }
    void setDefaultZoom(double value);
    // A path relative to the private disk.
    QString downloadFolder() const { return m_downloadFolder; }
    void setDownloadFolder(const QString &value);
    bool clearHistoryOnQuit() const { return m_clearHistoryOnQuit; }
    void setClearHistoryOnQuit(bool value);

    // The private search engine in a private window when one is chosen, else the normal one.
    SearchEngine engine(bool forPrivateWindow) const;
    Q_INVOKABLE QString engineTitle(bool forPrivateWindow) const;
    // The homepage as an address: spaces and tabs trimmed, "https://" put in front unless it
    // holds "://"; none when blank, unparsable or of a scheme stored addresses may not open.
    std::optional<QUrl> homeURL() const;
    // The folder downloads go to: downloadFolder below the private disk's root when that is an
    // existing folder inside it, else the private disk's Downloads folder. Inside means where the
    // folder leads, links resolved: when not even the Downloads folder leads inside, none (empty),
    // and nothing is downloaded.
    QString downloadFolderPath() const;
    Q_INVOKABLE bool isFavorite(const QString &url) const;
    // Removes the favourite of that exact address, or adds one named name, else by the address's
    // host, else by the address itself.
    Q_INVOKABLE void toggleFavorite(const QString &name, const QString &url);
    // Spaces and tabs trimmed, "https://" in front unless it holds "://".
    Q_INVOKABLE static QString normalized(const QString &text);
    // Re-reads the fifteen synced keys (all but the download folder) after preference sync.
    Q_INVOKABLE void reload();

    static QList<SearchEngine> searchEngineChoices() { return SearchEngines::all(); }
    static QString openWithRaw(OpenWith value);
    static std::optional<OpenWith> openWithFromRaw(const QString &raw);

    QString searchEngineRaw() const { return SearchEngines::rawValue(m_searchEngine); }
    void setSearchEngineRaw(const QString &raw);
    QString privateSearchEngineRaw() const;
    void setPrivateSearchEngineRaw(const QString &raw);
    QVariantList favoriteList() const;
    void setFavoriteList(const QVariantList &list);
    QString newWindowsOpenWithRaw() const { return openWithRaw(m_newWindowsOpenWith); }
    void setNewWindowsOpenWithRaw(const QString &raw);
    QString newTabsOpenWithRaw() const { return openWithRaw(m_newTabsOpenWith); }
    void setNewTabsOpenWithRaw(const QString &raw);
    QString externalLinksRaw() const;
    void setExternalLinksRaw(const QString &raw);
    QUrl homeURLOrEmpty() const { return homeURL().value_or(QUrl()); }
    QStringList searchEngineRawValues() const;

Q_SIGNALS:
    void searchEngineChanged();
    void privateSearchEngineChanged();
    void appendNewTabsChanged();
    void saveHistoryChanged();
    void showHomeButtonChanged();
    void showDownloadsOnStartChanged();
    void homePageChanged();
    void favoritesChanged();
    void newWindowsOpenWithChanged();
    void newTabsOpenWithChanged();
    void externalLinksChanged();
    void blockPopupsChanged();
    void showFullAddressChanged();
    void defaultZoomChanged();
    void downloadFolderChanged();
    void clearHistoryOnQuitChanged();

private:
    struct Values;
    static Values read(const UserDefaults &defaults);
    void save();
    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal signal);

    UserDefaults &m_defaults;
    const HostFileSystem &m_disk;
    QString m_privateDisk;
    QString m_downloads;
    SearchEngine m_searchEngine = SearchEngine::google;
    std::optional<SearchEngine> m_privateSearchEngine;
    bool m_appendNewTabs = false;
    bool m_saveHistory = true;
    bool m_showHomeButton = false;
    bool m_showDownloadsOnStart = true;
    QString m_homePage;
    QList<Favorite> m_favorites;
    OpenWith m_newWindowsOpenWith = OpenWith::favorites;
    OpenWith m_newTabsOpenWith = OpenWith::favorites;
    ExternalLinks m_externalLinks = ExternalLinks::newTab;
    bool m_blockPopups = true;
    bool m_showFullAddress = false;
    double m_defaultZoom = 1.0;
    QString m_downloadFolder = QStringLiteral("Downloads");
    bool m_clearHistoryOnQuit = false;
};
