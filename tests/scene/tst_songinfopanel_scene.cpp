/*
 * Shows the song details panel in one scene that all the tests share, from initTestCase() to
 * cleanupTestCase(). Qt Test runs them in the order declared, and they build on each other: the
 * first leaves song a without details, the second switches the open panel to song b, and the third
 * clicks on the panel as it then stands. Song b is put into the store beforehand, so its details
 * are known without a lookup.
 */
#include "App/SystemServices.h"
#include "Model/Music/Lookup/SongInfoStore.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

// The track passes through a property of the window, so a test can change the song while the panel
// is open. Closing only adds to a counter and hides nothing.
const char *const kSongInfoScene = R"(
import QtQuick
import OrvoOS

Window {
    id: root
    width: 700; height: 600; visible: true
    property var track: ({ id: "a", title: "Harbour Lights", artist: "Mira", artwork: "album-placeholder" })
    property int closed: 0
    SongInfoPanel {
        objectName: "panel"
        anchors.fill: parent
        track: root.track
        onClose: root.closed += 1
    }
}
)";

} // namespace

// The song details panel over the store: the failure text, the rows of a known song, a reload
// when the song changes while open, and which clicks close it.
class SongInfoPanelSceneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QmlScene> m_scene;

    SongInfoStore &store() const { return m_scene->services().music().songInfo(); }
    // The first visible item of that name, or null when there is none, since value(0) on an empty
    // list gives a null pointer.
    QQuickItem *shown(const char *name) const
    {
        return SceneQuery::visibleNamed(m_scene->window->contentItem(), QString::fromLatin1(name)).value(0);
    }
    int closed() const { return m_scene->window->property("closed").toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_scene = std::make_unique<QmlScene>(kSongInfoScene);
        SongInfo known;
        known.album = QStringLiteral("Night Ferries");
        known.trackNumber = 3;
        known.trackCount = 12;
        known.credits = {{QStringLiteral("Mixing"), {QStringLiteral("Cy")}}};
        store().remember(QStringLiteral("b"), known);
        QVERIFY(m_scene->ready());
    }

    void cleanupTestCase()
    {
        m_scene.reset();
    }

    void waitsThenSaysWhenNothingIsFound()
    {
        // Checked before load() is called, while the store has no answer for song a.
        QVERIFY(!SceneQuery::textsHolding(m_scene->window->contentItem(), QStringLiteral("Looking up song details…")).isEmpty());
        store().load(QVariantMap{{QStringLiteral("id"), QStringLiteral("a")}});
        // The expression is evaluated again on each try, so a message that is not visible must
        // read as empty text.
        QTRY_COMPARE(shown("songInfoMessage") ? shown("songInfoMessage")->property("text").toString() : QString(),
                     QStringLiteral("No details found for this song."));
    }

    void aNewSongWhileOpenShowsItsOwnDetails()
    {
        m_scene->window->setProperty("track", QVariantMap{{QStringLiteral("id"), QStringLiteral("b")},
                                                          {QStringLiteral("title"), QStringLiteral("Tide")},
                                                          {QStringLiteral("artist"), QStringLiteral("Mira")}});
        const auto values = [this] {
            return SceneQuery::texts(SceneQuery::visibleNamed(m_scene->window->contentItem(), QStringLiteral("songInfoValue")));
        };
        // Compares the whole list in order: album, track 3 of 12, then the credited name. The
        // extra parentheses keep the macro from splitting the list at its commas.
        QTRY_COMPARE(values(), (QStringList{QStringLiteral("Night Ferries"), QStringLiteral("3 of 12"), QStringLiteral("Cy")}));
        QVERIFY(shown("songInfoCredits"));
        QVERIFY(!shown("songInfoMessage"));
        QCOMPARE(shown("songInfoTitle")->property("text").toString(), QStringLiteral("Tide"));
    }

    void onlyTheDimmedAreaCloses()
    {
        QQuickItem *card = shown("songInfoCard");
        // The card must have come to rest, or the point worked out from its position would miss
        // it.
        QVERIFY(card && SceneQuery::settled(card));
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, card->mapToScene({20, card->height() - 10}).toPoint());
        QCOMPARE(closed(), 0);
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(closed(), 1);
        // The panel is still there after the click outside the card, as the scene only counts, so
        // the count goes on from 1 to 2.
        QQuickItem *close = shown("songInfoClose");
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, SceneQuery::centreOf(close));
        QCOMPARE(closed(), 2);
    }
};

ORVO_TEST_MAIN(SongInfoPanelSceneTest)

#include "tst_songinfopanel_scene.moc"
