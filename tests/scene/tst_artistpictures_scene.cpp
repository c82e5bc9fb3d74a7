#include "Core/Assets/AssetImageProvider.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/MusicLibraryDisk.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Photos/ArtistPhotos.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include "LoopbackHttpServer.h"
#include "MusicLibraryFixture.h"
#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// A photo with enough detail to be larger than the services' tiny placeholders.
QByteArray artistPicturesPhoto(const QSize &size, QRgb tint)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((qRed(tint) + x * 7 + y) % 256, (qGreen(tint) + y * 5) % 256, (qBlue(tint) + x * y) % 256));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Music's Artists list in the running system over the five fixture songs (Mira Vale with a cover,
// The Lanterns with a cover, Juno Park without), its artist pictures from a loopback Deezer and
// TheAudioDB: Deezer has photos of The Lanterns and Juno Park and only its placeholder for Mira
// Vale; TheAudioDB has a wide picture of Juno Park alone. Juno Park's photo is held until released.
struct ArtistPicturesScene
{
    // Declared first: the system's requests reach it until the system is gone.
    LoopbackHttpServer server;
    QTemporaryDir songs;
    std::unique_ptr<RunningSystem> s;

    bool start()
    {
        const QByteArray lanterns = artistPicturesPhoto({120, 120}, qRgb(200, 120, 40));
        const QByteArray juno = artistPicturesPhoto({120, 120}, qRgb(40, 160, 90));
        const QByteArray junoWide = artistPicturesPhoto({480, 200}, qRgb(60, 90, 200));
        if (lanterns.size() <= 1000 || juno.size() <= 1000 || junoWide.size() <= 1000)
            return false;
        server.answer(QStringLiteral("/photos/lanterns.png"), {.body = lanterns, .contentType = "image/png"});
        server.answer(QStringLiteral("/photos/juno.png"), {.body = juno, .hold = true, .contentType = "image/png"});
        server.answer(QStringLiteral("/photos/juno-wide.png"), {.body = junoWide, .contentType = "image/png"});
        const auto artist = [](const char *name, const QString &picture) {
            return QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("picture_xl"), picture}};
        };
        server.answer(QStringLiteral("/search/artist"), {200, QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonArray{
            artist("Mira Vale", QStringLiteral("https://127.0.0.1:9/images/artist//500x500-000000-80-0-0.jpg")),
            artist("The Lanterns", server.url(QStringLiteral("/photos/lanterns.png")).toString()),
            artist("Juno Park", server.url(QStringLiteral("/photos/juno.png")).toString())}}}).toJson()});
        server.answer(QStringLiteral("/api/v1/json/123/search.php"), {200, QJsonDocument(QJsonObject{{QStringLiteral("artists"), QJsonArray{
            QJsonObject{{QStringLiteral("strArtist"), QStringLiteral("Juno Park")},
                        {QStringLiteral("strArtistFanart"), server.url(QStringLiteral("/photos/juno-wide.png")).toString()}}}}}).toJson()});

        const QString base = server.base().toString();
        s = std::make_unique<RunningSystem>(QVariantMap{{QStringLiteral("music.lookupServices"), QVariantMap{
            {QStringLiteral("deezer"), base}, {QStringLiteral("audioDB"), base}, {QStringLiteral("audioDBKey"), QStringLiteral("123")}}}});
        if (!MusicLibraryFixture::write(songs.path()) || !s->start())
            return false;
        MusicServices &music = s->services.root().music();
        music.disk().sources().add({songs.path()});
        s->services.root().defaults().set(QStringLiteral("music.libraryMode"), QStringLiteral("artists"));
        s->system().pages().setMusicPage(MusicPage::library);
        s->system().windows().open(AppID::music);
        if (QTest::qWaitFor([&] { return music.player().library().size() == 5 && music.playlists()
                                         && shown(QStringLiteral("artistRow")).size() == 3; }, OrvoTest::kWaitMs))
            return true;
        // What never came, for a start that timed out.
        qInfo() << "songs" << music.player().library().size() << "playlists" << (music.playlists() != nullptr)
                << "artist rows" << shown(QStringLiteral("artistRow")).size();
        return false;
    }

    QList<QQuickItem *> shown(const QString &name) { return SceneQuery::visibleNamed(s->window->contentItem(), name); }
    QQuickItem *named(const char *name) { return shown(QString::fromLatin1(name)).value(0); }
    QQuickItem *row(const QString &artist)
    {
        for (QQuickItem *entry : shown(QStringLiteral("artistRow"))) {
            QQuickItem *name = RunningSystem::named(entry, QStringLiteral("artistName"));
            if (name && name->property("text").toString() == artist)
                return entry;
        }
        return nullptr;
    }
    // What the row's round picture shows: "photo" once loaded, "cover", or "microphone".
    QString picture(const QString &artist)
    {
        QQuickItem *entry = row(artist);
        if (!entry)
            return QString();
        const QList<QQuickItem *> photos = SceneQuery::visibleNamed(entry, QStringLiteral("artistPhoto"));
        if (!photos.isEmpty())
            return photos.first()->property("status").toInt() == 1 ? QStringLiteral("photo") : QStringLiteral("loading");
        for (const QQuickItem *cover : SceneQuery::named(entry, QStringLiteral("artworkImage"))) {
            if (cover->isVisible())
                return QStringLiteral("cover");
        }
        return QStringLiteral("microphone");
    }
    int searches(const QString &path, const QString &item, const QString &artist)
    {
        int count = 0;
        for (const LoopbackHttpServer::Request &request : server.log())
            count += request.path == path && request.queryValue(item) == artist ? 1 : 0;
        return count;
    }
    int fetches(const QString &path) { return server.requestCount(path); }
    // Clicks the item once it has settled; it is looked up afresh, as the list may rebuild its rows
    // when a lookup changes the library.
    void click(const std::function<QQuickItem *()> &find)
    {
        QTRY_VERIFY(find() && RunningSystem::settled(find()));
        QTest::mouseClick(s->window, Qt::LeftButton, {}, SceneQuery::centreOf(find()));
    }
};

} // namespace

// Artist pictures and favourites through Music's Artists list and artist page, with the mouse.
class ArtistPicturesSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void photosReplaceTheFallbackOnceFetched()
    {
        ArtistPicturesScene m;
        QVERIFY(m.start());
        // Juno Park has no song with a cover: the microphone while its photo is on the way.
        QTRY_COMPARE(m.fetches(QStringLiteral("/photos/juno.png")), 1);
        QCOMPARE(m.picture(QStringLiteral("Juno Park")), QStringLiteral("microphone"));
        QTRY_COMPARE(m.picture(QStringLiteral("The Lanterns")), QStringLiteral("photo"));
        // Deezer's own placeholder is no photo: the cover stays.
        QTRY_COMPARE(m.searches(QStringLiteral("/search/artist"), QStringLiteral("q"), QStringLiteral("Mira Vale")), 1);
        QCOMPARE(m.picture(QStringLiteral("Mira Vale")), QStringLiteral("cover"));

        m.server.release(QStringLiteral("/photos/juno.png"));
        QTRY_COMPARE(m.picture(QStringLiteral("Juno Park")), QStringLiteral("photo"));
        // The list asks again whenever a picture arrives; each artist was looked for once.
        for (const QString &artist : {QStringLiteral("Mira Vale"), QStringLiteral("The Lanterns"), QStringLiteral("Juno Park")})
            QCOMPARE(m.searches(QStringLiteral("/search/artist"), QStringLiteral("q"), artist), 1);
        QCOMPARE(m.fetches(QStringLiteral("/photos/juno.png")), 1);
        // The list shows only square photos.
        QCOMPARE(m.fetches(QStringLiteral("/api/v1/json/123/search.php")), 0);
    }

    void theArtistPageShowsTheWidePictureAndItsStarReachesTheList()
    {
        ArtistPicturesScene m;
        QVERIFY(m.start());
        m.server.release(QStringLiteral("/photos/juno.png"));
        QTRY_COMPARE(m.picture(QStringLiteral("Juno Park")), QStringLiteral("photo"));
        QVERIFY(RunningSystem::named(m.row(QStringLiteral("Juno Park")), QStringLiteral("artistFavourite"))->isVisible() == false);

        m.click([&] { return m.row(QStringLiteral("Juno Park")); });
        QTRY_COMPARE(m.named("artistPageName") ? m.named("artistPageName")->property("text").toString() : QString(),
                     QStringLiteral("Juno Park"));
        // The wide picture wins over the square photo once it is in.
        const QString wide = QDir(m.s->services.root().music().disk().cache().artwork())
                                 .filePath(ArtistPhotos::fileName(QStringLiteral("wide:") + MusicLookup::matchKey(QStringLiteral("Juno Park"))));
        QTRY_VERIFY(m.named("artistHeroPhoto") && m.named("artistHeroPhoto")->property("status").toInt() == 1
                    && m.named("artistHeroPhoto")->property("source").toUrl() == AssetImageProvider::bundleImageUrl(QStringLiteral("Images"), wide));
        QCOMPARE(m.fetches(QStringLiteral("/photos/juno-wide.png")), 1);

        m.click([&] { return m.named("artistFavouriteButton"); });
        QTRY_COMPARE(m.named("artistFavouriteButton")->property("symbol").toString(), QStringLiteral("star.fill"));
        const QStringList stored = m.s->services.root().defaults().stringArrayValue(QStringLiteral("music.favouriteArtists")).value_or(QStringList());
        QCOMPARE(stored, QStringList{MusicLookup::matchKey(QStringLiteral("Juno Park"))});

        m.click([&] { return m.named("subpageBack"); });
        QTRY_VERIFY(m.row(QStringLiteral("Juno Park")));
        QTRY_VERIFY(RunningSystem::named(m.row(QStringLiteral("Juno Park")), QStringLiteral("artistFavourite"))->isVisible());
        QVERIFY(!RunningSystem::named(m.row(QStringLiteral("The Lanterns")), QStringLiteral("artistFavourite"))->isVisible());
        QTRY_COMPARE(m.picture(QStringLiteral("Juno Park")), QStringLiteral("photo"));
    }
};

ORVO_TEST_MAIN(ArtistPicturesSceneTest)
#include "tst_artistpictures_scene.moc"
