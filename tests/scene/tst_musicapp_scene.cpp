#include "App/SystemServices.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"

#include "MusicLibraryFixture.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "SteppedAnimationTime.h"
#include "TestMain.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const char *const kMusicAppScene = R"(
import QtQuick
import OrvoOS

Window {
    width: 900; height: 600; visible: true
    MusicApp { anchors.fill: parent }
}
)";

} // namespace

// Music's window with real mouse clicks: the empty library, adding a folder through the file
// panel, the featured song's buttons, the sidebar's pages and the card that slides Now Playing in
// and out.
class MusicAppSceneTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_songs;
    std::unique_ptr<QmlScene> m_scene;

    QQuickItem *shown(const char *name) const
    {
        return SceneQuery::visibleNamed(m_scene->window->contentItem(), QString::fromLatin1(name)).value(0);
    }
    QString textOf(const char *name) const
    {
        QQuickItem *item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    QString buttonTitle(const char *name) const
    {
        QQuickItem *item = shown(name);
        return item ? item->property("title").toString() : QString();
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(SceneQuery::settled(item));
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, SceneQuery::centreOf(item));
    }
    // A pill button's hover look swaps its layer while the pointer moves over it, which the scene's
    // hover delivery does not survive under Qt 6.4: its action is triggered directly.
    static void trigger(QQuickItem *button)
    {
        QVERIFY(button);
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
    }
    QQuickItem *sidebarRow(const QString &title) const
    {
        for (QQuickItem *row : SceneQuery::visibleNamed(m_scene->window->contentItem(), QStringLiteral("sidebarRow"))) {
            if (!SceneQuery::textsHolding(row, title).isEmpty())
                return row;
        }
        return nullptr;
    }
    PageRequests &pages() const { return m_scene->services().system().pages(); }
    MusicPlayer &player() const { return m_scene->services().music().player(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Stepped animation time needs the basic render loop, chosen when the first window shows.
        qputenv("QSG_RENDER_LOOP", "basic");
        QVERIFY(MusicLibraryFixture::write(m_songs.path()));
        m_scene = std::make_unique<QmlScene>(kMusicAppScene);
        QVERIFY(m_scene->ready());
    }

    void cleanupTestCase()
    {
        m_scene.reset();
    }

    // The sidebar card says nothing plays, offers no controls, and still opens Now Playing.
    void anEmptyLibraryOffersToAddMusic()
    {
        QTRY_VERIFY(shown("emptyLibrary"));
        QVERIFY(!shown("featuredSong"));
        QCOMPARE(textOf("emptyLibraryTitle"), QStringLiteral("Your library is empty"));
        QVERIFY(shown("musicSidebarCard"));
        QCOMPARE(textOf("sidebarCardTitle"), QStringLiteral("Not Playing"));
        QCOMPARE(textOf("sidebarCardSubtitle"), QStringLiteral("Add music to start"));
        QVERIFY(!shown("sidebarCardScrubber") && !shown("sidebarCardTransport"));

        click(shown("sidebarCardHeader"));
        QTRY_COMPARE(pages().musicPage(), MusicPage::nowPlaying);
        QTRY_VERIFY(shown("nowPlaying"));
        pages().setMusicPage(pages().musicReturnPage());
        QTRY_VERIFY(shown("emptyLibrary"));
        QTRY_VERIFY(SceneQuery::named(m_scene->window->contentItem(), QStringLiteral("nowPlaying")).isEmpty());
    }

    void addingAFolderFeaturesItsFirstSong()
    {
        FolderPickerCenter &picker = m_scene->services().folderPicker();
        trigger(shown("addMusicButton"));
        QTRY_VERIFY(picker.request().has_value());
        QCOMPARE(picker.request()->title, QStringLiteral("Choose songs or the folders your music is in"));
        QVERIFY(picker.request()->foldersToo);
        // The Music folder of the host's home: the private disk's own is in the library already.
        QCOMPARE(picker.request()->start, QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/Music")));
        QCOMPARE(picker.request()->fallback, picker.request()->start);

        picker.finish(QList<QUrl>{QUrl::fromLocalFile(m_songs.path())});
        QTRY_VERIFY(shown("featuredSong"));
        QVERIFY(!shown("emptyLibrary"));
        QCOMPARE(textOf("featuredKicker"), QStringLiteral("FEATURED"));
        QCOMPARE(textOf("featuredTitle"), player().library().constFirst().title);
        QVERIFY(!shown("featuredProgress") && !shown("featuredBars"));
        QCOMPARE(buttonTitle("featuredPlay"), QStringLiteral("Play"));
        QTRY_VERIFY(shown("musicSidebarCard"));
        QCOMPARE(textOf("sidebarCardTitle"), player().library().constFirst().title);
    }

    // A window opened with a song to feature, made at no size and then laid out as a window's
    // content is, shows Home without making Now Playing behind it, so it loads no lyrics.
    void aNewWindowLeavesNowPlayingUnmade()
    {
        QVERIFY(shown("featuredSong"));
        QSignalSpy activity(&m_scene->services().music().nowPlaying(), &NowPlayingModel::activeChanged);
        QQmlComponent component(&m_scene->engine);
        component.setData("import OrvoOS\nMusicApp {}", QUrl());
        std::unique_ptr<QQuickItem> app(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(app, qPrintable(component.errorString()));
        app->setParentItem(m_scene->window->contentItem());
        app->setSize(m_scene->window->size());
        app->setZ(1);

        QTRY_VERIFY(SceneQuery::visibleNamed(app.get(), QStringLiteral("featuredSong")).value(0));
        QVERIFY(SceneQuery::named(app.get(), QStringLiteral("nowPlaying")).isEmpty());
        QCOMPARE(activity.count(), 0);
    }

    void playAndPauseTheFeaturedSong()
    {
        trigger(shown("featuredPlay"));
        QTRY_VERIFY(player().isPlaying());
        QTRY_COMPARE(textOf("featuredKicker"), QStringLiteral("Now Playing"));
        QTRY_COMPARE(buttonTitle("featuredPlay"), QStringLiteral("Pause"));
        QVERIFY(shown("featuredBars"));
        const QString playing = player().currentTrackId();

        trigger(shown("featuredPlay"));
        QVERIFY(!player().isPlaying());
        QCOMPARE(player().currentTrackId(), playing);
        QTRY_COMPARE(buttonTitle("featuredPlay"), QStringLiteral("Play"));
        QVERIFY(!shown("featuredBars"));
        QCOMPARE(textOf("featuredKicker"), QStringLiteral("Now Playing"));
    }

    void theSidebarSwitchesPagesAtOnce()
    {
        click(sidebarRow(QStringLiteral("Library")));
        QCOMPARE(pages().musicPage(), MusicPage::library);
        QCOMPARE(pages().musicSlide(), MotionKit::Slide::none);
        QVERIFY(!shown("musicHome"));
        click(sidebarRow(QStringLiteral("Home")));
        QCOMPARE(pages().musicPage(), MusicPage::home);
        QVERIFY(shown("musicHome"));
    }

    void theCardSlidesNowPlayingInAndOut()
    {
        QQuickItem *frame = shown("musicFrame");
        QQuickItem *full = SceneQuery::named(m_scene->window->contentItem(), QStringLiteral("musicFullPage")).value(0);
        QVERIFY(frame && full && !full->isVisible());
        const qreal width = m_scene->window->width();
        // Stepped time, so that the slides are seen under way however slow the machine.
        SteppedAnimationTime time;
        time.install();

        click(shown("sidebarCardHeader"));
        QTRY_COMPARE(pages().musicPage(), MusicPage::nowPlaying);
        QCOMPARE(pages().musicSlide(), MotionKit::Slide::forward);
        QCOMPARE(pages().musicReturnPage(), MusicPage::home);
        // Under way the page comes in from the trailing edge while the frame leaves with Home, the
        // page Now Playing goes back to; no Library page is made behind it.
        QVERIFY(time.stepUntil([&] { return full->x() > 0 && full->x() < width; }));
        QVERIFY(frame->x() < 0 && frame->x() > -width);
        QVERIFY(shown("musicHome"));
        // The moving background is made once the page is in: under way the cover shows still.
        QVERIFY(shown("backgroundStill") && !shown("backgroundMeshes"));
        QVERIFY(time.stepUntil([&] { return full->x() == 0 && !frame->isVisible(); }));
        // The meshes' passes are drawn for the first time over a few frames, however long those
        // take; then the cover fades.
        QTRY_VERIFY(shown("nowPlayingBackground")->property("drawn").toBool());
        QVERIFY(time.stepUntil([&] { return shown("backgroundMeshes") && !shown("backgroundStill"); }));
        QVERIFY(SceneQuery::named(m_scene->window->contentItem(), QStringLiteral("musicLibrary")).isEmpty());
        QVERIFY(shown("nowPlaying"));
        QCOMPARE(textOf("nowPlayingTitle"), player().current()->title);

        pages().setMusicPage(pages().musicReturnPage());
        QTRY_COMPARE(pages().musicPage(), MusicPage::home);
        QCOMPARE(pages().musicSlide(), MotionKit::Slide::back);
        QVERIFY(time.stepUntil([&] { return frame->x() < 0 && frame->x() > -width; }));
        QVERIFY(time.stepUntil([&] { return frame->x() == 0 && !full->isVisible(); }));
        time.uninstall();
        QVERIFY(shown("musicHome"));
        QVERIFY2(SceneQuery::named(m_scene->window->contentItem(), QStringLiteral("nowPlaying")).isEmpty(),
                 "a closed Now Playing costs nothing");
    }
};

ORVO_TEST_MAIN(MusicAppSceneTest)

#include "tst_musicapp_scene.moc"
