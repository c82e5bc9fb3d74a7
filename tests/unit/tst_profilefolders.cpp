/*
 * Gives fateOf() the name of an entry, the active profile's name and whether that name could be
 * read, and compares the answer with a table. Entries shaped like a UUID count as profiles: one
 * that isn't active is removed when the name was read, but only set aside when it was lost. Names
 * of other shapes stay, apart from the prefixed leftovers of profiles.
 */
#include "ProfileFolders.h"

#include "TestMain.h"

using Webdeck::ProfileFolders::Fate;

// Which entries of the engine's profile root a start keeps, sets aside or removes.
class ProfileFoldersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStartKeepsOnlyWhatIsItsOwn_data()
    {
        const QString active = QStringLiteral("0B1F3C0A-6E52-4C8E-9A55-8E2B3C1D4E5F");
        const QString other = QStringLiteral("7C9D2E11-0A3B-4F6C-8D7E-1F2A3B4C5D6E");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("read");
        QTest::addColumn<Fate>("fate");
        QTest::newRow("the active profile") << active << active << true << Fate::stay;
        QTest::newRow("another profile") << other << active << true << Fate::remove;
        QTest::newRow("another profile, the name lost") << other << active << false << Fate::setAside;
        QTest::newRow("a retired profile's rest") << ".removed-" + other << active << true << Fate::remove;
        QTest::newRow("a retired profile's rest, the name lost") << ".removed-" + other << active << false << Fate::remove;
        // The same folder goes when the name was read and stays when it was lost, so losing the
        // name a second time doesn't cost what the first loss set aside.
        QTest::newRow("a kept profile, once the new one started") << "Kept-" + other << active << true << Fate::remove;
        QTest::newRow("a kept profile, the name lost again") << "Kept-" + other << active << false << Fate::stay;
        QTest::newRow("kept under a name that is no profile's") << QStringLiteral("Kept-notes") << active << true << Fate::stay;
        QTest::newRow("the name's own file") << QStringLiteral("CurrentProfile") << active << true << Fate::stay;
        QTest::newRow("the engine's log") << QStringLiteral("Chromium.log") << active << true << Fate::stay;
        QTest::newRow("a profile name in lower case") << other.toLower() << active << true << Fate::remove;
        // Letter case doesn't matter, as the row before shows, but the shape does: with braces the
        // entry no longer counts as a profile and stays.
        QTest::newRow("a profile name in braces") << "{" + other + "}" << active << true << Fate::stay;
    }

    void aStartKeepsOnlyWhatIsItsOwn()
    {
        QFETCH(QString, entry);
        QFETCH(QString, active);
        QFETCH(bool, read);
        QTEST(Webdeck::ProfileFolders::fateOf(entry, active, read), "fate");
    }
};

ORVO_TEST_MAIN(ProfileFoldersTest)
#include "tst_profilefolders.moc"
