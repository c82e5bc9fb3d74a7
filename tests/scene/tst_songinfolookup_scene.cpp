/*
 * Feeds the song details lookup a chosen catalogue answer and checks what the panel makes of it.
 * Each data row gives a status, a body and the values expected; the test serves them on /search,
 * points the store search setting at that server, shows the panel and loads the song. Rows with
 * values must show them, and rows without must show the failure text. In both cases the first
 * request is checked for the search term and entity.
 */
#include "App/SystemServices.h"
#include "Model/Music/Lookup/SongInfoStore.h"

#include "LoopbackHttpServer.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

// The id, title and artist are repeated in the test's load() call, so the panel and the store mean
// the same song.
const char *const kSongInfoLookupScene = R"(
import QtQuick
import OrvoOS

Window {
    width: 700; height: 600; visible: true
    SongInfoPanel {
        anchors.fill: parent
        track: ({ id: "harbour", title: "Harbour Lights", artist: "Mira Vale", artwork: "album-placeholder" })
    }
}
)";

} // namespace

// The song details panel over the real details sources, the store's catalogue search served on
// the loopback address: what the catalogue knows, and its answers that say nothing.
class SongInfoLookupSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds this table by its _data suffix and runs theCatalogueAnswerShows() once for
    // each row.
    void theCatalogueAnswerShows_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The values the panel shows, or empty for the failure text.
        QTest::addColumn<QStringList>("values");
        const QJsonObject song{{QStringLiteral("trackName"), QStringLiteral("Harbour Lights")},
                               {QStringLiteral("artistName"), QStringLiteral("Mira Vale")},
                               {QStringLiteral("collectionName"), QStringLiteral("Tidewater")},
                               {QStringLiteral("primaryGenreName"), QStringLiteral("Ambient")},
                               {QStringLiteral("trackNumber"), 3},
                               {QStringLiteral("trackCount"), 12}};
        // Differs in title and artist and has no album or genre, so taking it for the wanted song
        // would show neither expected value.
        const QJsonObject other{{QStringLiteral("trackName"), QStringLiteral("Copper Sky")},
                                {QStringLiteral("artistName"), QStringLiteral("The Lanterns")}};
        // Keeps resultCount in step with the list: two songs give 2.
        const auto results = [](const QJsonArray &list) {
            return QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), list.size()}, {QStringLiteral("results"), list}}).toJson();
        };
        // The wanted song comes second, so a lookup that simply took the first result would fail
        // this row.
        QTest::newRow("the song found") << 200 << results({other, song}) << QStringList{"Tidewater", "Ambient"};
        QTest::newRow("only other songs") << 200 << results({other}) << QStringList();
        QTest::newRow("a server error") << 503 << QByteArray("Service Unavailable") << QStringList();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << QStringList();
    }

    void theCatalogueAnswerShows()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, values);
        // Declared before the services and the scene, and so destroyed after them: their requests
        // have a server for as long as they live.
        LoopbackHttpServer server;
        server.answer(QStringLiteral("/search"), {.status = status, .body = body});
        TestServices services(nullptr, QVariantMap{{QStringLiteral("music.lookupServices"), QVariantMap{
            {QStringLiteral("storeSearch"), server.base().toString()}}}});
        QmlScene scene(kSongInfoLookupScene, services.root());
        QVERIFY(scene.ready());
        QQuickItem *root = scene.window->contentItem();

        services.root().music().songInfo().load(QVariantMap{{QStringLiteral("id"), QStringLiteral("harbour")},
                                                            {QStringLiteral("title"), QStringLiteral("Harbour Lights")},
                                                            {QStringLiteral("artist"), QStringLiteral("Mira Vale")}});
        if (values.isEmpty()) {
            QTRY_VERIFY(!SceneQuery::textsHolding(root, QStringLiteral("No details found for this song.")).isEmpty());
            QVERIFY(SceneQuery::visibleNamed(root, QStringLiteral("songInfoValue")).isEmpty());
        } else {
            // Waits for the first value to appear, then reads them all once.
            QTRY_VERIFY(!SceneQuery::visibleNamed(root, QStringLiteral("songInfoValue")).isEmpty());
            QStringList shown;
            for (QQuickItem *value : SceneQuery::visibleNamed(root, QStringLiteral("songInfoValue")))
                shown.append(value->property("text").toString());
            // Asks only that the expected values are among those shown, as the panel may list
            // more, such as the track number.
            for (const QString &value : std::as_const(values))
                QVERIFY2(shown.contains(value), qPrintable(shown.join(u',')));
        }
        const QList<LoopbackHttpServer::Request> asked = server.log();
        // first() must not be called on an empty list, so this check comes before the two below.
        QVERIFY(!asked.isEmpty());
        // The term is the artist followed by the title, separated by a space.
        QCOMPARE(asked.first().queryValue(QStringLiteral("term")), QStringLiteral("Mira Vale Harbour Lights"));
        QCOMPARE(asked.first().queryValue(QStringLiteral("entity")), QStringLiteral("song"));
    }
};

ORVO_TEST_MAIN(SongInfoLookupSceneTest)
#include "tst_songinfolookup_scene.moc"
