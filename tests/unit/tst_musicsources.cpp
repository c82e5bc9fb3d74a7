#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Sources/MusicLibraryFile.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Platform/HostFs.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

class MusicSourcesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString at(const QString &relative) const { return m_dir.filePath(relative); }

    // An empty file, with the folders above it.
    void file(const QString &relative)
    {
        QDir().mkpath(QFileInfo(at(relative)).path());
        QFile f(at(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    MusicSources sources() const { return MusicSources(at("MusicLibrary.json"), at("own")); }

    MusicLibraryFile::Stored stored() const
    {
        QFile f(at("MusicLibrary.json"));
        return f.open(QIODevice::ReadOnly) ? MusicLibraryFile::decode(f.readAll()).value_or(MusicLibraryFile::Stored{})
                                           : MusicLibraryFile::Stored{};
    }

    QStringList songs() const
    {
        QStringList relative;
        const QString base = m_dir.path() + '/';
        for (const QString &path : sources().songFiles(MusicFiles::extensions()))
            relative.append(path.startsWith(base) ? path.mid(base.size()) : path);
        return relative;
    }

private Q_SLOTS:
    void init()
    {
        // Qt's file classes can't name every file these tests make; the host's calls can.
        HostFs::remove(m_dir.path());
        QDir().mkpath(m_dir.path());
    }

    void damagedFileMeansNoSources_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("{{{");
        QTest::newRow("no exclusions") << QByteArray(R"({"sources":[]})");
        QTest::newRow("path not a text") << QByteArray(R"({"sources":[{"path":1}],"excluded":[]})");
        QTest::newRow("bookmark not base64") << QByteArray(R"({"sources":[{"path":"/x","bookmark":"!!"}],"excluded":[]})");
        QTest::newRow("an exclusion not a text") << QByteArray(R"({"sources":[],"excluded":[null]})");
    }

    void damagedFileMeansNoSources()
    {
        QFETCH(QByteArray, bytes);
        file("own/a.mp3");
        file("added/b.mp3");
        QFile f(at("MusicLibrary.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QVERIFY(sources().roots().isEmpty());
        QCOMPARE(songs(), QStringList{"own/a.mp3"});
    }

    void walkTakesSongsByExtension()
    {
        file("own/Loud.MP3");
        file("own/partial.mp3.part");
        file("own/notes.txt");
        file("own/.hidden.mp3");
        file("own/.folder/in-hidden.flac");
        file("own/deep/er/song.m4b");
        QVERIFY(QFile::link(at("own"), at("own/deep/loop")));
        QVERIFY(QFile::link(at("own/Loud.MP3"), at("own/link.mp3")));
        QStringList found = songs();
        found.sort();
        // A link to a song counts; a link to a folder is never entered, so a loop ends.
        QCOMPARE(found, (QStringList{"own/Loud.MP3", "own/deep/er/song.m4b", "own/link.mp3"}));
    }

    // Names that are not UTF-8 are walked as the host's bytes: each such file is found under
    // a path that opens it, and two that differ in a stray byte stay two.
    void namesThatAreNotUtf8()
    {
        QDir().mkpath(at("own"));
        const QByteArray folder = HostFs::encodePath(at("own"));
        for (const char *name : {"/song\x80.mp3", "/song\x81.mp3"}) {
            const int fd = ::open((folder + name).constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        const QStringList found = sources().songFiles(MusicFiles::extensions());
        QCOMPARE(found.size(), 2);
        QVERIFY(found.at(0) != found.at(1));
        for (const QString &path : found)
            QVERIFY(::access(HostFs::encodePath(path).constData(), F_OK) == 0);
    }

    void sourcesAndExclusions()
    {
        file("own/own.mp3");
        file("added/one.mp3");
        file("added/two.flac");
        file("added/inner/three.wav");
        file("added/other/four.mp3");
        file("single/solo.mp3");
        MusicSources s = sources();
        s.add({at("added"), at("single/solo.mp3"), at("added/inner")});
        QCOMPARE(s.roots(), (QStringList{at("added"), at("single/solo.mp3"), at("added/inner")}));
        // Own music first, then each source's files; a file reached twice is listed once.
        QStringList found = songs();
        QCOMPARE(found.first(), QString("own/own.mp3"));
        QCOMPARE(found.size(), 6);
        QCOMPARE(found.count("added/inner/three.wav"), 1);

        // Removing a song inside a folder twice excludes it once.
        s.remove({at("added/one.mp3")});
        s.remove({at("added/one.mp3")});
        QCOMPARE(stored().excluded, QStringList{at("added/one.mp3")});
        QVERIFY(!songs().contains("added/one.mp3"));
        // A folder path among the exclusions hides nothing below it.
        s.remove({at("added/other/")});
        QCOMPARE(stored().excluded, (QStringList{at("added/one.mp3"), at("added/other")}));
        QVERIFY(songs().contains("added/other/four.mp3"));

        // Removing a song that is a source of its own drops the source.
        s.remove({at("single/solo.mp3")});
        QCOMPARE(s.roots(), (QStringList{at("added"), at("added/inner")}));
        QVERIFY(!stored().excluded.contains(at("single/solo.mp3")));
    }

    void addingLiftsExclusions()
    {
        file("added/one.mp3");
        file("added/sub/two.mp3");
        file("other/three.mp3");
        MusicSources s = sources();
        s.add({at("added")});
        s.remove({at("added/one.mp3"), at("added/sub/two.mp3"), at("other/three.mp3")});
        // Removing the folder keeps the exclusions under it.
        s.remove({at("added")});
        QCOMPARE(stored().excluded.size(), 3);
        // Adding it again, twice, makes one source and lifts what lies inside it only.
        s.add({at("added"), at("added/")});
        QCOMPARE(stored().sources.size(), 1);
        QCOMPARE(stored().excluded, QStringList{at("other/three.mp3")});
    }

    // A source renamed on disk is followed by its bookmark: the file gets the new path and a
    // fresh bookmark, and the songs removed under the old path stay removed under the new one.
    void renamedSourceIsFollowedWithItsExclusions()
    {
        file("Added/one.mp3");
        file("Added/two.mp3");
        MusicSources s = sources();
        s.add({at("Added")});
        s.remove({at("Added/one.mp3")});
        const std::optional<QByteArray> before = stored().sources.first().bookmark;
        QVERIFY(before);
        QVERIFY(QDir().rename(at("Added"), at("Renamed")));

        QCOMPARE(s.roots(), QStringList{at("Renamed")});
        const MusicLibraryFile::Stored after = stored();
        QCOMPARE(after.sources.first().path, at("Renamed"));
        QVERIFY(after.sources.first().bookmark != before);
        QCOMPARE(after.excluded, QStringList{at("Renamed/one.mp3")});
        QCOMPARE(songs(), QStringList{"Renamed/two.mp3"});
    }

    void unresolvableSourceKeepsItsPath()
    {
        file("gone/one.mp3");
        MusicSources s = sources();
        s.add({at("gone")});
        const QByteArray bytes = [&] {
            QFile f(at("MusicLibrary.json"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QVERIFY(QDir(at("gone")).removeRecursively());
        QCOMPARE(s.roots(), QStringList{at("gone")});
        QVERIFY(songs().isEmpty());
        QFile f(at("MusicLibrary.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    // A change that can't be written is told, once for a run of failures: the user hears that the
    // folder they added is not kept. A write that goes through ends the run.
    void aFailedWriteIsTold()
    {
        file("blocked");
        file("songs/one.mp3");
        FailureNotice notice;
        QSignalSpy told(&notice, &FailureNotice::told);
        MusicSources s(at("blocked/MusicLibrary.json"), at("own"), notice.reporter());
        s.add({at("songs")});
        s.remove({at("songs/one.mp3")});
        QCoreApplication::sendPostedEvents(&notice);
        QCOMPARE(told.size(), 1);
        QVERIFY(!told.first().first().toString().isEmpty());
        QVERIFY(s.roots().isEmpty());

        QVERIFY(QFile::remove(at("blocked")));
        QVERIFY(QDir().mkpath(at("blocked")));
        s.add({at("songs")});
        QCOMPARE(s.roots(), QStringList{at("songs")});
        QVERIFY(QDir(at("blocked")).removeRecursively());
        file("blocked");
        s.add({at("more")});
        QCoreApplication::sendPostedEvents(&notice);
        QCOMPARE(told.size(), 2);
    }
};

ORVO_TEST_MAIN(MusicSourcesTest)
#include "tst_musicsources.moc"
