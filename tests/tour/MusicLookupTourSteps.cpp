/*
 * Pictures the content Music looks up: song details, artist photos, a found album cover and
 * translated word-timed lyrics, answered by a server on the loopback address.
 * presetTourMusicLookups starts that server and writes its address into the user defaults as the
 * base of each lookup service. The steps then drive the app through its services, and each is
 * pictured once the looked-up content is on screen and at rest. They have to run in order: the
 * artists step writes and reads the library, and the artist, album and lyrics steps work on what
 * it leaves. A light step does the work of its pair, and its dark twin only switches the
 * appearance.
 */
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
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include <QBuffer>
#include <QHash>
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
    // An image made from a size alone has undefined pixels, so the backdrop below has to cover all
    // of it before anything else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, size.width(), size.height());
    backdrop.setColorAt(0, from);
    backdrop.setColorAt(1, to);
    painter.fillRect(image.rect(), backdrop);
    // Past its radius a gradient goes on with its last stop, here fully transparent, so this
    // second fill brightens only the area around the upper left. At 500 by 500 the light is
    // centred on (150, 125) and is gone 300 pixels out.
    QRadialGradient light(size.width() * 0.3, size.height() * 0.25, size.width() * 0.6);
    light.setColorAt(0, QColor(255, 255, 255, 90));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), light);
    // The figure is measured by the shorter side, so it keeps its proportions in a wide picture.
    // At 500 by 500 the head has radii of 80 and 95, at 1280 by 720 of 115.2 and 136.8.
    const double unit = std::min(size.width(), size.height());
    const QPointF centre(size.width() / 2.0, size.height() * 0.42);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 30, 150));
    painter.drawEllipse(centre, unit * 0.16, unit * 0.19);
    // The shoulders run off the bottom edge, which cuts away their lower rounded corners. At 500
    // by 500 the head ends at 305, and the shoulders start at 330 and would reach 630.
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(centre.x() - unit * 0.34, centre.y() + unit * 0.24, unit * 0.68, unit * 0.6), unit * 0.3,
                             unit * 0.3);
    painter.drawPath(shoulders);
    // Painting has to be over before the loop below writes to the pixels directly.
    painter.end();
    // The seed comes from the width and the first colour alone, so a picture gets the same grain
    // in each run.
    QRandomGenerator grain(size.width() * 31 + from.rgb());
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A number from 0 to 8 less 4 gives a shift from -4 to 4. The three channels share it,
            // so the grain changes the brightness and hardly the hue, and the clamp keeps a
            // channel in its byte: 253 + 4 becomes 255, not 257.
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

// Harbour Lights sung as a French duet over its three seconds, word by word, the second voice on the
// other side, the last two lines with background vocals.
QByteArray lookupTourTtml()
{
    // Times are seconds from the start of the song. The text is UTF-8 and has to be read as such,
    // because words like "lumières" go beyond ASCII.
    struct Word
    {
        const char *text;
        double begin;
        double end;
    };
    // The agent has to be one of the two ids declared in the document's head. The words must not
    // be empty, since the first and the last are read without a check; the background may be.
    struct Line
    {
        const char *agent;
        QList<Word> words;
        QList<Word> background;
    };
    // Each line's words, joined by single spaces, make up a key of kLookupTourTranslations. A word
    // changed here has to be changed there too, or the translator hands the French line back. The
    // third line carries both word times and background vocals, which lookupTourLyricsShown checks
    // for.
    const QList<Line> lines{
        {"v1", {{"Les", 0.10, 0.22}, {"lumières", 0.22, 0.40}, {"du", 0.40, 0.46}, {"port", 0.46, 0.56}, {"s'allument", 0.56, 0.70},
                {"doucement", 0.70, 0.85}}, {}},
        {"v2", {{"Tu", 0.85, 0.92}, {"m'attends", 0.92, 1.06}, {"au", 1.06, 1.12}, {"bout", 1.12, 1.20}, {"du", 1.20, 1.26},
                {"quai", 1.26, 1.36}, {"ce", 1.36, 1.42}, {"soir", 1.42, 1.55}}, {}},
        {"v1", {{"Nous", 1.55, 1.66}, {"chantons", 1.66, 1.82}, {"ensemble", 1.82, 2.00}, {"avec", 2.00, 2.08}, {"la", 2.08, 2.14},
                {"marée", 2.14, 2.28}}, {{"(la", 2.28, 2.36}, {"marée)", 2.36, 2.45}}},
        {"v2", {{"Jusqu'à", 2.45, 2.56}, {"l'aube", 2.56, 2.66}, {"sur", 2.66, 2.72}, {"la", 2.72, 2.76}, {"mer", 2.76, 2.84},
                {"tranquille", 2.84, 2.92}}, {{"(la", 2.92, 2.95}, {"mer)", 2.95, 2.99}}},
    };
    // One span for each word, with a space between spans that keeps the words apart in the line's
    // text. Times get two decimals, so 0.1 is written as 0.10. The text is filled in last, so a
    // percent sign in a word could not be taken for a place to fill.
    const auto spans = [](const QList<Word> &words) {
        QStringList made;
        for (const Word &word : words)
            made.append(QStringLiteral("<span begin=\"%1\" end=\"%2\">%3</span>").arg(word.begin, 0, 'f', 2).arg(word.end, 0, 'f', 2)
                            .arg(QString::fromUtf8(word.text)));
        return made.join(u' ');
    };
    QString body;
    for (const Line &line : lines) {
        // A line lasts until its background vocals are over: the third line's own words end at
        // 2.28, but its paragraph ends at 2.45.
        const double end = (line.background.isEmpty() ? line.words : line.background).constLast().end;
        body += QStringLiteral("<p begin=\"%1\" end=\"%2\" ttm:agent=\"%3\">%4")
                    .arg(line.words.constFirst().begin, 0, 'f', 2).arg(end, 0, 'f', 2).arg(QLatin1String(line.agent), spans(line.words));
        // The background goes inside the same paragraph, after the main words, and its role sets
        // it apart from them. A line without background gets no empty span.
        if (!line.background.isEmpty())
            body += QStringLiteral("<span ttm:role=\"x-bg\">%1</span>").arg(spans(line.background));
        body += QStringLiteral("</p>");
    }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tt xmlns=\"http://www.w3.org/ns/ttml\" "
                           "xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\" xmlns:amll=\"http://www.example.com/ns/amll\">"
                           "<head><metadata><ttm:agent type=\"person\" xml:id=\"v1\"/><ttm:agent type=\"person\" xml:id=\"v2\"/>"
                           "<amll:meta key=\"musicName\" value=\"Harbour Lights\"/></metadata></head><body><div>")
            + body + QStringLiteral("</div></body></tt>"))
        .toUtf8();
}

// What the loopback translator answers for each line of the duet.
const QHash<QString, QString> kLookupTourTranslations{
    {QStringLiteral("Les lumières du port s'allument doucement"), QStringLiteral("The harbour lights come on softly")},
    {QStringLiteral("Tu m'attends au bout du quai ce soir"), QStringLiteral("You wait for me at the end of the pier tonight")},
    {QStringLiteral("Nous chantons ensemble avec la marée"), QStringLiteral("We sing together with the tide")},
    {QStringLiteral("Jusqu'à l'aube sur la mer tranquille"), QStringLiteral("Until dawn on the quiet sea")},
};

// The services of the lookups, on the loopback address for the whole tour: Deezer with a photo of
// each fixture artist, TheAudioDB with a wide picture of Mira Vale, the store's search with the
// cover of Juno Park's Small Hours, which has none of its own, and the details and word-timed
// lyrics of Harbour Lights, and a translator into English.
LoopbackHttpServer &lookupTourServer()
{
    // Kept until the process ends, past the application object.
    static auto *server = [] {
        // This runs once, at the first call, which comes from presetTourMusicLookups, so the
        // address written to the defaults belongs to the server that holds these answers.
        auto *made = new LoopbackHttpServer;
        // Serves the picture under that path and gives back its full address, ready to be named in
        // a JSON answer.
        const auto image = [made](const QString &path, const QByteArray &bytes) {
            made->answer(path, {.body = bytes, .contentType = "image/png"});
            return made->url(path).toString();
        };
        // The answer is fixed and lists all three artists whoever is searched for, so the right
        // one has to be picked by name.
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
        // The 123 in this path is the audioDBKey that presetTourMusicLookups stores, so the two
        // have to change together.
        made->answer(QStringLiteral("/api/v1/json/123/search.php"),
                     {.body = QJsonDocument(QJsonObject{{QStringLiteral("artists"), QJsonArray{QJsonObject{
                          {QStringLiteral("strArtist"), QStringLiteral("Mira Vale")},
                          {QStringLiteral("strArtistFanart"), wide}}}}}).toJson(QJsonDocument::Compact)});
        // The cover is served only under the 1000x1000bb name, while the search answer below gives
        // the 100x100bb one. It is therefore found only when the size in the address has been
        // swapped for the larger one.
        image(QStringLiteral("/covers/small-hours/1000x1000bb.png"),
              lookupTourPortrait({600, 600}, QColor(0x4b, 0x2a, 0x6e), QColor(0xe8, 0x8a, 0x9c)));
        // One fixed answer serves three lookups: the collection leads to the cover of Small Hours,
        // the first track carries the details of Harbour Lights, and the second carries the
        // trackId that leads to its lyrics. Copper Sky is left out, which the step for a failed
        // lookup depends on. The track time of 187000 milliseconds is 3 minutes 7 seconds.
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
                          {QStringLiteral("trackViewUrl"), QStringLiteral("https://music.example.com/harbour-lights")}},
                          QJsonObject{
                          {QStringLiteral("wrapperType"), QStringLiteral("track")},
                          {QStringLiteral("trackId"), 7001},
                          {QStringLiteral("trackName"), QStringLiteral("Harbour Lights")},
                          {QStringLiteral("artistName"), QStringLiteral("Mira Vale")}}}}})
                          .toJson(QJsonDocument::Compact)});
        // The 7001 in the path is the trackId of the last result in the search answer.
        made->answer(QStringLiteral("/am-lyrics/7001.ttml"), {.body = lookupTourTtml(), .contentType = "application/ttml+xml"});
        // The text arrives as lines in one form field and goes back as one segment for each line,
        // the translation first and the original second.
        made->route("POST", QStringLiteral("/translate_a/single"), [](const LoopbackHttpServer::Request &request) {
            const QStringList lines = request.formValue(QStringLiteral("q")).split(u'\n');
            QJsonArray segments;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Each segment but the last ends in a newline, so the segments put together have
                // as many lines as were asked: four lines give three newlines. A line that is not
                // in the table comes back as it was sent.
                const QString text = kLookupTourTranslations.value(lines[i].trimmed(), lines[i]) + (i + 1 < lines.size() ? QStringLiteral("\n") : QString());
                segments.append(QJsonArray{text, lines[i], QJsonValue(), QJsonValue()});
            }
            return LoopbackHttpServer::Answer{.body = QJsonDocument(QJsonArray{segments, QJsonValue(), QStringLiteral("fr")}).toJson(QJsonDocument::Compact)};
        });
        return made;
    }();
    return *server;
}

// The part of the screen to picture: Music's window with some room around it for its surroundings.
// A frame at (100, 100) of 800 by 600 moves down to 132.5 and grows to (64, 102.5) with 872 by
// 672. Without a window the rectangle is empty.
QRectF lookupTourWindowFrame()
{
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::music));
    return state ? state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42) : QRectF();
}

// Null until the library page exists and holds its model. The artists step waits for it; the steps
// after it use the result unchecked and so depend on that page still being there.
LibraryBrowser *lookupTourBrowser()
{
    QQuickItem *library = findItem(window, QStringLiteral("musicLibrary"));
    LibraryPageModel *page = library ? library->findChild<LibraryPageModel *>() : nullptr;
    return page ? page->browser() : nullptr;
}

// The shown pictures of that name that have loaded; only those from that file when one is named.
int lookupTourPictures(const QString &objectName, const QString &file = QString())
{
    // Compared only when a file is named; with an empty name the first test below lets each
    // picture through.
    const QUrl source = AssetImageProvider::bundleImageUrl(QStringLiteral("Images"), file);
    int loaded = 0;
    // The search is used as a walk: answering false for each item keeps it from stopping at a
    // match, so the whole tree gets counted.
    findItem(window->contentItem(), [&](const QQuickItem *item) {
        // A cover names its picture on the artwork that holds it, rounded or not.
        const bool fromFile = file.isEmpty() || item->property("source").toUrl() == source
            || (item->parentItem() && item->parentItem()->property("imageName").toString() == file);
        // Status 1 is an Image that is ready. An item with no such property reads as 0 and is not
        // counted.
        if (item->objectName() == objectName && item->isVisible() && item->property("status").toInt() == 1 && fromFile)
            ++loaded;
        return false;
    });
    return loaded;
}

// The stored picture of an artist, or empty.
QString lookupTourPhoto(const QString &entryKey)
{
    // An unknown key and a known entry with no picture both give the empty string, so callers need
    // only one test.
    return services->music().artistPhotos().known().value(entryKey).path.value_or(QString());
}

// The content check comes last, so `ready` is asked only when the appearance is right and the
// window and the item have stopped moving.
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
    // The dark step does nothing but switch the appearance, so it needs the state its light step
    // has just left. The steps are run after this call has returned, which is why their functions
    // hold copies and no references.
    return {
        {
            .name = name,
            .action = [action](Tour &) {
                // The pair before this one ended in dark, so light is set again before the action.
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

// Turns null by itself when the panel is deleted, and the next call of showLookupTourDetails then
// makes a new one.
QPointer<QQuickItem> g_lookupTourDetails;

// The details panel over Music's window, as Now Playing lays it, looking the song up.
void showLookupTourDetails(const QString &id, const QString &title, const QString &artist)
{
    const QVariantMap track{{QStringLiteral("id"), id}, {QStringLiteral("title"), title},
                            {QStringLiteral("artist"), artist},
                            {QStringLiteral("artwork"), QString::fromUtf16(MusicFiles::kPlaceholderArtwork)}};
    // The lookup is started on each call, while the panel is made only once and then given the new
    // track.
    services->music().songInfo().load(track);
    if (!g_lookupTourDetails) {
        // The panel is made with the engine and context of the running app's own item. When that
        // item is not there, nothing is made and the step does not come to show its card.
        QQuickItem *host = findItem(window, QStringLiteral("musicApp"));
        QQmlEngine *engine = host ? qmlEngine(host) : nullptr;
        if (!engine)
            return;
        QQmlComponent component(engine);
        component.setData("import OrvoOS\nSongInfoPanel { objectName: \"lookupTourDetails\" }", QUrl());
        auto *panel = qobject_cast<QQuickItem *>(component.create(qmlContext(host)));
        if (!panel)
            return;
        // This sets the visual parent only and hands over no ownership, so the artists step has to
        // delete the panel itself.
        panel->setParentItem(host);
        // The size is taken once and not bound, so the panel does not follow a later change of the
        // window.
        panel->setSize(host->size());
        g_lookupTourDetails = panel;
    }
    g_lookupTourDetails->setProperty("track", track);
}

// Asks nothing about movement, which makes it fit for waits inside an action; lookupTourShows adds
// the check for rest.
bool lookupTourShown(const QString &objectName)
{
    QQuickItem *item = findItem(window, objectName);
    return item && item->isVisible();
}

// The cover the lookups found for Small Hours, once Paper Boats shows it.
QString lookupTourFoundCover()
{
    // The song has the placeholder as its artwork until a cover is found. The result is the
    // track's own artwork value, the same one lookupTourPictures compares with the name on a
    // cover, and it is empty while nothing has been found.
    for (const Track &track : services->music().player().library()) {
        if (track.title == u"Paper Boats" && track.artwork != QStringView(MusicFiles::kPlaceholderArtwork))
            return track.artwork;
    }
    return QString();
}

// Now Playing on Harbour Lights held at 1.9 s, once the song's lookup has found its word-timed lyrics,
// with lyrics and translations on.
void showLookupTourNowPlaying()
{
    MusicServices &music = services->music();
    const QList<Track> library = music.player().library();
    // Without the song nothing is changed or started, and the step's own check then does not hold.
    const auto song = std::find_if(library.cbegin(), library.cend(), [](const Track &track) { return track.title == u"Harbour Lights"; });
    if (song == library.cend())
        return;
    music.nowPlaying().setShowLyrics(true);
    music.nowPlaying().setShowTranslation(true);
    system().pages().setMusicPage(MusicPage::nowPlaying);
    system().windows().open(AppID::music);
    // Starting the song looks it up at once: the catalogue, paced by its rate limit, then the lyrics.
    const Track chosen = *song;
    // The queue holds just this song, so no other song of the library can follow it.
    music.player().play(chosen, QList<Track>{chosen});
    // Playback has to have begun before it is paused. The pause then holds the three-second song,
    // which would otherwise be over long before its lyrics are found.
    Tour::waitFor([&music] { return music.player().isPlaying(); });
    music.player().pause();
    // Both tests are needed: the id tells that the store has moved on to this song, and the four
    // lines tell that the duet has arrived.
    Tour::waitFor([&music, &chosen] { return music.lyrics().trackIDText() == chosen.id && music.lyrics().lineCount() == 4; }, 90000);
    // A song that is still current is only moved; one that is not is loaded again at that time. At
    // 1.9 s the third line is in the middle of "ensemble", which runs from 1.82 to 2.00.
    if (music.player().currentTrackId() == chosen.id)
        music.player().seek(1.9);
    else
        music.player().cue(chosen, 1.9);
}

// The duet's lines are shown word-timed, the third one sung, each with its translation faded in.
bool lookupTourLyricsShown()
{
    // The count is tested first, which keeps index 2 within the list. That third line must have
    // come with its word times and its background vocals, as plain lyrics would not look the same.
    const LyricsStore &lyrics = services->music().lyrics();
    if (lyrics.lineCount() != 4 || lyrics.lines().at(2).words.isEmpty() || lyrics.lines().at(2).background.isEmpty())
        return false;
    int translated = 0;
    bool singing = false;
    // One walk through the tree gathers both facts. A translation counts only at full opacity, so
    // a picture is not taken while one is still fading in, and lineId 2 is the third line, counted
    // from zero.
    findItem(window->contentItem(), [&](const QQuickItem *item) {
        if (item->objectName() == u"lineTranslation" && item->isVisible() && item->opacity() == 1)
            ++translated;
        if (item->objectName() == u"lyricRow" && item->property("lineId").toInt() == 2 && item->property("lyricsFocus").toBool()
            && item->isVisible() && Tour::atRest(item))
            singing = true;
        return false;
    });
    return translated == 4 && singing;
}

} // namespace

// All the services share one base address, and the paths tell them apart on the server. The call
// also starts the server, since the address is not known before, and the defaults are flushed
// before it returns.
void presetTourMusicLookups(const QString &defaultsPath, Clock &clock)
{
    const QString base = lookupTourServer().base().toString();
    UserDefaults defaults(defaultsPath, clock);
    defaults.set(QStringLiteral("music.lookupServices"),
                 QVariantMap{{QStringLiteral("deezer"), base},
                             {QStringLiteral("audioDB"), base},
                             {QStringLiteral("audioDBKey"), QStringLiteral("123")},
                             {QStringLiteral("storeSearch"), base},
                             {QStringLiteral("wordTimedLyrics"), base},
                             {QStringLiteral("translation"), base}});
    defaults.flush();
}

QList<Tour::Step> musicLookupTourSteps()
{
    QList<Tour::Step> steps;
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-song-info"), [] {
        system().windows().open(AppID::music);
        // showLookupTourDetails takes the size of its host just once, so the window has to have
        // stopped growing before the panel is made.
        Tour::waitFor([] { return windowAtRest(window, AppID::music); });
        showLookupTourDetails(QStringLiteral("file-tour-harbour"), QStringLiteral("Harbour Lights"), QStringLiteral("Mira Vale"));
    }, QStringLiteral("songInfoCard"), [] { return lookupTourShown(QStringLiteral("songInfoValue")); });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-song-info-failed"), [] {
        // The panel from the step before is still up and only gets another track. No result of the
        // search answer has this title, so the lookup ends in a message where the values would be.
        showLookupTourDetails(QStringLiteral("file-tour-copper"), QStringLiteral("Copper Sky"), QStringLiteral("The Lanterns"));
        // The catalogue is asked in each storefront, paced by its rate limit.
        Tour::waitFor([] { return lookupTourShown(QStringLiteral("songInfoMessage")); });
    }, QStringLiteral("songInfoCard"), [] { return lookupTourShown(QStringLiteral("songInfoMessage")); });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-artists"), [] {
        // The panel would lie over the library. Deleting through a null pointer does nothing, so
        // this also holds when no panel was made.
        delete g_lookupTourDetails.data();
        MusicLibraryFixture::write(AppPaths::music().toLocalFile());
        services->music().library().rescanLibrary();
        // The fixture has five songs. The steps from here on read the library, so they have to
        // wait until it is complete.
        Tour::waitFor([] { return services->music().player().library().size() == 5; });
        FavouriteArtists &favourites = services->music().favouriteArtists();
        for (const QString &artist : {QStringLiteral("Mira Vale"), QStringLiteral("Juno Park")}) {
            // toggle would take an artist that is already a favourite off the list, hence the test
            // before it.
            if (!favourites.contains(artist))
                favourites.toggle(artist);
        }
        system().pages().setMusicPage(MusicPage::library);
        system().windows().open(AppID::music);
        // The page comes up some time after the window is opened, and the line below uses its
        // browser without a check.
        Tour::waitFor([] { return lookupTourBrowser() != nullptr; });
        lookupTourBrowser()->setMode(QStringLiteral("artists"));
    }, QStringLiteral("artistList"), [] { return lookupTourPictures(QStringLiteral("artistPhoto")) == 3; });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-artist"), [] {
        lookupTourBrowser()->openArtist(QStringLiteral("Mira Vale"));
    }, QStringLiteral("artistHero"), [] {
        // Only the wide picture counts. While its path is unknown, or the hero still shows another
        // file, the step goes on waiting.
        const QString wide = lookupTourPhoto(QStringLiteral("wide:") + MusicLookup::matchKey(QStringLiteral("Mira Vale")));
        return !wide.isEmpty() && lookupTourPictures(QStringLiteral("artistHeroPhoto"), wide) == 1;
    });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-albums"), [] {
        // The artist's page from the step before is left first, so that the albums are shown at
        // the root of the library.
        lookupTourBrowser()->pop();
        lookupTourBrowser()->setMode(QStringLiteral("albums"));
        Tour::waitFor([] { return !lookupTourFoundCover().isEmpty(); });
    }, QStringLiteral("albumCell"), [] {
        const QString found = lookupTourFoundCover();
        // At least three covers have to be loaded, and exactly one of them has to be the one found
        // by lookup.
        return !found.isEmpty() && lookupTourPictures(QStringLiteral("artworkImage")) >= 3
            && lookupTourPictures(QStringLiteral("artworkImage"), found) == 1;
    });
    steps += lookupTourLightAndDark(QStringLiteral("music-lookups-now-playing"), showLookupTourNowPlaying,
                                    QStringLiteral("nowPlayingLyricsView"), lookupTourLyricsShown);
    // Puts the appearance back to light and closes Music, so the tour goes on from a plain
    // desktop. It is done only when the window has folded away.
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
