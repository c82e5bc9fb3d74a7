/*
 * Plays two generated songs through the system's MusicPlayer and operates it from the context menu
 * of Music's Dock icon. The test starts playback directly on the player, then picks menu rows with
 * real clicks and reads the outcome back from the player. The running dot is checked before and
 * after the first song starts.
 */
#include "App/SystemServices.h"
#include "Model/Music/Player/MusicPlayer.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QQuickItem>
#include <QTemporaryDir>

namespace {

// The Dock at the bottom of a 1280 x 800 screen with the system's menus; Music's icon is centred
// at 634.5, 758.
const char *kScene = R"(
import QtQuick
import OrvoOS

Window {
    width: 1280
    height: 800
    visible: true

    Item {
        id: back
        anchors.fill: parent
    }
    DockView {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DesktopSpace.dockBottomMargin
        backdrop: back
    }
    RightClickRouter { anchors.fill: parent; z: 29; system: SystemState }
    ContextMenuOverlay { anchors.fill: parent; z: 30 }
    Component.onCompleted: SystemState.windows.desktopSizeChanged(Qt.size(width, height - DesktopSpace.menuBarHeight))
}
)";

const QPoint kMusicIcon(634, 758);

} // namespace

// Music's Dock icon drives the system's player: its menu pauses, plays and skips, and its dot shows
// once something played, with no Music window open.
class DockMusicSceneTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives null while no visible row has that title, so choose also uses it to tell whether the
    // menu is open or closed.
    static QQuickItem *row(QQuickWindow *window, const QString &title)
    {
        return SceneQuery::visibleNamedText(window->contentItem(), "rowTitle", title);
    }

    // Returns once the row has gone, so the next call starts with the menu closed. A wait that
    // fails in here returns from this helper, not from the test that called it.
    static void choose(QQuickWindow *window, const QString &title)
    {
        QTest::mouseClick(window, Qt::RightButton, {}, kMusicIcon);
        QTRY_VERIFY(row(window, title));
        QQuickItem *item = row(window, title);
        // The row's position is read only after it has come to rest; a click aimed at a moving row
        // could miss it.
        QTRY_VERIFY(SceneQuery::settled(item));
        QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
        QTRY_VERIFY(!row(window, title));
    }

    Track song(const QString &id)
    {
        const QString path = m_dir.filePath(id + QStringLiteral(".wav"));
        // 48000 x 2 x 5 = 480000 samples, which is five seconds of two-channel sound at 48000
        // frames a second.
        writeWav(path, 48000, 2, std::vector<float>(48000 * 2 * 5, 0.1f));
        Track track;
        track.id = id;
        track.title = id;
        track.path = path;
        return track;
    }

private Q_SLOTS:
    void theMenuPausesPlaysAndSkips()
    {
        QmlScene scene(kScene);
        QVERIFY(scene.ready());
        QQuickWindow *window = scene.window.get();
        MusicPlayer &player = scene.services().music().player();
        QQuickItem *dot = nullptr;
        // Several dots can share this name, so the app property of the parent tells which one is
        // Music's.
        for (QQuickItem *found : SceneQuery::named(window->contentItem(), "runningDot")) {
            if (found->parentItem()->property("app").toString() == QStringLiteral("music"))
                dot = found;
        }
        QVERIFY(dot);
        QCOMPARE(dot->opacity(), 0.0);

        const Track a = song(QStringLiteral("a"));
        const Track b = song(QStringLiteral("b"));
        // The second argument is the list that Next moves through; without b in it there would be
        // nothing to skip to.
        player.play(a, QList<Track>{a, b});
        QTRY_VERIFY(player.isPlaying());
        QTRY_COMPARE(dot->opacity(), 1.0);

        choose(window, QStringLiteral("Pause"));
        QVERIFY(!player.isPlaying());
        choose(window, QStringLiteral("Play"));
        QVERIFY(player.isPlaying());
        choose(window, QStringLiteral("Next"));
        QCOMPARE(player.currentTrackId(), QStringLiteral("b"));
        QTRY_VERIFY(player.isPlaying());
    }
};

ORVO_TEST_MAIN(DockMusicSceneTest)

#include "tst_dockmusic_scene.moc"
