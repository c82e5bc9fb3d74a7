#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "LoopbackHttpServer.h"
#include "MusicLibraryFixture.h"

#include "App/SystemServices.h"
#include "Core/Assets/AssetImageProvider.h"
#include "Apps/Music/Library/LibraryPageModel.h"
#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Lookup/FavouriteArtists.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Photos/ArtistPhotos.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>

#include <algorithm>

using namespace TourScene;

namespace {

// A picture in the manner of an artist's portrait: a lit backdrop in two colours and a soft
// figure, with a little grain, as PNG.
QByteArray lookupTourPortrait(const QSize &size, const QColor &from, const QColor &to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, size.width(), size.height());
    backdrop.setColorAt(0, from);
    backdrop.setColorAt(1, to);
    painter.fillRect(image.rect(), backdrop);
    QRadialGradient light(size.width() * 0.3, size.height() * 0.25, size.width() * 0.6);
    light.setColorAt(0, QColor(255, 255, 255, 90));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), light);
    const double unit = std::min(size.width(), size.height());
    const QPointF centre(size.width() / 2.0, size.height() * 0.42);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 30, 150));
    painter.drawEllipse(centre, unit * 0.16, unit * 0.19);
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(centre.x() - unit * 0.34, centre.y() + unit * 0.24, unit * 0.68, unit * 0.6), unit * 0.3,
                             unit * 0.3);
    painter.drawPath(shoulders);
    painter.end();
    QRandomGenerator grain(size.width() * 31 + from.rgb());
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int n = int(grain.bounded(9)) - 4;
            line[x] = qRgb(std::clamp(qRed(line[x]) + n, 0, 255), std::clamp(qGreen(line[x]) + n, 0, 255),
                           std::clamp(qBlue(line[x]) + n, 0, 255));
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// The services of the lookups, on the loopback address for the whole tour: Deezer with a photo of
// each fixture artist, TheAudioDB with a wide picture of Mira Vale, and the store's search with
// the cover of Juno Park's Small Hours, which has none of its own, and the details of Harbour Lights.
LoopbackHttpServer &lookupTourServer()
{
    // Kept until the process ends, past the application object.
    static auto *server = [] {
        auto *made = new LoopbackHttpServer;
        const auto image = [made](const QString &path, const QByteArray &bytes) {
            made->answer(path, {.body = bytes, .contentType = "image/png"});
            return made->url(path).toString();
        };
        const QJsonArray artists{
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Mira Vale")},
                        {QStringLiteral("picture_xl"), image(QStringLiteral("/photos/mira.png"),
                                                             lookupTourPortrait({500, 500}, QColor(0x2f, 0x6f, 0xd6), QColor(0x8a, 0xc6, 0xf0)))}},
            QJsonObject{{QStringLiteral("name"), QStringLiteral("The Lanterns")},
                        {QStringLiteral("picture_xl"), image(QStringLiteral("/photos/lanterns.png"),
                                                             lookupTourPortrait({500, 500}, QColor(0xe0, 0x9a, 0x2b), QColor(0x7a, 0x2e, 0x1c)))}},
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Juno Park")},
                        {QStringLiteral("picture_xl"), image(QStringLiteral("/photos/juno.png"),
                                                             lookupTourPortrait({500, 500}, QColor(0x3c, 0x9a, 0x6a), QColor(0x1d, 0x3b, 0x4f)))}},
        };
        made->answer(QStringLiteral("/search/artist"),
                     {.body = QJsonDocument(QJsonObject{{QStringLiteral("data"), artists}}).toJson(QJsonDocument::Compact)});
        const QString wide = image(QStringLiteral("/photos/mira-wide.png"),
                                   lookupTourPortrait({1280, 720}, QColor(0x1b, 0x3f, 0x8f), QColor(0x9c, 0xd2, 0xf2)));
        made->answer(QStringLiteral("/api/v1/json/123/search.php"),
                     {.body = QJsonDocument(QJsonObject{{QStringLiteral("artists"), QJsonArray{QJsonObject{
                          {QStringLiteral("strArtist"), QStringLiteral("Mira Vale")},
                          {QStringLiteral("strArtistFanart"), wide}}}}}).toJson(QJsonDocument::Compact)});
        image(QStringLiteral("/covers/small-hours/1000x1000bb.png"),
              lookupTourPortrait({600, 600}, QColor(0x4b, 0x2a, 0x6e), QColor(0xe8, 0x8a, 0x9c)));
        made->answer(QStringLiteral("/search"),
                     {.body = QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), 1},
                                                        {QStringLiteral("results"), QJsonArray{QJsonObject{
                          {QStringLiteral("wrapperType"), QStringLiteral("collection")},
                          {QStringLiteral("collectionName"), QStringLiteral("Small Hours")},
                          {QStringLiteral("artistName"), QStringLiteral("Juno Park")},
                          {QStringLiteral("artworkUrl100"), made->url(QStringLiteral("/covers/small-hours/100x100bb.png")).toString()}},
                          QJsonObject{
                          {QStringLiteral("wrapperType"), QStringLiteral("track")},
                          {QStringLiteral("trackName"), QStringLiteral("Harbour Lights")},
                          {QStringLiteral("artistName"), QStringLiteral("Mira Vale")},
                          {QStringLiteral("collectionName"), QStringLiteral("Tidewater")},
                          {QStringLiteral("primaryGenreName"), QStringLiteral("Ambient")},
                          {QStringLiteral("releaseDate"), QStringLiteral("2024-03-08T12:00:00Z")},
                          {QStringLiteral("trackNumber"), 1},
                          {QStringLiteral("trackCount"), 9},
                          {QStringLiteral("trackTimeMillis"), 187000},
                          {QStringLiteral("trackViewUrl"), QStringLiteral("https://music.example.com/harbour-lights")}}}}})
                          .toJson(QJsonDocument::Compact)});
        return made;
    }();
    return *server;
}

QRectF lookupTourWindowFrame()
{
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::music));
    return state ? state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42) : QRectF();
}

LibraryBrowser *lookupTourBrowser()
{
    QQuickItem *library = findItem(window, QStringLiteral("musicLibrary"));
    LibraryPageModel *page = library ? library->findChild<LibraryPageModel *>() : nullptr;
    return page ? page->browser() : nullptr;
}

// The shown pictures of that name that have loaded; only those from that file when one is named.
int lookupTourPictures(const QString &objectName, const QString &file = QString())
{
    const QUrl source = AssetImageProvider::bundleImageUrl(QStringLiteral("Images"), file);
    int loaded = 0;
    findItem(window->contentItem(), [&](const QQuickItem *item) {
        // A rounded cover hides its image and draws it through a shader: its parent shows it.
        const QQuickItem *shown = item->parentItem() ? item->parentItem() : item;
        if (item->objectName() == objectName && shown->isVisible() && item->property("status").toInt() == 1
            && (file.isEmpty() || item->property("source").toUrl() == source))
            ++loaded;
        return false;
    });
    return loaded;
}

// The stored picture of an artist, or empty.
QString lookupTourPhoto(const QString &entryKey)
{
    return services->music().artistPhotos().known().value(entryKey).path.value_or(QString());
}

bool lookupTourShows(const QString &objectName, const std::function<bool()> &ready, bool dark)
{
    QQuickItem *item = findItem(window, objectName);
    return system().preferences().isDark() == dark && item && item->isVisible() && windowAtRest(window, AppID::music)
        && Tour::atRest(item) && ready();
}

// Each state pictured light, then dark, once `ready` holds.
QList<Tour::Step> lookupTourLightAndDark(const QString &name, const std::function<void()> &action,
                                         const QString &shown, const std::function<bool()> &ready)
{
    return {
        {
            .name = name,
            .action = [action](Tour &) {
                system().preferences().setDark(false);
                action();
            },
            .shows = [=] { return lookupTourShows(shown, ready, false); },
            .crop = [] { return lookupTourWindowFrame(); },
        },
        {
            .name = name + QStringLiteral("-dark"),
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [=] { return lookupTourShows(shown, ready, true); },
            .crop = [] { return lookupTourWindowFrame(); },
        },
    };
}

QPointer<QQuickItem> g_lookupTourDetails;

// The details panel over Music's window, as Now Playing lays it, looking the song up.
void showLookupTourDetails(const QString &id, const QString &title, const QString &artist)
{
    const QVariantMap track{{QStringLiteral("id"), id}, {QStringLiteral("title"), title},
                            {QStringLiteral("artist"), artist},
                            {QStringLiteral("artwork"), QString::fromUtf16(MusicFiles::kPlaceholderArtwork)}};
    services->music().songInfo().load(track);
    if (!g_lookupTourDetails) {
        QQuickItem *host = findItem(window, QStringLiteral("musicApp"));
        QQmlEngine *engine = host ? qmlEngine(host) : nullptr;
        if (!engine)
            return;
        QQmlComponent component(engine);
        component.setData("import OrvoOS\nSongInfoPanel { objectName: \"lookupTourDetails\" }", QUrl());
        auto *panel = qobject_cast<QQuickItem *>(component.create(qmlContext(host)));
        if (!panel)
            return;
        panel->setParentItem(host);
        panel->setSize(host->size());
        g_lookupTourDetails = panel;
    }
    g_lookupTourDetails->setProperty("track", track);
}

bool lookupTourShown(const QString &objectName)
{
    QQuickItem *item = findItem(window, objectName);
    return item && item->isVisible();
}

// The cover the lookups found for Small Hours, once Paper Boats shows it.
QString lookupTourFoundCover()
{
    for (const Track &track : services->music().player().library()) {
        if (track.title == u"Paper Boats" && track.artwork != QStringView(MusicFiles::kPlaceholderArtwork))
            return track.artwork;
    }
    return QString();
}

} // namespace

void presetTourMusicLookups(const QString &defaultsPath, Clock &clock)
{
    const QString base = lookupTourServer().base().toString();
    UserDefaults defaults(defaultsPath, clock);
    defaults.set(QStringLiteral("music.lookupServices"),
                 QVariantMap{{QStringLiteral("deezer"), base},
                             {QStringLiteral("audioDB"), base},
                             {QStringLiteral("audioDBKey"), QStringLiteral("123")},
                             {QStringLiteral("storeSearch"), base}});
    defaults.flush();
}

QList<Tour::Step> musicLookupTourSteps()
{
    QList<Tour::Step> steps;
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-song-info"), [] {
        system().windows().open(AppID::music);
        Tour::waitFor([] { return windowAtRest(window, AppID::music); });
        showLookupTourDetails(QStringLiteral("file-tour-harbour"), QStringLiteral("Harbour Lights"), QStringLiteral("Mira Vale"));
    }, QStringLiteral("songInfoCard"), [] { return lookupTourShown(QStringLiteral("songInfoValue")); });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-song-info-failed"), [] {
        showLookupTourDetails(QStringLiteral("file-tour-copper"), QStringLiteral("Copper Sky"), QStringLiteral("The Lanterns"));
        // The catalogue is asked in each storefront, paced by its rate limit.
        Tour::waitFor([] { return lookupTourShown(QStringLiteral("songInfoMessage")); }, 30000);
    }, QStringLiteral("songInfoCard"), [] { return lookupTourShown(QStringLiteral("songInfoMessage")); });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-artists"), [] {
        delete g_lookupTourDetails.data();
        MusicLibraryFixture::write(AppPaths::music().toLocalFile());
        services->music().library().rescanLibrary();
        Tour::waitFor([] { return services->music().player().library().size() == 5; }, 30000);
        FavouriteArtists &favourites = services->music().favouriteArtists();
        for (const QString &artist : {QStringLiteral("Mira Vale"), QStringLiteral("Juno Park")}) {
            if (!favourites.contains(artist))
                favourites.toggle(artist);
        }
        system().pages().setMusicPage(MusicPage::library);
        system().windows().open(AppID::music);
        Tour::waitFor([] { return lookupTourBrowser() != nullptr; });
        lookupTourBrowser()->setMode(QStringLiteral("artists"));
    }, QStringLiteral("artistList"), [] { return lookupTourPictures(QStringLiteral("artistPhoto")) == 3; });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-artist"), [] {
        lookupTourBrowser()->openArtist(QStringLiteral("Mira Vale"));
    }, QStringLiteral("artistHero"), [] {
        const QString wide = lookupTourPhoto(QStringLiteral("wide:") + MusicLookup::matchKey(QStringLiteral("Mira Vale")));
        return !wide.isEmpty() && lookupTourPictures(QStringLiteral("artistHeroPhoto"), wide) == 1;
    });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-albums"), [] {
        lookupTourBrowser()->pop();
        lookupTourBrowser()->setMode(QStringLiteral("albums"));
        Tour::waitFor([] { return !lookupTourFoundCover().isEmpty(); }, 60000);
    }, QStringLiteral("albumCell"), [] {
        const QString found = lookupTourFoundCover();
        return !found.isEmpty() && lookupTourPictures(QStringLiteral("artworkImage")) >= 3
            && lookupTourPictures(QStringLiteral("artworkImage"), found) == 1;
    });
    steps.append({
        .name = QStringLiteral("music-lookups-closed"),
        .action = [](Tour &) {
            system().preferences().setDark(false);
            system().windows().close(WindowKey::app(AppID::music));
        },
        .shows = [] { return windowFolded(window, AppID::music); },
    });
    return steps;
}
