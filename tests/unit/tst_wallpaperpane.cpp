/*
 * Checks the rules for choosing a wallpaper and the pane model that applies them to stored
 * preferences. The data-driven tests call the WallpaperChoices functions directly with a Choice.
 * The others build a fixture, act on the pane, and read the outcome both from the preferences and
 * from the pane's own texts, so that a stored value and what is said of it are checked together.
 * Photo tests write real files, because the outcome of decoding feeds back into the description.
 */
#include "Apps/Settings/Wallpaper/WallpaperChoices.h"
#include "Apps/Settings/Wallpaper/WallpaperPaneModel.h"
#include "Core/Localization/Localization.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

using WallpaperChoices::Choice;
using WallpaperChoices::Mode;

// Test columns hold their values by meta type, so these types are declared at global scope, ahead
// of the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(std::optional<PhotoWallpapers::Problem>)

namespace {

// The pane's model over a system state and a file panel centre of its own, with photos that exist
// (the system drops listed paths that are gone when it reads them).
struct WallpaperPaneFixture
{
    // Declaration order matters: the clock is built before the parts and the system that take it,
    // and the pane comes last, so it is destroyed before the system and the picker it was given.
    ManualClock clock;
    SystemParts parts{clock};
    SystemState system{clock, parts.defaults, parts.localization, parts.confirm};
    // The picker shares the window list, confirm and defaults with the system, so a value a test
    // puts in parts.defaults is the one the picker finds.
    FolderPickerCenter picker{system.windows(), parts.confirm, parts.defaults, std::make_shared<HostDisk>(),
        [] { return RegionalSettings(); }};
    WallpaperPaneModel pane;

    WallpaperPaneFixture()
    {
        // The pane starts with neither dependency. Both are set here, so a test can call it as
        // soon as the fixture exists.
        pane.setSystem(&system);
        pane.setFolderPicker(&picker);
    }

    // Gives the stored preferences themselves, bypassing the pane: tests use it to prepare a state
    // and to see what the pane really wrote.
    WallpaperPreferences &wallpaper() { return *system.preferences().wallpaper(); }

    // Writes a small decodable image into the fixture's directory. QImage picks the file format
    // from the suffix, so the name needs one such as .png.
    QString photo(const QString &name)
    {
        const QString path = parts.dir.filePath(name);
        QImage image(8, 5, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
        return path;
    }
};

} // namespace

class WallpaperPaneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mode_data()
    {
        // The last column counts the picker's entries: three as a rule, and a fourth, Still, only
        // while the mode itself is still.
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("options");
        // A Choice holds the photo first and the still second, so {nullopt, 11} is still 11
        // without a photo. Stills 11 and 16 count as light and dark; another number, such as 5, is
        // plain still.
        QTest::newRow("fresh") << Choice{} << Mode::dynamic << 3;
        QTest::newRow("day still") << Choice{std::nullopt, 11} << Mode::light << 3;
        QTest::newRow("night still") << Choice{std::nullopt, 16} << Mode::dark << 3;
        QTest::newRow("another still offers Still") << Choice{std::nullopt, 5} << Mode::still << 4;
        // Still 5 is kept beneath the photo but is not in force, so the mode is dynamic and Still
        // is not offered.
        QTest::newRow("a photo wins over the still") << Choice{"/p/a.jpg", 5} << Mode::dynamic << 3;
    }
    void mode()
    {
        QFETCH(Choice, choice);
        QFETCH(Mode, mode);
        QFETCH(int, options);
        QCOMPARE(WallpaperChoices::mode(choice), mode);
        QCOMPARE(WallpaperChoices::pickerOptions(mode).size(), options);
    }

    void pick_data()
    {
        QTest::addColumn<Choice>("current");
        QTest::addColumn<int>("still");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<Choice>("result");
        // The still survives under a photo so that there is something to return to when the photo
        // is removed. Picking a still, or nothing, drops the photo.
        QTest::newRow("a photo keeps the still") << Choice{std::nullopt, 5} << 0 << "/p/a.jpg" << Choice{"/p/a.jpg", 5};
        QTest::newRow("a still clears the photo") << Choice{"/p/a.jpg", 5} << 7 << QString() << Choice{std::nullopt, 7};
        QTest::newRow("dynamic clears both") << Choice{"/p/a.jpg", 5} << 0 << QString() << Choice{};
    }
    void pick()
    {
        QFETCH(Choice, current);
        QFETCH(int, still);
        QFETCH(QString, photo);
        QFETCH(Choice, result);
        // In the rows 0 and an empty string mean that nothing was picked. They become nullopt
        // here, so the row with 0 and no path calls pick with two empty optionals and expects an
        // empty Choice.
        const std::optional<int> stillChoice = still ? std::optional<int>(still) : std::nullopt;
        const std::optional<QString> photoChoice = photo.isEmpty() ? std::nullopt : std::optional<QString>(photo);
        QCOMPARE(WallpaperChoices::pick(current, stillChoice, photoChoice), result);
    }

    void pickerChoices()
    {
        WallpaperPaneFixture f;
        // The pane's pick takes plain values, with an empty string for no photo and 0 for no
        // still.
        f.pane.pick(5, QString());
        QCOMPARE(f.pane.mode(), "still");
        QCOMPARE(f.pane.pickerOptions(), (QStringList{"dynamic", "light", "dark", "still"}));
        QCOMPARE(f.pane.description(), "One moment of the day, all day.");
        // Still names no number of its own, so choosing it while it is in force must leave 5
        // alone.
        f.pane.chooseMode("still");
        QCOMPARE(f.wallpaper().fixedWallpaper(), 5);
        // Dark is stored as still 16, and the mode is then worked out from that number again.
        f.pane.chooseMode("dark");
        QCOMPARE(f.wallpaper().fixedWallpaper(), 16);
        QCOMPARE(f.pane.mode(), "dark");
        // Dynamic is the absence of a still. With 5 gone there is nothing for a Still entry to
        // stand for, and the list is back to three.
        f.pane.chooseMode("dynamic");
        QCOMPARE(f.wallpaper().fixedWallpaper(), std::nullopt);
        QCOMPARE(f.pane.pickerOptions().size(), 3);
        QCOMPARE(f.pane.description(), "This wallpaper changes throughout the day.");
        QCOMPARE(f.pane.title(), "Mojave Desert");
    }

    // Three chosen, one of them listed: the two others are appended and the first becomes the
    // wallpaper; removing it returns to the still chosen before.
    void addAndRemovePhotos()
    {
        WallpaperPaneFixture f;
        const QString listed = f.photo("listed.png");
        // Two dots in the name show that the title loses only the last suffix: "First
        // Light.v2.png" becomes "First Light.v2".
        const QString first = f.photo("First Light.v2.png");
        const QString second = f.photo("second.png");
        f.wallpaper().setWallpaperPhotos({listed});
        // The still is chosen before any photo, to see that it outlives both adding and removing
        // one.
        f.pane.pick(7, QString());

        f.pane.addChosen({QUrl::fromLocalFile(listed), QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        QCOMPARE(f.wallpaper().wallpaperPhotos(), (QStringList{listed, first, second}));
        QCOMPARE(f.wallpaper().photoWallpaper(), first);
        // The photo wins, yet 7 stays stored beneath it.
        QCOMPARE(f.wallpaper().fixedWallpaper(), 7);
        QVERIFY(f.pane.photoInUse());
        QCOMPARE(f.pane.title(), "First Light.v2");
        QCOMPARE(f.pane.description(), "Your own photo.");

        // A file already listed is not added twice, so the list stays at three.
        f.pane.addChosen({QUrl::fromLocalFile(listed)});
        QCOMPARE(f.wallpaper().wallpaperPhotos().size(), 3);

        // Goes through the menu's first entry instead of calling removePhoto, so the menu's wiring
        // is tested too.
        f.pane.photoMenu(first).items.constFirst().action();
        QCOMPARE(f.wallpaper().wallpaperPhotos(), (QStringList{listed, second}));
        QCOMPARE(f.wallpaper().photoWallpaper(), std::nullopt);
        QCOMPARE(f.pane.mode(), "still");
        // Removing takes the photo off the list only; the user's file stays on disk.
        QVERIFY(QFile::exists(first));

        // This photo is not in use, so removing it must leave the wallpaper as it is, at still 7.
        f.pane.removePhoto(second);
        QCOMPARE(f.wallpaper().wallpaperPhotos(), QStringList{listed});
        QCOMPARE(f.wallpaper().fixedWallpaper(), 7);
    }

    // A photo in use that cannot be shown says why, in place of its description; without a photo
    // in use nothing is said of one.
    void descriptionSaysWhyAPhotoIsNotShown_data()
    {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<std::optional<PhotoWallpapers::Problem>>("problem");
        QTest::addColumn<QString>("description");
        const Choice photo{"/p/a.jpg", std::nullopt};
        // Each value streamed into a row must have exactly its column's type. The empty optional
        // is therefore spelled out, while the others deduce theirs from the Problem.
        QTest::newRow("shown") << photo << std::optional<PhotoWallpapers::Problem>() << "Your own photo.";
        QTest::newRow("unreadable") << photo << std::optional(PhotoWallpapers::Problem::unreadable)
                                    << "This photo can’t be read, so the desert is shown instead.";
        QTest::newRow("too large") << photo << std::optional(PhotoWallpapers::Problem::tooLarge)
                                   << "This photo is too large to show, so the desert is shown instead.";
        QTest::newRow("too slow") << photo << std::optional(PhotoWallpapers::Problem::tooSlow)
                                  << "This photo took too long to read, so the desert is shown instead.";
        // The choice is looked at before the problem: a leftover failure must not show while the
        // desert is chosen.
        QTest::newRow("no photo in use") << Choice{} << std::optional(PhotoWallpapers::Problem::tooSlow)
                                         << "This wallpaper changes throughout the day.";
    }

    void descriptionSaysWhyAPhotoIsNotShown()
    {
        QFETCH(Choice, choice);
        QFETCH(std::optional<PhotoWallpapers::Problem>, problem);
        QFETCH(QString, description);
        QCOMPARE(WallpaperChoices::description(choice, problem), description);
    }

    // The card changes as the photo in use fails to decode (as its thumbnail or the desktop's
    // picture), and again once a decode of it succeeds.
    void theCardFollowsThePhotoInUse()
    {
        WallpaperPaneFixture f;
        const QString path = f.parts.dir.filePath("notes.png");
        QFile notes(path);
        // Plain text under an image's name: the file exists, so it stays listed, but it cannot be
        // decoded.
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes") == 5);
        notes.close();
        f.wallpaper().setWallpaperPhotos({path});
        f.pane.pick(0, path);
        // Nothing has tried to decode the file yet, so no problem is known and the usual
        // description stands.
        QCOMPARE(f.pane.description(), "Your own photo.");
        // The spy starts after the pick, so it counts only changes caused by decoding.
        QSignalSpy changed(&f.pane, &WallpaperPaneModel::choiceChanged);

        // The count is compared without waiting, so the failure has to reach the pane before thumb
        // returns.
        QVERIFY(PhotoWallpapers::thumb(path).isNull());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.pane.description(), "This photo can’t be read, so the desert is shown instead.");
        // Another photo's failure changes nothing here.
        QVERIFY(PhotoWallpapers::thumb(f.parts.dir.filePath("other.png")).isNull());
        QCOMPARE(changed.count(), 1);

        // QFile::rename does not overwrite, so the broken file has to go before the good one takes
        // its path.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(f.photo("fixed.png"), path));
        // The failure came from thumb and the success comes from image: either way of decoding
        // updates what is known of the path.
        QVERIFY(!PhotoWallpapers::image(path).isNull());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(f.pane.description(), "Your own photo.");
    }

    // The panel's folder is remembered under the same key in every language.
    void addPanelRemembersUnderAFixedKey()
    {
        QTemporaryDir bundle;
        QVERIFY(QDir().mkpath(bundle.filePath("de.lproj")));
        QFile table(bundle.filePath("de.lproj/Localizable.strings"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        // A strings table line maps the English text, which serves as the key, to its translation.
        table.write("\"Add Photo\u2026\" = \"Foto hinzuf\u00fcgen\u2026\";\n");
        table.close();
        Localization german(bundle.path());
        german.apply({"de"});
        Localization::install(&german);
        // The installed pointer is global. The guard clears it on every way out, a failed check
        // included, and before the german object it points to is destroyed.
        const auto uninstall = qScopeGuard([] { Localization::install(nullptr); });

        WallpaperPaneFixture f;
        const QString folder = f.parts.dir.path();
        // The folder is stored under the English text while German is active. A key made from the
        // translated title would miss it, and the panel would start elsewhere.
        f.parts.defaults.set(FolderPickerCenter::rememberPrefix() + QStringLiteral("Add Photo…"), folder);
        f.pane.addPhotos();
        // This refers to the picker's own request, so it is read before finish ends the panel.
        const std::optional<FolderPickerRequest> &request = f.picker.request();
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("Foto hinzufügen…"));
        QCOMPARE(request->rememberKey, QStringLiteral("Add Photo…"));
        QCOMPARE(request->start, QUrl::fromLocalFile(folder));
        QCOMPARE(request->mode.rawValue(), "files");
        QCOMPARE(request->mode.types, QStringList{"image/*"});
        QVERIFY(request->includeMac);
        QVERIFY(!request->foldersToo);
        // Finishing without a result is a cancel, which must add no photo.
        f.picker.finish(std::nullopt);
        QCOMPARE(f.wallpaper().wallpaperPhotos(), QStringList());
    }
};

// The Q_OBJECT class lives in a source file, so its moc output is included below, after the full
// class definition.
ORVO_TEST_MAIN(WallpaperPaneTest)
#include "tst_wallpaperpane.moc"
