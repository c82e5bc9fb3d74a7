#pragma once

#include "Model/Browser/PrivacyPrefs.h"
#include "Model/Browser/SearchPrefs.h"
#include "Model/Browser/TabPrefs.h"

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

// Every setting of the browser, each kept under its "browser." key in the user defaults; the
// settings of the Search, Privacy and Tabs panes are kept in their own parts. The object reads all
// keys when made and writes all keys whenever any property, of it or of a part, is assigned, also
// an equal value; observers hear only of a change. Values of the wrong type or out of range read
// as the defaults; a favourites list keeps its good elements when one is malformed.
//
// QML sees enumerations by raw value ("favorites") and favourites as a list of {id, name, url}.
class BrowserPrefs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the system")
    Q_PROPERTY(SearchPrefs *search READ search CONSTANT)
    Q_PROPERTY(PrivacyPrefs *privacy READ privacy CONSTANT)
    Q_PROPERTY(TabPrefs *tabs READ tabs CONSTANT)
    Q_PROPERTY(bool showHomeButton READ showHomeButton WRITE setShowHomeButton NOTIFY showHomeButtonChanged)
    Q_PROPERTY(bool showDownloadsOnStart READ showDownloadsOnStart WRITE setShowDownloadsOnStart NOTIFY showDownloadsOnStartChanged)
    Q_PROPERTY(QString homePage READ homePage WRITE setHomePage NOTIFY homePageChanged)
    Q_PROPERTY(QVariantList favorites READ favoriteList WRITE setFavoriteList NOTIFY favoritesChanged)
    Q_PROPERTY(QString newWindowsOpenWith READ newWindowsOpenWithRaw WRITE setNewWindowsOpenWithRaw NOTIFY newWindowsOpenWithChanged)
    Q_PROPERTY(QString newTabsOpenWith READ newTabsOpenWithRaw WRITE setNewTabsOpenWithRaw NOTIFY newTabsOpenWithChanged)
    Q_PROPERTY(bool showFullAddress READ showFullAddress WRITE setShowFullAddress NOTIFY showFullAddressChanged)
    Q_PROPERTY(double defaultZoom READ defaultZoom WRITE setDefaultZoom NOTIFY defaultZoomChanged)
    Q_PROPERTY(QString downloadFolder READ downloadFolder WRITE setDownloadFolder NOTIFY downloadFolderChanged)
    Q_PROPERTY(QUrl homeURL READ homeURLOrEmpty NOTIFY homePageChanged)

public:
    // privateDisk is the private disk's root, downloads its Downloads folder: the download folder
    // is chosen inside the one and falls back to the other, as the disk finds them.
    BrowserPrefs(UserDefaults &defaults, const HostFileSystem &disk, const QString &privateDisk,
                 const QString &downloads, QObject *parent = nullptr);

    SearchPrefs *search() const { return m_search; }
    PrivacyPrefs *privacy() const { return m_privacy; }
    TabPrefs *tabs() const { return m_tabs; }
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
    bool showFullAddress() const { return m_showFullAddress; }
    void setShowFullAddress(bool value);
    // As stored (any finite number); tabs limit it to 0.3 to 3 when they take it.
    double defaultZoom() const { return m_defaultZoom; }
    void setDefaultZoom(double value);
    // A path relative to the private disk.
    QString downloadFolder() const { return m_downloadFolder; }
    void setDownloadFolder(const QString &value);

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

    static QString openWithRaw(OpenWith value);
    static std::optional<OpenWith> openWithFromRaw(const QString &raw);

    QVariantList favoriteList() const;
    void setFavoriteList(const QVariantList &list);
    QString newWindowsOpenWithRaw() const { return openWithRaw(m_newWindowsOpenWith); }
    void setNewWindowsOpenWithRaw(const QString &raw);
    QString newTabsOpenWithRaw() const { return openWithRaw(m_newTabsOpenWith); }
    void setNewTabsOpenWithRaw(const QString &raw);
    QUrl homeURLOrEmpty() const { return homeURL().value_or(QUrl()); }

Q_SIGNALS:
    void showHomeButtonChanged();
    void showDownloadsOnStartChanged();
    void homePageChanged();
    void favoritesChanged();
    void newWindowsOpenWithChanged();
    void newTabsOpenWithChanged();
    void showFullAddressChanged();
    void defaultZoomChanged();
    void downloadFolderChanged();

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
    SearchPrefs *m_search;
    PrivacyPrefs *m_privacy;
    TabPrefs *m_tabs;
    bool m_showHomeButton = false;
    bool m_showDownloadsOnStart = true;
    QString m_homePage;
    QList<Favorite> m_favorites;
    OpenWith m_newWindowsOpenWith = OpenWith::favorites;
    OpenWith m_newTabsOpenWith = OpenWith::favorites;
    bool m_showFullAddress = false;
    double m_defaultZoom = 1.0;
    QString m_downloadFolder = QStringLiteral("Downloads");
};
