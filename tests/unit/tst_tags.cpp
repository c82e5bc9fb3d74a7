/*
 * Checks tags from the names stored with an item up to the tag views. FileTagNames reads and
 * writes an item's names, TagStore keeps the list of tags in the user defaults and rewrites items
 * when a tag is renamed or deleted, and FileOperations answers which colours an item shows. Much
 * of this runs on workers, so the tests wait for a signal such as tagsVersionChanged or
 * itemColorsChanged before they look at the disk. Folders under Documents are on the private disk,
 * while a plain QTemporaryDir stands for the host's disk.
 */
#include "TestMain.h"

#include "FilesFixtures.h"
#include "Platform/AppPaths.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/WorkerLanes.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/FileTagNames.h"
#include "Platform/HostFs.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace FilesFixtures;

namespace {

const QString kTagsKey = "files.tags";

// Without tags the file is created and no names are written, which gives tests an item that has no
// names yet.
QString taggedFile(const QString &path, const QStringList &tags = {})
{
    touch(path);
    if (!tags.isEmpty())
        FileTagNames::write(path, tags);
    return path;
}

// "Name:Color:h" per entry; an empty colour field is no colour, a trailing ":h" hides it.
QList<SidebarTag> list(const QStringList &entries)
{
    QList<SidebarTag> tags;
    for (const QString &entry : entries) {
        const QStringList fields = entry.split(':');
        // "Home::h" splits into "Home", "" and "h": no colour, hidden. "Late:Pink" has two fields,
        // so it has a colour and is shown. A third field hides the tag whatever it says.
        SidebarTag tag{fields.at(0), std::nullopt, fields.size() > 2};
        if (fields.size() > 1 && !fields.at(1).isEmpty())
            tag.color = fields.at(1);
        tags.append(tag);
    }
    return tags;
}

} // namespace

// Lets the sets of FinderTag in the test tables travel through QVariant.
Q_DECLARE_METATYPE(FinderTag)

class TestTags : public QObject
{
    Q_OBJECT

    FilesFixtures::Services m_services;

private Q_SLOTS:
    void initTestCase()
    {
        FilesModel makesThePrivateDisk(FilesModel::Lister{}, m_services);
        auto dir = folderIn(AppPaths::documents());
        // A trial write on the disk the tests use. QSKIP in initTestCase skips the whole class, so
        // a file system without attributes gives no false failures.
        if (!FileTagNames::write(taggedFile(dir->path() + "/probe"), {"Red"}))
            QSKIP("This file system keeps no user attributes");
    }

    void init()
    {
        // The order matters: setTags() writes the list to the defaults, so the key is removed
        // afterwards. Several tests check that nothing has been stored and would fail the other
        // way round.
        m_services.tags.setTags(TagStore::defaultTags());
        m_services.defaults.remove(kTagsKey);
    }

    // Names on items

    void namesOnItems()
    {
        QTemporaryDir dir;
        const QString file = taggedFile(dir.path() + "/file");
        QVERIFY(FileTagNames::read(file).isEmpty());
        QVERIFY(FileTagNames::write(file, {"Work", "Red", "Ünïcode name"}));
        // The names come back in the order they were written, with letters outside ASCII intact.
        QCOMPARE(FileTagNames::read(file), QStringList({"Work", "Red", "Ünïcode name"}));

        // An empty list takes the names away. The second time there is nothing to take away, and
        // that must count as success too.
        QVERIFY(FileTagNames::write(file, {}));
        QVERIFY(FileTagNames::read(file).isEmpty());
        QVERIFY(FileTagNames::write(file, {}));

        QVERIFY(FileTagNames::read(dir.path() + "/missing").isEmpty());
        // Reading a missing file just gives no names, but writing to one has to report failure.
        QVERIFY(!FileTagNames::write(dir.path() + "/missing", {"Red"}));

        // A link's own names, never its target's.
        QVERIFY(QFile::link(file, dir.path() + "/link"));
        FileTagNames::write(file, {"Blue"});
        QVERIFY(FileTagNames::read(dir.path() + "/link").isEmpty());
        FileTagNames::write(dir.path() + "/link", {"Red"});
        QCOMPARE(FileTagNames::read(file), QStringList{"Blue"});
    }

    // A name that would read back as two (a comma), name a place outside the tags (a slash, "."
    // or "..") or end early (NUL) is refused, as is a list the file system can't keep with the
    // item; the item keeps its names and the reason is told.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QString unusable = "The tag name “%1” can’t be used.";
        QTest::newRow("a comma") << "a,b" << unusable.arg("a,b");
        QTest::newRow("a slash") << "a/b" << unusable.arg("a/b");
        QTest::newRow("a lone slash") << "/" << unusable.arg("/");
        QTest::newRow("a dot") << "." << unusable.arg(".");
        QTest::newRow("two dots") << ".." << unusable.arg("..");
        // Put together from pieces, because a plain literal would end at the NUL and test the name
        // "a".
        QTest::newRow("a NUL") << QString("a") + QChar(0) + "b" << unusable.arg(QString("a") + QChar(0) + "b");
        // Nothing is wrong with the characters here, so the reason concerns the room for the tags
        // and doesn't quote the name.
        QTest::newRow("too long to keep") << QString(5000, 'x') << "The tags are too long to be kept with the item.";
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = taggedFile(dir.path() + "/file", {"Work"});
        QString told;
        // "Red" alone would be fine, but the list is refused as a whole: it must not be written in
        // part, and "Work" stays.
        QVERIFY(!FileTagNames::write(file, {"Red", name}, &told));
        QCOMPARE(told, reason);
        QCOMPARE(FileTagNames::read(file), QStringList{"Work"});
    }

    // The stored list

    void storedList_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected"); // "default" for the default list
        QTest::newRow("nothing stored") << QVariant() << QStringList{"default"};
        QTest::newRow("colour missing or null") << QVariant(QByteArray(
            R"([{"name":"Work","hidden":false},{"name":"Home","color":null,"hidden":true},)"
            R"({"name":"Late","color":"Pink","hidden":false}])"))
            << QStringList({"Work", "Home::h", "Late:Pink"});
        // A valid list without tags, not a damaged one: a user without tags must not get the
        // default tags back.
        QTest::newRow("an empty array") << QVariant(QByteArray("[]")) << QStringList();
        // An entry with an unusable name is dropped and the rest is kept. In the rows below an
        // entry lacks a field or has one of the wrong type, and that discards the whole list.
        QTest::newRow("names that can't be a place") << QVariant(QByteArray(
            R"([{"name":"..","hidden":false},{"name":"a/b","hidden":false},{"name":"","hidden":false},)"
            R"({"name":"Work","hidden":false}])"))
            << QStringList{"Work"};
        QTest::newRow("hidden missing") << QVariant(QByteArray(
            R"([{"name":"Work","hidden":false},{"name":"Home","color":"Red"}])")) << QStringList{"default"};
        QTest::newRow("name missing") << QVariant(QByteArray(R"([{"hidden":false}])")) << QStringList{"default"};
        QTest::newRow("colour not text") << QVariant(QByteArray(R"([{"name":"W","color":3,"hidden":false}])"))
                                         << QStringList{"default"};
        QTest::newRow("not an array") << QVariant(QByteArray(R"({"name":"W","hidden":false})"))
                                      << QStringList{"default"};
        QTest::newRow("damaged") << QVariant(QByteArray("[{")) << QStringList{"default"};
        // The same two characters as in the row with the empty array, but stored as text; the list
        // has to be stored as bytes.
        QTest::newRow("text instead of data") << QVariant(QString("[]")) << QStringList{"default"};
    }

    void storedList()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        // An invalid variant stands for a key that was never set, so nothing is stored for it.
        if (stored.isValid())
            m_services.defaults.set(kTagsKey, stored);
        // Built after the key is set, so that it reads this row's value.
        TagStore store(m_services.defaults);
        QCOMPARE(store.tags(), expected == QStringList{"default"} ? TagStore::defaultTags() : list(expected));
        // Reading never writes, not even the default.
        QCOMPARE(m_services.defaults.value(kTagsKey), stored);
    }

    void defaultListAndEncoding()
    {
        QCOMPARE(TagStore::defaultTags(), list({"Red:Red", "Orange:Orange", "Yellow:Yellow", "Green:Green",
                                              "Blue:Blue", "Purple:Purple", "Gray:Gray"}));
        const QList<SidebarTag> tags = list({"Work", "Red:Red:h"});
        const QByteArray data = TagStore::encode(tags);
        // The encoding is compact, and a tag without a colour leaves the field out instead of
        // writing null. "Work" is in the list to show that.
        QVERIFY(!data.contains(' ') && !data.contains('\n'));
        QVERIFY(!data.contains("null"));
        QCOMPARE(TagStore::decode(data), std::optional(tags));

        TagStore store(m_services.defaults);
        QSignalSpy changed(&store, &TagStore::tagsChanged);
        // Assigning an equal list sends no signal, yet it still writes the defaults.
        store.setTags(store.tags());
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_services.defaults.contains(kTagsKey)); // written on every assignment
        store.setTags(tags);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_services.defaults.dataValue(kTagsKey), std::optional(data));
    }

    void hideShowAndRecolour()
    {
        TagStore store(m_services.defaults);
        // Hiding a tag doesn't change how items are coloured, so the count stays 0 until the two
        // calls of setColor below.
        QSignalSpy colors(&store, &TagStore::itemColorsChanged);
        // Names without an entry change nothing and write nothing.
        store.hide("Nope");
        // The colour comes first and the name second.
        store.setColor(FinderTag::green, "Nope");
        QVERIFY(!m_services.defaults.contains(kTagsKey));
        QCOMPARE(colors.count(), 0);

        store.hide("Red");
        QVERIFY(store.tag("Red")->hidden);
        // One of the seven default tags is hidden. It stays in tags() and is missing only from
        // visible().
        QCOMPARE(store.visible().size(), 6);
        // A second store on the same defaults shows that the hiding was saved and not just
        // remembered.
        QCOMPARE(TagStore(m_services.defaults).tags(), store.tags());
        QCOMPARE(colors.count(), 0);
        store.showAll();
        QCOMPARE(store.visible(), store.tags());

        // No colour is a valid choice: the entry stays and merely loses its colour.
        store.setColor(std::nullopt, "Red");
        QVERIFY(!store.tag("Red")->color);
        store.setColor("Purple", "Red");
        QCOMPARE(store.tag("Red")->color, std::optional<QString>("Purple"));
        QCOMPARE(colors.count(), 2);
    }

    // Colours of items

    void colours_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QSet<FinderTag>>("expected");
        // An item stores names, and the colour comes from the list's entry for a name. "Red" gives
        // red because of the entry "Red:Red", not because of the word.
        const QStringList defaults{"Red:Red", "Orange:Orange", "Blue:Blue"};
        QTest::newRow("a name without an entry adds nothing")
            << defaults << QStringList({"Red", "Work"}) << QSet<FinderTag>{FinderTag::red};
        QTest::newRow("once it has an entry with a colour")
            << defaults + QStringList{"Work:Green"} << QStringList({"Red", "Work"})
            << QSet<FinderTag>{FinderTag::red, FinderTag::green};
        QTest::newRow("an entry without a colour") << QStringList{"Work"} << QStringList{"Work"} << QSet<FinderTag>();
        QTest::newRow("an unknown colour") << QStringList{"Work:Pink"} << QStringList{"Work"} << QSet<FinderTag>();
        QTest::newRow("colours match exactly") << QStringList{"Work:red"} << QStringList{"Work"} << QSet<FinderTag>();
        // Double names can arise when a tag is recoloured, see
        // recolouredEntryKeepsItsItemsColour(). An item named "Red" is blue here.
        QTest::newRow("the first entry of a name decides")
            << QStringList({"Red:Blue", "Red:Red"}) << QStringList{"Red"} << QSet<FinderTag>{FinderTag::blue};
        QTest::newRow("a second entry of a colour still shows it")
            << QStringList({"Blue:Blue", "Navy:Blue"}) << QStringList{"Navy"} << QSet<FinderTag>{FinderTag::blue};
        QTest::newRow("names match exactly") << defaults << QStringList{"red"} << QSet<FinderTag>();
    }

    void colours()
    {
        QFETCH(QStringList, tags);
        QFETCH(QStringList, names);
        QFETCH(QSet<FinderTag>, expected);
        TagStore store(m_services.defaults);
        store.setTags(list(tags));
        QCOMPARE(store.colorsOf(names), expected);
    }

    // The shown folder's colours come with its listing, read on the listing's worker, so drawing
    // reads no disk and a change made outside shows with the next listing. An item no listing
    // read is drawn without colours until a worker has read them; the version moves then.
    void coloursComeWithTheListing()
    {
        auto dir = folderIn(AppPaths::documents());
        const QString file = taggedFile(dir->path() + "/file", {"Red"});
        QTemporaryDir elsewhere;
        // Lies in a folder the model doesn't list, so its names have to be looked up separately.
        const QString outside = taggedFile(elsewhere.path() + "/outside", {"Green"});
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir->path()));
        QVERIFY(waitLoaded(model));

        // Written behind the model's back. Red is still the answer until load() has brought a new
        // listing.
        FileTagNames::write(file, {"Blue"});
        QCOMPARE(model.operations().tagColorsOf(fileUrl(file)), QStringList{"Red"});
        QCOMPARE(model.operations().tagsOf(fileUrl(file)), QSet<FinderTag>{FinderTag::red});
        model.load();
        QVERIFY(waitLoaded(model));
        QCOMPARE(model.operations().tagColorsOf(fileUrl(file)), QStringList{"Blue"});

        // Made after the listings are done, so what it hears comes from the lookup of the outside
        // item.
        QSignalSpy version(&model.operations(), &FileOperations::tagsVersionChanged);
        // The first question finds nothing known and returns empty at once; it also starts the
        // read whose result the next line waits for.
        QVERIFY(model.operations().tagColorsOf(fileUrl(outside)).isEmpty());
        QTRY_COMPARE(model.operations().tagColorsOf(fileUrl(outside)), QStringList{"Green"});
        QVERIFY(!version.isEmpty());

        // An answer once read is kept, so the change goes unseen until tagsChanged() has the names
        // read again.
        FileTagNames::write(outside, {"Green", "Red"});
        QCOMPARE(model.operations().tagsOf(fileUrl(outside)), QSet<FinderTag>{FinderTag::green});
        model.operations().tagsChanged();
        // Read again on a worker, which a menu waits for only briefly; a later one has the names.
        QTRY_COMPARE(model.operations().tagsOf(fileUrl(outside)), QSet<FinderTag>({FinderTag::red, FinderTag::green}));
        // Red comes first although the item names Green first: the order is not taken from the
        // item.
        QTRY_COMPARE(model.operations().tagColorsOf(fileUrl(outside)), QStringList({"Red", "Green"}));

        // An app's address is no file and has no tags.
        QVERIFY(model.operations().tagsOf(QUrl("orvoos-app:/music")).isEmpty());
    }

    // A menu that had an item's names in time redraws nothing when its worker ends; only names
    // that came late move the version.
    void namesAMenuHadInTimeRedrawNothing()
    {
        QTemporaryDir elsewhere;
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(waitLoaded(model));
        QSignalSpy version(&model.operations(), &FileOperations::tagsVersionChanged);
        // A busy machine may keep a read past the menu's wait: another item is tried then.
        for (int i = 0; i < 20; ++i) {
            // A new item each round, since the names of an earlier one may already be known and
            // would need no read.
            const QString item = taggedFile(elsewhere.path() + QStringLiteral("/item %1").arg(i), {"Green"});
            const QSet<FinderTag> shown = model.operations().tagsOf(fileUrl(item));
            // First the workers finish, then the event loop delivers what they sent to this
            // thread. After both steps the version has moved if it was going to.
            QVERIFY(WorkerLanes::lookups().waitForDone(30000));
            QCoreApplication::processEvents();
            // The read came too late for this answer, so the version must have moved to have the
            // item drawn again. The round is no use for the real check, and the spy is emptied for
            // the next one.
            if (shown.isEmpty()) {
                QVERIFY(!version.isEmpty());
                version.clear();
                continue;
            }
            QCOMPARE(shown, QSet<FinderTag>{FinderTag::green});
            QVERIFY(version.isEmpty());
            return;
        }
        // Twenty late reads say something about the machine and nothing about the rule, so this is
        // no failure.
        QSKIP("No read came within a menu's wait");
    }

    // Changing tags

    void toggle()
    {
        auto dir = folderIn(AppPaths::documents());
        QTemporaryDir hostDir; // the host's own disk
        const QString a = taggedFile(dir->path() + "/a", {"Red", "Work"});
        const QString b = taggedFile(dir->path() + "/b");
        const QString host = taggedFile(hostDir.path() + "/host");
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(waitLoaded(model));
        QSignalSpy version(&model.operations(), &FileOperations::tagsVersionChanged);

        // Red is on a but not on b or the host's file. With a mixed choice the tag is set on all
        // three, and a second toggle, when all have it, takes it away.
        model.operations().toggleTag(FinderTag::red, {fileUrl(a), fileUrl(b), fileUrl(host)});
        QVERIFY(version.wait());
        // Red stood first and now stands last: it is taken out and added at the end, so an item
        // doesn't get it twice.
        QCOMPARE(FileTagNames::read(a), QStringList({"Work", "Red"}));
        QCOMPARE(FileTagNames::read(b), QStringList{"Red"});
        QCOMPARE(model.operations().tagsOf(fileUrl(host)), QSet<FinderTag>{FinderTag::red});

        // This time the tag is given by its name instead of its colour; both ways reach the same
        // entry.
        model.operations().toggleTag("Red", {fileUrl(a), fileUrl(b), fileUrl(host)});
        QVERIFY(version.wait());
        QCOMPARE(FileTagNames::read(a), QStringList{"Work"});
        QVERIFY(FileTagNames::read(b).isEmpty());
        QVERIFY(model.operations().tagsOf(fileUrl(host)).isEmpty());

        // Of two blue entries the first names the tag.
        m_services.tags.setTags(list({"Navy:Blue", "Blue:Blue"}));
        model.operations().toggleTag(FinderTag::blue, {fileUrl(b)});
        QVERIFY(version.wait());
        // The item gets the name "Navy", since names are stored and not colours.
        QCOMPARE(FileTagNames::read(b), QStringList{"Navy"});

        // A colour without an entry comes back as a plain colour tag at the end of the list.
        model.operations().toggleTag(FinderTag::green, {fileUrl(b)});
        QVERIFY(version.wait());
        // Toggling green added "Green:Green" to the list first, and the item then got that entry's
        // name.
        QCOMPARE(m_services.tags.tags(), list({"Navy:Blue", "Blue:Blue", "Green:Green"}));
        QCOMPARE(FileTagNames::read(b), QStringList({"Navy", "Green"}));
    }

    // A listing of the folder read before a tag write lands after it: what was written stays known.
    void aListingReadBeforeATagWriteKeepsTheWrittenNames()
    {
        auto dir = folderIn(AppPaths::documents());
        const QString a = taggedFile(dir->path() + "/a");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir->path()));
        QVERIFY(waitLoaded(model));
        QSignalSpy version(&model.operations(), &FileOperations::tagsVersionChanged);
        // The item now has Green on disk, and the model knows it from its own write.
        model.operations().toggleTag(FinderTag::green, {fileUrl(a)});
        QVERIFY(version.wait());

        const QString folder = HostFs::standardized(dir->path());
        // Plays the late listing by hand: it says that the item has no names, as was true before
        // the write. It is passed over for this item, and Green stays.
        model.operations().setListedTags(folder, {{HostFs::standardized(a), QStringList()}});
        QCOMPARE(model.operations().tagsOf(fileUrl(a)), QSet<FinderTag>{FinderTag::green});
        // The next listing, read after the write, holds the names itself.
        model.operations().setListedTags(folder, {{HostFs::standardized(a), QStringList()}});
        // The protection lasts for one listing. The second is believed as given, although the file
        // on disk still has Green.
        QVERIFY(model.operations().tagsOf(fileUrl(a)).isEmpty());
    }

    void recolouredEntryKeepsItsItemsColour()
    {
        QTemporaryDir dir;
        const QString file = taggedFile(dir.path() + "/file", {"Red"});
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy version(&model.operations(), &FileOperations::tagsVersionChanged);
        // Gives the entry "Red" the colour blue, so no entry is red any more.
        m_services.tags.setColor(FinderTag::blue, "Red");
        QCOMPARE(version.count(), 1);
        // Asking for red's name finds a plain "Red:Red" at the end of the list, the eighth entry.
        // Two entries are now called "Red".
        QCOMPARE(m_services.tags.nameFor(FinderTag::red), QString("Red"));
        QCOMPARE(m_services.tags.tags().last(), list({"Red:Red"}).first());
        QCOMPARE(m_services.tags.tags().size(), 8);
        // The item's name is still "Red", and the first entry of that name decides, so it shows
        // blue rather than red.
        QTRY_COMPARE(model.operations().tagsOf(fileUrl(file)), QSet<FinderTag>{FinderTag::blue});
    }

    void rename_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("itemNames");
        QTest::addColumn<QStringList>("expectedTags"); // the first three entries, or "unchanged"
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expectedNames");
        // Both copies of the old name go and the new one is added once at the end: Red, Work, Red
        // becomes Work, Urgent.
        QTest::newRow("trimmed")
            << "Red" << " \tUrgent " << QStringList({"Red", "Work", "Red"})
            << QStringList({"Urgent:Red", "Orange:Orange", "Yellow:Yellow"}) << 7 << QStringList({"Work", "Urgent"});
        // Red's entry at place 0 takes the name Blue and stays red in colour, while the old Blue
        // entry goes, so seven become six. The item had both names and keeps one.
        QTest::newRow("onto a later entry: merges at the old place with the old colour")
            << "Red" << "Blue" << QStringList({"Blue", "Red"})
            << QStringList({"Blue:Red", "Orange:Orange", "Yellow:Yellow"}) << 6 << QStringList{"Blue"};
        // The other way round: Red at place 0 is untouched and Blue's entry at place 4 goes.
        QTest::newRow("onto an earlier entry: that entry stays as it is")
            << "Blue" << "Red" << QStringList{"Blue"}
            << QStringList({"Red:Red", "Orange:Orange", "Yellow:Yellow"}) << 6 << QStringList{"Red"};
        QTest::newRow("blank") << "Red" << " \t" << QStringList{"Red"} << QStringList{"unchanged"} << 7 << QStringList{"Red"};
        QTest::newRow("the same name") << "Red" << "Red " << QStringList{"Red"} << QStringList{"unchanged"} << 7
                                       << QStringList{"Red"};
        // Without an entry a rename leaves the items alone too, unlike deleteTag(), which strips a
        // name that has no entry.
        QTest::newRow("no such entry") << "Work" << "Job" << QStringList{"Work"} << QStringList{"unchanged"} << 7
                                       << QStringList{"Work"};
        QTest::newRow("a comma") << "Red" << "a,b" << QStringList{"Red"} << QStringList{"unchanged"} << 7
                                 << QStringList{"Red"};
        QTest::newRow("a slash") << "Red" << "a/b" << QStringList{"Red"} << QStringList{"unchanged"} << 7
                                 << QStringList{"Red"};
        QTest::newRow("two dots") << "Red" << ".." << QStringList{"Red"} << QStringList{"unchanged"} << 7
                                  << QStringList{"Red"};
        QTest::newRow("a dot") << "Red" << " . " << QStringList{"Red"} << QStringList{"unchanged"} << 7
                               << QStringList{"Red"};
    }

    void rename()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(QStringList, itemNames);
        QFETCH(QStringList, expectedTags);
        QFETCH(int, count);
        QFETCH(QStringList, expectedNames);
        auto dir = folderIn(AppPaths::documents());
        QTemporaryDir hostDir;
        // The same names on both disks, so that the two reads at the end show which disk was
        // rewritten.
        const QString item = taggedFile(dir->path() + "/item", itemNames);
        const QString host = taggedFile(hostDir.path() + "/host", itemNames);
        TagStore store(m_services.defaults);
        QSignalSpy colors(&store, &TagStore::itemColorsChanged);

        store.rename(oldName, newName);
        if (expectedTags == QStringList{"unchanged"}) {
            QCOMPARE(store.tags(), TagStore::defaultTags());
            // A refused rename doesn't even store the unchanged list.
            QVERIFY(!m_services.defaults.contains(kTagsKey));
        } else {
            QCOMPARE(store.tags().mid(0, 3), list(expectedTags));
            QCOMPARE(store.tags().size(), count);
            // The list changes at once, but the items are rewritten later. The signal has to be
            // awaited before their names are read.
            QVERIFY(colors.wait());
        }
        QCOMPARE(FileTagNames::read(item), expectedNames);
        // Only the private disk is rewritten.
        QCOMPARE(FileTagNames::read(host), itemNames);
    }

    void deleteStripsEveryItem()
    {
        auto dir = folderIn(AppPaths::documents());
        // The name stands there twice, and deleting has to remove both.
        const QString item = taggedFile(dir->path() + "/item", {"Work", "Red", "Work"});
        TagStore store(m_services.defaults);
        QSignalSpy colors(&store, &TagStore::itemColorsChanged);

        // No entry is named so, but items still lose it.
        store.deleteTag("Work");
        QVERIFY(colors.wait());
        QCOMPARE(FileTagNames::read(item), QStringList{"Red"});
        QCOMPARE(store.tags(), TagStore::defaultTags());

        // Both entries named "Red" must go, whatever their colours; removing just the first would
        // leave a blue tag behind.
        store.setTags(list({"Red:Red", "Red:Blue", "Green:Green"}));
        store.deleteTag("Red");
        // Checked before the wait, as the list changes within the call and the items follow later.
        QCOMPARE(store.tags(), list({"Green:Green"}));
        QVERIFY(colors.wait());
        QVERIFY(FileTagNames::read(item).isEmpty());
    }

    // A name too long for the item's attribute is not silently lost: toggling it tells the user,
    // and so does renaming a tag to it, for each item left with the old name.
    void aTagTooLongToKeepIsTold()
    {
        auto dir = folderIn(AppPaths::documents());
        const QString item = taggedFile(dir->path() + "/item", {"Red"});
        const QString longName(5000, 'x');
        // Built before setTags() below replaces the stored list, so this store still has the
        // default tags with "Red" among them. Built later it would find no such entry, and the
        // rename further down would do nothing.
        TagStore store(m_services.defaults);
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy version(&model.operations(), &FileOperations::tagsVersionChanged);
        // Clears a question that may be left from before, so the one found below comes from this
        // toggle.
        m_services.confirm.setRequest(std::nullopt);
        m_services.tags.setTags(list({longName + ":Green"}));
        model.operations().toggleTag(FinderTag::green, {fileUrl(item)});
        // The version moves even though the write was refused, so this wait also ends on failure.
        QVERIFY(version.wait());
        QCOMPARE(FileTagNames::read(item), QStringList{"Red"});
        QVERIFY(m_services.confirm.request());
        // The sentence names the item and then gives the reason that FileTagNames reported.
        QCOMPARE(m_services.confirm.request()->message,
            QString("The tags of “item” can’t be changed. The tags are too long to be kept with the item."));

        QSignalSpy refused(&store, &TagStore::itemsNotRetagged);
        store.rename("Red", longName);
        QVERIFY(refused.wait());
        // The store itself asks nothing and sends the sentences along with the signal, one for
        // each item that kept its old names.
        QCOMPARE(refused.first().first().toStringList(),
            QStringList{"The tags of “item” can’t be changed. The tags are too long to be kept with the item."});
        QCOMPARE(FileTagNames::read(item), QStringList{"Red"});
    }

    // Tag views

    void tagNames_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("name");
        const QString root = AppPaths::tagsRoot().toLocalFile();
        QTest::newRow("a tag view") << fileUrl(root + "/Work") << "Work";
        QTest::newRow("trailing slash") << fileUrl(root + "/Work/") << "Work";
        // The path is tidied before it is compared, so "x/.." drops out.
        QTest::newRow("written roundabout") << fileUrl(root + "/x/../Work") << "Work";
        QTest::newRow("the tags root") << AppPaths::tagsRoot() << "";
        // A tag view has no folders of its own, so a deeper path is no tag view, and the tag's
        // name isn't picked out of it either.
        QTest::newRow("inside a tag view") << fileUrl(root + "/Work/x") << "";
        QTest::newRow("the host disk") << AppPaths::macDisk() << "";
        QTest::newRow("an app") << QUrl("orvoos-app:/music") << "";
    }

    void tagNames()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, name);
        // An empty text in the table stands for no name at all.
        QCOMPARE(FilePlaces::tagNameOf(url).value_or(QString()), name);
    }

    void tagViewsListThePrivateDisk()
    {
        auto docs = folderIn(AppPaths::documents());
        auto trash = folderIn(AppPaths::trashFolder());
        // A folder whose name only begins like the Trash's is searched as any other.
        auto trashLike = folderIn(AppPaths::sandboxRoot(), "Trash ");
        QTemporaryDir hostDir;
        const QString d = docs->path();
        QDir().mkpath(d + "/Folder");
        QDir().mkpath(d + "/.hidden folder");
        taggedFile(d + "/b tagged", {"Work"});
        // "Worker" begins with "Work" but is another tag: names have to match as a whole.
        taggedFile(d + "/untagged", {"Worker"});
        // A folder can carry the tag as well. It is then listed itself, and the search still goes
        // on inside it.
        FileTagNames::write(d + "/Folder", {"Red", "Work"});
        taggedFile(d + "/Folder/a tagged", {"Work"});
        taggedFile(d + "/.hidden", {"Work"});
        // This file's own name isn't hidden; it is left out because its folder is.
        taggedFile(d + "/.hidden folder/inside", {"Work"});
        taggedFile(trash->path() + "/trashed", {"Work"});
        taggedFile(trashLike->path() + "/c tagged", {"Work"});
        taggedFile(hostDir.path() + "/host", {"Work"});

        QStringList found;
        for (const QUrl &url : TagStore::filesTagged("Work"))
            found.append(url.toLocalFile());
        // Both lists are sorted, as the order in which the search finds files doesn't matter here.
        found.sort();
        QStringList expected{d + "/Folder", d + "/Folder/a tagged", d + "/b tagged", trashLike->path() + "/c tagged"};
        expected.sort();
        QCOMPARE(found, expected);

        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(AppPaths::tagsRoot().toLocalFile() + "/Work"));
        QVERIFY(waitLoaded(model));
        // "Folder" comes last, so case doesn't count in the order; by plain character codes the
        // capital F would come first.
        QCOMPARE(names(model.items()), QStringList({"a tagged", "b tagged", "c tagged", "Folder"}));

        // A change of tags re-lists the tag view shown.
        QSignalSpy itemsChanged(&model, &FilesModel::itemsChanged);
        // Goes through the store that the model was built with. "Work" has no entry in the list,
        // but its items lose the name and the view on screen empties without a new goTo().
        m_services.tags.deleteTag("Work");
        QVERIFY(itemsChanged.wait());
        QVERIFY(model.items().isEmpty());

        // A name that no item carries is still a valid place: it loads as usual and shows an empty
        // list.
        model.goTo(fileUrl(AppPaths::tagsRoot().toLocalFile() + "/Nobody"));
        QVERIFY(waitLoaded(model));
        QVERIFY(model.items().isEmpty());
    }
};

ORVO_TEST_MAIN(TestTags)
#include "tst_tags.moc"
