/*
 * Exercises the file that holds the session token, first through FileSessionStore's static calls
 * and then through HostSessionStore, which falls back to that file. Each test works in its own
 * temporary directory, so none depends on what another left. The checks look at the disk as well
 * as at the returned token: modes, leftover files and the target of a link.
 */
#include "Platform/Secrets/FileSessionStore.h"
#include "Platform/Secrets/HostSessionStore.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

mode_t sessionFileMode(const QString &path)
{
    // lstat describes a link itself and not its target. The mask drops the file type bits and
    // keeps the permission bits with setuid, setgid and sticky. A path that cannot be examined
    // gives 0, which matches none of the modes expected below.
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A failing QVERIFY in here returns from this helper only, so the calling test is marked failed
// but still runs on.
void putSessionFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Set explicitly because the mode a new file gets depends on the umask of whoever runs the
    // tests.
    QVERIFY(file.setPermissions(permissions));
}

} // namespace

class SessionFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aWrittenTokenIsPrivateFromTheStart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("support/OrvoOS/.calderwick-session");
        QVERIFY(FileSessionStore::write(path, QStringLiteral("tok-1")));
        // Neither support nor OrvoOS exists in the fresh directory, so the write has to make both;
        // the innermost one must be closed to everyone but the owner.
        QCOMPARE(sessionFileMode(dir.filePath("support/OrvoOS")), mode_t(0700));
        QCOMPARE(sessionFileMode(path), mode_t(0600));
        QCOMPARE(FileSessionStore::read(path), std::optional<QString>(QStringLiteral("tok-1")));
        // Replaced whole, never through a wider file, and nothing left beside it.
        QVERIFY(FileSessionStore::write(path, QStringLiteral("tok-2")));
        QCOMPARE(FileSessionStore::read(path), std::optional<QString>(QStringLiteral("tok-2")));
        // Without QDir::Hidden the listing would leave out the token file, whose name starts with
        // a dot, and any hidden leftover too.
        QCOMPARE(QDir(dir.filePath("support/OrvoOS")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{".calderwick-session"});
        QVERIFY(FileSessionStore::remove(path));
        QCOMPARE(FileSessionStore::read(path), std::nullopt);
        // Removing a file that is already gone counts as success.
        QVERIFY(FileSessionStore::remove(path));
    }

    void readingTrimsAndRefusesWhatIsNoToken_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("token");
        QTest::newRow("token and line break") << QByteArray("tok\n") << QStringLiteral("tok");
        // A null token in this table means that read must return nullopt.
        QTest::newRow("white space only") << QByteArray(" \n\t\r\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        // One byte over the limit is refused whole, not cut down to the limit.
        QTest::newRow("larger than a token") << QByteArray(FileSessionStore::kMaxBytes + 1, 'x') << QString();
    }

    void readingTrimsAndRefusesWhatIsNoToken()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, token);
        QTemporaryDir dir;
        const QString path = dir.filePath(".calderwick-session");
        putSessionFile(path, bytes, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(FileSessionStore::read(path), token.isEmpty() ? std::nullopt : std::optional<QString>(token));
    }

    // A link at the file's place is neither read through nor written through.
    void aLinkIsNeverFollowed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".calderwick-session");
        const QString target = dir.filePath("elsewhere");
        putSessionFile(target, "other", QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QFile::link(target, path));
        QCOMPARE(FileSessionStore::read(path), std::nullopt);
        // The write succeeds by putting a regular file where the link was: the target still holds
        // "other" afterwards, and the path now reads "tok".
        QVERIFY(FileSessionStore::write(path, QStringLiteral("tok")));
        QFile other(target);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), "other");
        QCOMPARE(FileSessionStore::read(path), std::optional<QString>(QStringLiteral("tok")));
    }

    void aWiderFileIsNarrowedWhenRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".calderwick-session");
        // The file starts at 0644, and the read both returns the token and leaves the mode at
        // 0600.
        putSessionFile(path, "tok", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
        QCOMPARE(FileSessionStore::read(path), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(sessionFileMode(path), mode_t(0600));
    }

    // No session bus (the tests' own setting) means no keyring: the file keeps the session.
    void withoutABusTheHostKeepsAFile()
    {
        ManualClock clock;
        QTemporaryDir dir;
        const QString path = dir.filePath("OrvoOS/.calderwick-session");
        // A precondition of the rest: with a bus connected, the store might not choose the file.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        HostSessionStore store(clock, QDBusConnection::sessionBus(), path);
        store.save(QStringLiteral("tok-9"));
        std::optional<QString> loaded;
        bool answered = false;
        // The answer comes through a callback, so the test waits on a separate flag. An empty
        // loaded value alone could not tell "no token" from "not answered yet".
        store.load(this, [&](const std::optional<QString> &token) {
            loaded = token;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(store.kind(), SessionStore::Kind::file);
        QCOMPARE(loaded, std::optional<QString>(QStringLiteral("tok-9")));
        QCOMPARE(sessionFileMode(path), mode_t(0600));
    }
};

ORVO_TEST_MAIN(SessionFileTest)
#include "tst_sessionfile.moc"
