/*
 * Sets up the music services on a manual clock with a null audio output, lets the library take in
 * one song from each of two folders, then follows a removal plan from its making to its effects on
 * disk. The plan sorts the songs into two lists by folder; LibrarySongActions carries it out with
 * the help of FileOperations and reports the end by signal. Results arrive later than the calls
 * that cause them, so the steps wait for each state before the next one builds on it.
 */
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Browse/LibrarySongActions.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Platform/AppPaths.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"

#include "FilesModelServices.h"
#include "ManualClock.h"
#include "OutputRateDeviceFake.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

// Removing songs on a temporary private disk: a song of the private Music folder goes to that
// disk's Trash and Put Back brings it back; a song of an added folder stays on disk and leaves
// the library.
class LibraryRemovalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void musicFolderSongsGoToTheTrashOthersAreExcluded()
    {
        QTemporaryDir dir;
        // This folder comes from AppPaths, not from dir, and the same path goes into both the
        // library paths and the plan, so that both draw the line between own and added songs at
        // the same place.
        const QString ownMusic = AppPaths::music().toLocalFile();
        QVERIFY(QDir().mkpath(ownMusic));
        QVERIFY(QDir().mkpath(dir.filePath("added")));
        QVERIFY(QDir().mkpath(dir.filePath("support")));
        const QString inside = ownMusic + "/Inside.wav";
        const QString outside = dir.filePath("added/Outside.wav");
        for (const QString &file : {inside, outside})
            writeWav(file, 44100, 2, std::vector<float>(44100 * 2, 0.1f));

        ManualClock clock;
        UserDefaults defaults(dir.filePath("defaults.json"), clock);
        OutputRateDeviceFake device(clock);
        const MusicLibraryPaths paths{dir.filePath("support/MusicLibrary.json"), ownMusic, dir.filePath("cache"),
                                      dir.filePath("support"), dir.filePath("support/Playlists.json")};
        MusicServices music(MusicServices::Setup{
            clock, defaults, [&clock] { return std::make_unique<NullAudioOutput>(clock); }, paths, &device, nullptr});
        music.disk().sources().add({dir.filePath("added")});
        music.session().appShown();
        // Both songs must be in the player's library before the plan is made from it, or one of
        // its two lists would come out empty.
        QTRY_COMPARE(music.player().library().size(), 2);
        QTRY_VERIFY(music.playlists());

        FilesModelServices files(&clock);
        FileOperations operations(files);
        LibrarySongActions actions({music.player(), music.library(), *music.playlists(), music.disk(), operations});
        QSignalSpy removed(&actions, &LibrarySongActions::removed);
        const SongRemovalPlan plan = SongRemovalPlan::make(music.player().library(), ownMusic);
        QCOMPARE(plan.trashed, QStringList{inside});
        QCOMPARE(plan.excluded, QStringList{outside});
        // Read before the removal, as the later check only compares against this number.
        const int revision = music.library().libraryRevision();
        actions.remove(plan);
        QTRY_COMPARE(removed.count(), 1);
        // The macro evaluates its expression again on each try, so every try first moves the
        // manual clock by 100 ms and then compares. The inner parentheses keep the comma from
        // splitting the macro's arguments.
        QTRY_VERIFY((clock.advance(100), music.library().libraryRevision() > revision));

        QVERIFY(!QFileInfo::exists(inside));
        const QString trashed = AppPaths::trashFolder().toLocalFile() + "/Inside.wav";
        QVERIFY(QFileInfo::exists(trashed));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(music.player().library().isEmpty());

        // Put Back is given the place in the Trash, not the old path; where the song belongs has
        // to come from what was kept when it was trashed.
        operations.putBack({QUrl::fromLocalFile(trashed)});
        QTRY_VERIFY(QFileInfo::exists(inside));
        music.player().quit();
    }
};

ORVO_TEST_MAIN(LibraryRemovalTest)
#include "tst_libraryremoval.moc"
