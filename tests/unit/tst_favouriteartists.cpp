/*
 * Checks that favourite artists are matched by a normalised key rather than by spelling, and that
 * the stored list survives reloading. Each test opens a UserDefaults on a JSON file in one shared
 * temporary folder and builds a FavouriteArtists over it. Changes go in through toggle or
 * setNames, and are checked through namesChanged, the object's own answers or the array under
 * "music.favouriteArtists".
 */
#include "Model/Music/Lookup/FavouriteArtists.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// Artists marked as favourites by match key, kept in the user defaults.
class FavouriteArtistsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ManualClock m_clock;

private Q_SLOTS:
    void anotherSpellingUnmarks_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("toggled");
        QTest::newRow("case") << "Mira" << "MIRA";
        QTest::newRow("accents and punctuation") << "Beyoncé!" << "beyonce";
        QTest::newRow("full width") << "Ｍｉｒａ" << "mira";
        QTest::newRow("Traditional for Simplified") << "張學友" << "张学友";
        QTest::newRow("no letters: the empty key") << "!!!" << "???";
        QTest::newRow("Unknown Artist like any") << "Unknown Artist" << "unknown artist";
    }
    void anotherSpellingUnmarks()
    {
        QFETCH(QString, marked);
        QFETCH(QString, toggled);
        // All rows share this file. The second toggle leaves the list empty, so no mark is carried
        // into the next row.
        UserDefaults defaults(m_dir.filePath(QStringLiteral("spelling.json")), m_clock);
        FavouriteArtists favourites(defaults);
        QSignalSpy changed(&favourites, &FavouriteArtists::namesChanged);
        favourites.toggle(marked);
        QVERIFY(favourites.contains(toggled));
        favourites.toggle(toggled);
        QVERIFY(!favourites.contains(marked));
        QCOMPARE(changed.size(), 2);
        // Removing the last favourite leaves an empty array stored; a missing value would be
        // nullopt and fail here.
        QCOMPARE(defaults.stringArrayValue(QStringLiteral("music.favouriteArtists")), std::optional(QStringList()));
    }

    // What was stored comes back; strings that are no artist's key are kept; other shapes read as
    // none.
    void storedValue_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("names");
        // The expected order is sorted, not stored: "Not A Key" comes before "mira" because
        // capitals compare lower.
        QTest::newRow("keys, repeats collapse")
            << QVariant(QStringList{"mira", "Not A Key", "mira"}) << QStringList{"Not A Key", "mira"};
        QTest::newRow("a string") << QVariant(QStringLiteral("mira")) << QStringList{};
        // One element that is no string discards the whole array, "mira" included.
        QTest::newRow("a mixed array") << QVariant(QVariantList{QStringLiteral("mira"), 3}) << QStringList{};
        QTest::newRow("missing") << QVariant() << QStringList{};
    }
    void storedValue()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, names);
        const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".json"));
        {
            // The scope ends this instance before a second one opens the file, so the names
            // checked below come from disk.
            UserDefaults defaults(file, m_clock);
            defaults.set(QStringLiteral("music.favouriteArtists"), stored);
            defaults.flush();
        }
        UserDefaults defaults(file, m_clock);
        FavouriteArtists favourites(defaults);
        QCOMPARE(favourites.nameList(), names);
        // Toggling rewrites the stored value: the first row becomes "Not A Key", "cy", "mira",
        // while an unreadable one becomes just "cy".
        favourites.toggle(QStringLiteral("Cy"));
        QStringList saved = defaults.stringArrayValue(QStringLiteral("music.favouriteArtists")).value_or(QStringList());
        saved.sort();
        names.append(QStringLiteral("cy"));
        names.sort();
        QCOMPARE(saved, names);
    }

    void anEqualSetNotifiesNobody()
    {
        UserDefaults defaults(m_dir.filePath(QStringLiteral("equal.json")), m_clock);
        FavouriteArtists favourites(defaults);
        QSignalSpy changed(&favourites, &FavouriteArtists::namesChanged);
        // Going from the empty set to {"a"} emits once; the repeat adds nothing.
        favourites.setNames({QStringLiteral("a")});
        favourites.setNames({QStringLiteral("a")});
        QCOMPARE(changed.size(), 1);
    }
};

ORVO_TEST_MAIN(FavouriteArtistsTest)

#include "tst_favouriteartists.moc"
