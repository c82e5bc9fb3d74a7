/*
 * Runs the playlist store against a real JSON file and real defaults in a temporary directory.
 * Each test begins with no playlists file and a library of three songs. A test imitates a new run
 * of the program by leaving a file behind and calling make(), which builds the store from whatever
 * that file holds. Writes may still be pending when a call returns, so tests look at the file's
 * bytes through written(), which waits first. Favourites are kept under a defaults key, apart from
 * the playlists that all() lists.
 */
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

Track song(const QString &id)
{
    Track track;
    track.id = id;
    track.title = id;
    return track;
}

} // namespace

class PlaylistsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ManualClock m_clock;
    std::unique_ptr<UserDefaults> m_defaults;
    QList<Track> m_library;
    std::unique_ptr<Playlists> m_playlists;

    QString file() const { return m_dir.filePath("Playlists.json"); }

    void make()
    {
        // Without this the old store would live until the assignment below, after the file was
        // read, and two stores would share one file for a while.
        m_playlists.reset();
        // The lambda hands out m_library by reference, so a test can change the library and the
        // store sees it on its next call. The return type is spelled out because a deduced one
        // would copy the list.
        m_playlists = std::make_unique<Playlists>(file(), Playlists::readFile(file()), *m_defaults,
                                                  [this]() -> const QList<Track> & { return m_library; });
    }

    // Gives the file's content once pending writes are done; an empty result also stands for a
    // file that does not exist.
    QByteArray written()
    {
        m_playlists->waitForWrites();
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        // The directory is shared by all tests of the class, so the playlists of the previous test
        // have to go.
        QFile::remove(file());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath("defaults.json"), m_clock);
        m_library = {song("file-a"), song("file-b"), song("file-c")};
        make();
    }

    void cleanup()
    {
        // The store was built over *m_defaults, so it goes before them.
        m_playlists.reset();
        m_defaults.reset();
    }

    void newNamesTakeTheFirstFreeNumber_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("created");
        QTest::newRow("none") << QStringList{} << "Untitled Playlist";
        // The bare name counts as number one. With one and three taken, the new playlist fills the
        // hole at 2 instead of continuing at 4.
        QTest::newRow("gap at 2") << QStringList{"Untitled Playlist", "Untitled Playlist 3"} << "Untitled Playlist 2";
        QTest::newRow("next after 2") << QStringList{"Untitled Playlist", "Untitled Playlist 2"} << "Untitled Playlist 3";
        // Names are compared case-sensitively, so the lower-case one does not occupy the bare
        // name.
        QTest::newRow("case counts") << QStringList{"untitled playlist"} << "Untitled Playlist";
    }

    void newNamesTakeTheFirstFreeNumber()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, created);
        for (const QString &name : existing)
            m_playlists->rename(m_playlists->create({}).id, name);
        QCOMPARE(m_playlists->create({}).name, created);
    }

    void favouritesAreAPlaylistOfTheLibrary()
    {
        m_playlists->setFavourite(true, {song("file-c"), song("file-a"), song("file-gone")});
        // The ids went in as c, a, gone and are stored sorted, including the one the library
        // lacks.
        QCOMPARE(m_defaults->stringArrayValue(Playlists::kFavouritesKey),
                 (QStringList{"file-a", "file-c", "file-gone"}));
        const std::optional<Playlist> favourites = (*m_playlists)[Playlists::favouriteSongsID];
        QVERIFY(favourites);
        QCOMPARE(favourites->name, QString("Favorite Songs"));
        // Library order; a favourite that is not in the library stays one, unseen.
        QCOMPARE(favourites->songs, (QStringList{"file-a", "file-c"}));
        // Adding the song to the library is enough to make the favourite visible; the store is not
        // told.
        m_library.append(song("file-gone"));
        QCOMPARE(m_playlists->tracks(Playlists::favouriteSongsID).size(), 3);

        // None of the playlist operations reach it.
        m_playlists->add({song("file-b")}, Playlists::favouriteSongsID);
        m_playlists->rename(Playlists::favouriteSongsID, "Mine");
        m_playlists->remove({0}, Playlists::favouriteSongsID);
        m_playlists->deletePlaylist(Playlists::favouriteSongsID);
        QCOMPARE((*m_playlists)[Playlists::favouriteSongsID]->songs.size(), 3);
        QCOMPARE((*m_playlists)[Playlists::favouriteSongsID]->name, QString("Favorite Songs"));
        // The favourites answer to their fixed id but are not listed among the user's playlists.
        QVERIFY(m_playlists->all().isEmpty());

        // Forgetting drops a favourite even though its song is still in the library.
        m_playlists->forget({"file-a"});
        QCOMPARE(m_playlists->favouriteIDs(), (QSet<QString>{"file-c", "file-gone"}));
    }

    void songsRepeatAndRemoveByPosition()
    {
        const QUuid id = m_playlists->create({song("file-b")}).id;
        m_playlists->add({song("file-a"), song("file-b")}, id);
        QCOMPARE((*m_playlists)[id]->songs, (QStringList{"file-b", "file-a", "file-b"}));
        // Removal goes by position, so 0 takes only the first of the two file-b entries. Position
        // 7 is past the end and is ignored.
        m_playlists->remove({0, 7}, id);
        QCOMPARE((*m_playlists)[id]->songs, (QStringList{"file-a", "file-b"}));
        // Listed in playlist order, songs missing from the library left out.
        m_playlists->add({song("file-missing"), song("file-a")}, id);
        // The playlist now holds a, b, missing, a; leaving out the missing one gives three tracks,
        // with the repeated file-a last at index 2.
        const QList<Track> tracks = m_playlists->tracks(id);
        QCOMPARE(tracks.size(), 3);
        QCOMPARE(tracks.at(2).id, QString("file-a"));
        QVERIFY(m_playlists->tracks(QUuid::createUuid()).isEmpty());
    }

    void renameTrimsAndRefusesBlank_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        // Nothing is left after trimming, so the rename is refused and the name from create()
        // stays.
        QTest::newRow("spaces only") << "   " << "Untitled Playlist";
        QTest::newRow("padded") << "  Road Trip \n" << "Road Trip";
    }

    void renameTrimsAndRefusesBlank()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        const QUuid id = m_playlists->create({}).id;
        m_playlists->rename(id, name);
        QCOMPARE((*m_playlists)[id]->name, stored);
    }

    void fileKeepsPlaylistsAcrossRuns()
    {
        QSignalSpy changes(m_playlists.get(), &Playlists::allChanged);
        const Playlist made = m_playlists->create({song("file-a"), song("file-c")});
        // Renaming to the name it already has is no change, so the single signal counted below
        // comes from create().
        m_playlists->rename(made.id, made.name);
        QCOMPARE(changes.count(), 1);
        const QByteArray bytes = written();
        // Ids are written in upper case without braces, while QUuid::toString gives lower case,
        // hence the conversion.
        QVERIFY(bytes.contains(made.id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
        make();
        QCOMPARE(m_playlists->all(), QList<Playlist>{made});
    }

    void forgettingUnknownSongsWritesNothing()
    {
        m_playlists->create({song("file-a")});
        // The write from create() must land before the file is removed, or it could bring the file
        // back and look like a write made by forget().
        written();
        QVERIFY(QFile::remove(file()));
        m_playlists->forget({"file-z"});
        QCOMPARE(written(), QByteArray());
        m_playlists->forget({"file-a"});
        // The playlist itself survives losing its last song.
        QVERIFY(written().contains(R"("songs":[])"));
    }

    void damagedFileMeansNoPlaylists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("[{");
        QTest::newRow("an object") << QByteArray("{}");
        QTest::newRow("missing songs") << QByteArray(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"x"}])");
        QTest::newRow("id not a uuid") << QByteArray(R"([{"id":"nope","name":"x","songs":[]}])");
        // QUuid::fromString accepts braces, so this row needs a stricter check on the text than
        // parsing alone.
        QTest::newRow("id with braces") << QByteArray(R"([{"id":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}","name":"x","songs":[]}])");
        QTest::newRow("a song not a text") << QByteArray(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"x","songs":[1]}])");
    }

    void damagedFileMeansNoPlaylists()
    {
        QFETCH(QByteArray, bytes);
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        make();
        QVERIFY(m_playlists->all().isEmpty());
        // A damaged file does not block the store: the next change replaces it with a proper
        // array.
        m_playlists->create({});
        QVERIFY(written().startsWith("[{\"id\":\""));
    }

    void idsReadInEitherCase()
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"([{"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","name":"x","songs":["file-a"]}])");
        f.close();
        make();
        QCOMPARE(m_playlists->all().size(), 1);
        // QUuid compares by value, so the lower-case text in the file equals this upper-case
        // literal.
        QCOMPARE(m_playlists->all().first().id, QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    }
};

ORVO_TEST_MAIN(PlaylistsTest)
#include "tst_playlists.moc"
