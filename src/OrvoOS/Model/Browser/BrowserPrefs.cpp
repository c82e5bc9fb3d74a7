/*
 * Loads the browser's settings from the user defaults, replaces unusable ones, and writes the
 * whole set back whenever one is assigned. Loading goes through read, which returns a single
 * Values snapshot: the constructor copies it into the fields silently, while reload passes it
 * through the setters so that observers hear of changes. The setters here end in assign, which
 * signals and then saves, and the three parts reach the same save through a callback. The
 * remaining methods work from the settings in memory, giving the home address, the download folder
 * and edited lists of favourites.
 */
#include "Model/Browser/BrowserPrefs.h"

#include "Model/Search/WebAddress.h"
#include "Platform/HostFileSystem.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Both read and save use these names, so a changed string leaves the stored value behind and the
// setting falls back to its default.
const QString kPrivateEngine = QStringLiteral("browser.privateEngine");
const QString kAppendNewTabs = QStringLiteral("browser.appendNewTabs");
const QString kSaveHistory = QStringLiteral("browser.saveHistory");
const QString kShowHomeButton = QStringLiteral("browser.showHomeButton");
const QString kShowDownloadsOnStart = QStringLiteral("browser.showDownloadsOnStart");
const QString kEngine = QStringLiteral("browser.engine");
const QString kHome = QStringLiteral("browser.home");
const QString kNewWindows = QStringLiteral("browser.newWindows");
const QString kNewTabs = QStringLiteral("browser.newTabs");
const QString kExternal = QStringLiteral("browser.external");
const QString kBlockPopups = QStringLiteral("browser.blockPopups");
const QString kFullAddress = QStringLiteral("browser.fullAddress");
const QString kZoom = QStringLiteral("browser.zoom");
const QString kDownloadFolder = QStringLiteral("browser.downloadFolder");
const QString kClearHistoryOnQuit = QStringLiteral("browser.clearHistoryOnQuit");
const QString kFavorites = QStringLiteral("browser.favorites");

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    // The bound is start, not 0: in text that is all blanks start has already reached the end, and
    // the result is empty.
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The store's own reading of a Boolean: numbers are true unless zero, text is true when it says
// yes, true or a number other than zero; anything else, and nothing, is false.
bool looseBool(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::LongLong: return value.toLongLong() != 0;
    case QMetaType::Double: return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("yes") || text == QLatin1String("true"))
            return true;
        bool ok = false;
        // "-1" parses and is not zero, so it counts as true; "0" does not, and text that fails to
        // parse clears ok.
        const qint64 number = text.toLongLong(&ok);
        return ok && number != 0;
    }
    default: return false;
    }
}

// Each call makes a fresh id, and ids take part in comparing favourites, so two default lists are
// never equal. A reload that falls back to the default list therefore reports a change.
Favorite defaultFavorite()
{
    return {QUuid::createUuid(), QStringLiteral("OrvoOS"), QStringLiteral("https://calderwick.dev/orvoos/")};
}

std::optional<Favorite> favoriteFromJson(const QJsonValue &value)
{
    // A value that is no object turns into an empty one here, so its fields are missing and the
    // string check below rejects it.
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue url = object.value(QStringLiteral("url"));
    if (!id.isString() || !name.isString() || !url.isString())
        return std::nullopt;
    const QUuid uuid(id.toString());
    // QUuid gives the null id for text it cannot parse, so this also drops entries with a garbled
    // id.
    if (uuid.isNull())
        return std::nullopt;
    return Favorite{uuid, name.toString(), url.toString()};
}

// A list that does not decode at all gives the default list; a malformed element is passed over
// so that the others are not lost.
QList<Favorite> readFavorites(const std::optional<QByteArray> &data)
{
    if (!data)
        return {defaultFavorite()};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {defaultFavorite()};
    // An empty array is a valid list and stays empty, so a user who removed every favourite does
    // not get the default one back.
    QList<Favorite> favorites;
    for (const QJsonValue &element : document.array()) {
        if (auto favorite = favoriteFromJson(element))
            favorites.append(*favorite);
    }
    return favorites;
}

// List order is kept. Ids are written in upper case without braces; QUuid reads either case, so
// they come back as the same id.
QByteArray encodeFavorites(const QList<Favorite> &favorites)
{
    QJsonArray array;
    for (const Favorite &f : favorites) {
        array.append(QJsonObject{{QStringLiteral("id"), f.id.toString(QUuid::WithoutBraces).toUpper()},
                                 {QStringLiteral("name"), f.name},
                                 {QStringLiteral("url"), f.url}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

// One complete reading of the store, taken before any setting is applied. The plain members have
// no initial values, so read must fill each field added here.
struct BrowserPrefs::Values
{
    SearchEngine searchEngine;
    std::optional<SearchEngine> privateSearchEngine;
    bool appendNewTabs;
    bool saveHistory;
    bool showHomeButton;
    bool showDownloadsOnStart;
    QString homePage;
    QList<Favorite> favorites;
    OpenWith newWindowsOpenWith;
    OpenWith newTabsOpenWith;
    ExternalLinks externalLinks;
    bool blockPopups;
    bool showFullAddress;
    double defaultZoom;
    QString downloadFolder;
    bool clearHistoryOnQuit;
};

BrowserPrefs::Values BrowserPrefs::read(const UserDefaults &d)
{
    const auto string = [&](const QString &key) { return d.stringValue(key); };
    // A missing key becomes an empty string, which matches none of the raw names, so it ends at
    // favorites just as an unknown name does.
    const auto openWith = [&](const QString &key) {
        return openWithFromRaw(string(key).value_or(QString())).value_or(OpenWith::favorites);
    };
    Values v;
    // No fallback is put in here, unlike for the ordinary engine below: having no private engine
    // is a state of its own and is kept as such.
    v.privateSearchEngine = SearchEngines::fromRaw(string(kPrivateEngine).value_or(QString()));
    // The loose reading yields false for a missing key. Settings that must start as true use
    // boolValue with an explicit fallback instead.
    v.appendNewTabs = looseBool(d.value(kAppendNewTabs));
    v.saveHistory = d.boolValue(kSaveHistory).value_or(true);
    v.showHomeButton = looseBool(d.value(kShowHomeButton));
    v.showDownloadsOnStart = d.boolValue(kShowDownloadsOnStart).value_or(true);
    v.searchEngine = SearchEngines::fromRaw(string(kEngine).value_or(QString())).value_or(SearchEngine::google);
    v.homePage = string(kHome).value_or(QString());
    v.newWindowsOpenWith = openWith(kNewWindows);
    v.newTabsOpenWith = openWith(kNewTabs);
    v.externalLinks = TabPrefs::externalLinksFromRaw(string(kExternal).value_or(QString())).value_or(ExternalLinks::newTab);
    v.blockPopups = d.boolValue(kBlockPopups).value_or(true);
    v.showFullAddress = d.boolValue(kFullAddress).value_or(false);
    const double zoom = d.doubleValue(kZoom).value_or(1.0);
    // NaN is unequal even to itself, so letting it in would make assign see a change every time.
    v.defaultZoom = std::isfinite(zoom) ? zoom : 1.0;
    v.downloadFolder = string(kDownloadFolder).value_or(QStringLiteral("Downloads"));
    v.clearHistoryOnQuit = d.boolValue(kClearHistoryOnQuit).value_or(false);
    v.favorites = readFavorites(d.dataValue(kFavorites));
    return v;
}

// The callbacks given to the parts run save, which reads all three parts, so none may be called
// before the last part has been made. The cleaned root stays empty when no private disk is given,
// which downloadFolderPath relies on.
BrowserPrefs::BrowserPrefs(UserDefaults &defaults, const HostFileSystem &disk, const QString &privateDisk,
                           const QString &downloads, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_disk(disk)
    , m_privateDisk(QDir::cleanPath(privateDisk))
    , m_downloads(downloads)
    , m_search(new SearchPrefs([this] { save(); }, this))
    , m_privacy(new PrivacyPrefs([this] { save(); }, this))
    , m_tabs(new TabPrefs([this] { save(); }, this))
{
    // The fields are set directly because the setters would emit signals and write the store back
    // once for each value while it is only being loaded.
    const Values v = read(defaults);
    m_search->m_searchEngine = v.searchEngine;
    m_search->m_privateSearchEngine = v.privateSearchEngine;
    m_tabs->m_appendNewTabs = v.appendNewTabs;
    m_privacy->m_saveHistory = v.saveHistory;
    m_showHomeButton = v.showHomeButton;
    m_showDownloadsOnStart = v.showDownloadsOnStart;
    m_homePage = v.homePage;
    m_favorites = v.favorites;
    m_newWindowsOpenWith = v.newWindowsOpenWith;
    m_newTabsOpenWith = v.newTabsOpenWith;
    m_tabs->m_externalLinks = v.externalLinks;
    m_privacy->m_blockPopups = v.blockPopups;
    m_showFullAddress = v.showFullAddress;
    m_defaultZoom = v.defaultZoom;
    m_downloadFolder = v.downloadFolder;
    m_privacy->m_clearHistoryOnQuit = v.clearHistoryOnQuit;
}

template <typename T, typename Signal>
void BrowserPrefs::assign(T &field, const T &value, Signal signal)
{
    // Compared before the field is overwritten, since afterwards the two would be equal and no
    // change would be seen.
    const bool changed = !(field == value);
    // The new value is in place before the signal, so an observer reading the property gets it. An
    // observer may also set another property: save takes its values from the members, so the outer
    // save that follows still writes the latest state.
    field = value;
    if (changed)
        Q_EMIT(this->*signal)();
    save();
}

// Writes the full state, whichever setting was touched. A default that was only assumed because
// its key was missing thus becomes a stored value at the first save.
void BrowserPrefs::save()
{
    UserDefaults &d = m_defaults;
    d.set(kPrivateEngine, m_search->privateSearchEngineRaw());
    d.set(kAppendNewTabs, m_tabs->appendNewTabs());
    d.set(kSaveHistory, m_privacy->saveHistory());
    d.set(kShowHomeButton, m_showHomeButton);
    d.set(kShowDownloadsOnStart, m_showDownloadsOnStart);
    d.set(kEngine, m_search->searchEngineRaw());
    d.set(kHome, m_homePage);
    d.set(kNewWindows, openWithRaw(m_newWindowsOpenWith));
    d.set(kNewTabs, openWithRaw(m_newTabsOpenWith));
    d.set(kExternal, m_tabs->externalLinksRaw());
    d.set(kBlockPopups, m_privacy->blockPopups());
    d.set(kFullAddress, m_showFullAddress);
    d.set(kZoom, m_defaultZoom);
    d.set(kDownloadFolder, m_downloadFolder);
    d.set(kClearHistoryOnQuit, m_privacy->clearHistoryOnQuit());
    d.set(kFavorites, encodeFavorites(m_favorites));
}

void BrowserPrefs::setShowHomeButton(bool value) { assign(m_showHomeButton, value, &BrowserPrefs::showHomeButtonChanged); }
void BrowserPrefs::setShowDownloadsOnStart(bool value)
{
    assign(m_showDownloadsOnStart, value, &BrowserPrefs::showDownloadsOnStartChanged);
}
void BrowserPrefs::setHomePage(const QString &value) { assign(m_homePage, value, &BrowserPrefs::homePageChanged); }
// The comparison covers ids, names, addresses and order, so moving an entry counts as a change.
void BrowserPrefs::setFavorites(const QList<Favorite> &value) { assign(m_favorites, value, &BrowserPrefs::favoritesChanged); }
void BrowserPrefs::setNewWindowsOpenWith(OpenWith value)
{
    assign(m_newWindowsOpenWith, value, &BrowserPrefs::newWindowsOpenWithChanged);
}
void BrowserPrefs::setNewTabsOpenWith(OpenWith value) { assign(m_newTabsOpenWith, value, &BrowserPrefs::newTabsOpenWithChanged); }
void BrowserPrefs::setShowFullAddress(bool value) { assign(m_showFullAddress, value, &BrowserPrefs::showFullAddressChanged); }
void BrowserPrefs::setDefaultZoom(double value)
{
    // A value that is no number cannot be stored or compared; it is ignored.
    if (!std::isfinite(value))
        return;
    assign(m_defaultZoom, value, &BrowserPrefs::defaultZoomChanged);
}
void BrowserPrefs::setDownloadFolder(const QString &value) { assign(m_downloadFolder, value, &BrowserPrefs::downloadFolderChanged); }

std::optional<QUrl> BrowserPrefs::homeURL() const
{
    const QString text = trimSpacesAndTabs(m_homePage);
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
    if (!WebAddress::hasLoadableScheme(url))
        return std::nullopt;
    return url;
}

QString BrowserPrefs::downloadFolderPath() const
{
    const QString &root = m_privateDisk;
    // Without a private disk there is nothing to be inside of, so the given folder is returned
    // unchecked.
    if (root.isEmpty())
        return m_downloads;
    const std::optional<QString> resolvedRoot = m_disk.realPath(root, nullptr);
    // Both sides are compared with links resolved, as the root's own path may contain links. If
    // the root cannot be resolved, no folder counts as inside.
    const auto leadsInside = [&](const QString &folder) {
        const std::optional<QString> resolved = m_disk.realPath(folder, nullptr);
        return resolvedRoot && resolved && HostFs::contains(*resolvedRoot, *resolved)
            && m_disk.isFolder(*resolved, true);
    };
    // Cleaning folds ".." away before the first check: with root "/p", "a/../b" gives "/p/b", but
    // "../x" gives "/x" and is turned down. The path check alone would miss a link inside the root
    // that points out of it, hence leadsInside as well.
    const QString candidate = QDir::cleanPath(root + u'/' + m_downloadFolder);
    if (HostFs::contains(root, candidate) && leadsInside(candidate))
        return candidate;
    // A Downloads folder not made yet is made inside; one that leads elsewhere is refused.
    if (!m_disk.exists(m_downloads) || leadsInside(m_downloads))
        return m_downloads;
    return QString();
}

bool BrowserPrefs::isFavorite(const QString &url) const
{
    return std::any_of(m_favorites.cbegin(), m_favorites.cend(), [&](const Favorite &f) { return f.url == url; });
}

void BrowserPrefs::toggleFavorite(const QString &name, const QString &url)
{
    // The edit is made on a copy because setFavorites compares old and new; with m_favorites
    // changed in place they would be equal and no signal would go out.
    QList<Favorite> favorites = m_favorites;
    const auto existing = std::find_if(favorites.begin(), favorites.end(), [&](const Favorite &f) { return f.url == url; });
    if (existing != favorites.end()) {
        // Only the first match is removed, so a second entry with the same address stays.
        favorites.erase(existing);
    } else {
        QString title = name;
        if (title.isEmpty()) {
            const QUrl parsed(url);
            title = parsed.isValid() && !parsed.host().isEmpty() ? parsed.host() : url;
        }
        favorites.append({QUuid::createUuid(), title, url});
    }
    setFavorites(favorites);
}

QString BrowserPrefs::normalized(const QString &text)
{
    const QString trimmed = trimSpacesAndTabs(text);
    return trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("https://") + trimmed;
}

void BrowserPrefs::reload()
{
    // Everything is read before the first setter runs: each setter saves all keys, so the first
    // one writes the old values of the others over the store. The later setters then put the
    // values from the snapshot back.
    const Values v = read(m_defaults);
    m_search->setPrivateSearchEngine(v.privateSearchEngine);
    m_tabs->setAppendNewTabs(v.appendNewTabs);
    m_privacy->setSaveHistory(v.saveHistory);
    setShowHomeButton(v.showHomeButton);
    setShowDownloadsOnStart(v.showDownloadsOnStart);
    m_search->setSearchEngine(v.searchEngine);
    setHomePage(v.homePage);
    setFavorites(v.favorites);
    setNewWindowsOpenWith(v.newWindowsOpenWith);
    setNewTabsOpenWith(v.newTabsOpenWith);
    m_tabs->setExternalLinks(v.externalLinks);
    m_privacy->setBlockPopups(v.blockPopups);
    setShowFullAddress(v.showFullAddress);
    setDefaultZoom(v.defaultZoom);
    m_privacy->setClearHistoryOnQuit(v.clearHistoryOnQuit);
}

// These names are both stored and seen by QML, so changing one makes settings saved earlier
// unreadable.
QString BrowserPrefs::openWithRaw(OpenWith value)
{
    switch (value) {
    case OpenWith::favorites: return QStringLiteral("favorites");
    case OpenWith::homepage: return QStringLiteral("homepage");
    case OpenWith::empty: return QStringLiteral("empty");
    }
    return QStringLiteral("favorites");
}

// Searches the names openWithRaw gives, with case counting: "Homepage" matches nothing. A new
// enumerator has to be added to this list as well as to the switch above.
std::optional<OpenWith> BrowserPrefs::openWithFromRaw(const QString &raw)
{
    for (OpenWith value : {OpenWith::favorites, OpenWith::homepage, OpenWith::empty}) {
        if (openWithRaw(value) == raw)
            return value;
    }
    return std::nullopt;
}

// The ids are in lower case here but in upper case in the store, so compare them as QUuid and not
// as text.
QVariantList BrowserPrefs::favoriteList() const
{
    QVariantList list;
    for (const Favorite &f : m_favorites) {
        list.append(QVariantMap{{QStringLiteral("id"), f.id.toString(QUuid::WithoutBraces)},
                                {QStringLiteral("name"), f.name},
                                {QStringLiteral("url"), f.url}});
    }
    return list;
}

void BrowserPrefs::setFavoriteList(const QVariantList &list)
{
    QList<Favorite> favorites;
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        // An entry with no id or an unreadable one gets a new id, so QML can add a favourite
        // without making one. Missing names and addresses become empty text, and the entry is
        // kept.
        QUuid id(map.value(QStringLiteral("id")).toString());
        if (id.isNull())
            id = QUuid::createUuid();
        favorites.append({id, map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("url")).toString()});
    }
    setFavorites(favorites);
}

// An unknown name leaves the setting as it is, with no signal and no save, whereas read replaces
// it with favorites.
void BrowserPrefs::setNewWindowsOpenWithRaw(const QString &raw)
{
    if (const auto value = openWithFromRaw(raw))
        setNewWindowsOpenWith(*value);
}

void BrowserPrefs::setNewTabsOpenWithRaw(const QString &raw)
{
    if (const auto value = openWithFromRaw(raw))
        setNewTabsOpenWith(*value);
}

#include "moc_BrowserPrefs.cpp"
