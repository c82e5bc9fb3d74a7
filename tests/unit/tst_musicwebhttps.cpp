/*
 * Downloads an artist photo from a local https server, once with a certificate signed by the
 * trusted CA and once with a self-signed one. The lookup first searches for the artist by name,
 * then fetches the picture address found in the answer and stores the image in a folder. Both
 * steps go to the same server, so its certificate decides whether anything is sent at all.
 */
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Photos/ArtistPhotos.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include "LoopbackHttpServer.h"
#include "ManualClock.h"
#include "TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <future>

// The music lookups over https: a server whose certificate the system trusts answers, one whose
// certificate it does not is never sent the request.
class TestMusicWebHttps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookupOverHttps_data()
    {
        // The server's certificate is signed by the trusted CA, else self-signed.
        QTest::addColumn<bool>("caSigned");
        QTest::addColumn<bool>("found");
        QTest::newRow("a certificate the trusted CA signed") << true << true;
        QTest::newRow("a self-signed certificate") << false << false;
    }

    void lookupOverHttps()
    {
        QFETCH(bool, caSigned);
        QFETCH(bool, found);
        LoopbackHttpServer server(caSigned ? LoopbackHttpServer::Scheme::https
                                           : LoopbackHttpServer::Scheme::httpsSelfSigned);
        QVERIFY(server.isListening());

        QImage image(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            // x * 4 and y * 4 reach 252 at most, and the product is wrapped at 256, so every
            // colour part stays within a byte.
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
        }
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        QVERIFY(png.data().size() > 1000);
        // The picture address is built from the server's own origin, because its port is known
        // only once it is listening.
        const QString origin = QString::fromLatin1(server.origin());
        server.route("GET", "/search/artist", LoopbackHttpServer::Answer{200, QJsonDocument(QJsonObject{
            {QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Juno Park")},
                                                            {QStringLiteral("picture_xl"), origin + QStringLiteral("/photos/juno.png")}}}}}).toJson()});
        server.route("GET", "/photos/juno.png", LoopbackHttpServer::Answer{.status = 200, .body = png.data(), .contentType = "image/png"});

        ManualClock clock;
        MusicWebEndpoints endpoints;
        endpoints.deezer = QUrl(origin);
        MusicWeb web(clock, endpoints);
        QTemporaryDir folder;
        const QString name = QStringLiteral("Juno Park");
        // Runs on another thread so that QTRY_VERIFY can keep this thread's event loop going while
        // the download is under way.
        auto download = std::async(std::launch::async, [&] {
            return ArtistPhotos::download(LookupCall{web, false, {}}, folder.path(), name, MusicLookup::matchKey(name));
        });
        QTRY_VERIFY(download.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        const std::optional<QString> path = download.get().path;

        QCOMPARE(path.has_value(), found);
        if (!found) {
            // An empty log shows that the connection was dropped before any request was sent, not
            // merely that its answer was ignored.
            QVERIFY(server.log().isEmpty());
            return;
        }
        QFile stored(*path);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The stored file must match the served bytes exactly, so the picture is not encoded again
        // on its way to disk.
        QCOMPARE(stored.readAll(), png.data());
        const QList<LoopbackHttpServer::Request> searches = server.requestsTo("GET", "/search/artist");
        QCOMPARE(searches.size(), 1);
        const QUrlQuery query(QUrl(QString::fromLatin1(searches.first().target)).query());
        // The name contains a space, so it is compared after full decoding, whichever way the
        // space was written in the address.
        QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), name);
        QCOMPARE(searches.first().headers.value("user-agent"), endpoints.userAgent());
    }
};

ORVO_TEST_MAIN(TestMusicWebHttps)
#include "tst_musicwebhttps.moc"
