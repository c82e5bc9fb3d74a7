/*
 * Checks the life of a folder or file request: which app it belongs to, the picker window opened
 * for it, and the ways it ends. A test passes a request to present(), may show the panel and
 * navigate or accept in it, and then ends it through finish(), a newer request, a closed window or
 * a shut-down. The centre holds one request at a time, and its effects are read from the window
 * table, the stored defaults, the confirm centre and the fixture's counters. Listing runs on real
 * threads, so tests that need the panel's contents wait for it, while window timing follows the
 * manual clock.
 */
#include "App/SystemServices.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "FilesFixtures.h"
#include "ManualClock.h"
#include "TestMain.h"

#include <QThreadPool>
#include "TestServices.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Kind = WindowKey::Kind;

// The centre as the program wires it: its window table, confirm centre and defaults are the
// root's, and a close of its window or a shut-down ends its request.
struct FolderPickerCenterFixture
{
    // Both power actions do nothing here, so a test can call shutDown() and carry on.
    FolderPickerCenterFixture() { state.setPowerActions([] {}, [] {}); }
    // Listings still running read the disk, which goes with the services.
    ~FolderPickerCenterFixture()
    {
        // A pending request is cancelled here, in the destructor body, because its callbacks write
        // to delivered and cancels. Those members are destroyed before the services, so a later
        // cancel would write to members already gone.
        center().finish();
        QThreadPool::globalInstance()->waitForDone();
    }

    FolderPickerCenter &center() { return services.root().folderPicker(); }
    ConfirmCenter &confirm() { return services.root().confirm(); }
    UserDefaults &defaults() { return services.root().defaults(); }
    WindowTable &windows() { return state.windows(); }

    // A request that counts its answers.
    FolderPickerRequest request(FolderPickerMode mode = FolderPickerMode::folder())
    {
        FolderPickerRequest r;
        r.mode = std::move(mode);
        r.title = "Choose";
        r.prompt = "Open";
        r.start = QUrl::fromLocalFile(folder.path());
        r.done = [this](const QList<QUrl> &urls) { delivered.append(urls); };
        r.cancelled = [this] { ++cancels; };
        return r;
    }

    // The pending panel, shown and listed.
    FolderPickerPanel &shownPanel()
    {
        FolderPickerPanel *panel = center().panel();
        panel->show();
        [[maybe_unused]] const bool listed = QTest::qWaitFor([panel] { return !panel->loading(); }, OrvoTest::kWaitMs);
        return *panel;
    }

    ManualClock clock;
    TestServices services{&clock};
    SystemState &state = services.root().system();
    // Lies inside the documents folder and is removed from disk with the fixture.
    std::unique_ptr<QTemporaryDir> holder = FilesFixtures::folderIn(AppPaths::documents());
    QTemporaryDir &folder = *holder;
    QList<QList<QUrl>> delivered;
    int cancels = 0;
};

} // namespace

class FolderPickerCenterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, because each fixture makes its temporary folder inside this one.
    void initTestCase() { QVERIFY(QDir().mkpath(AppPaths::documents().toLocalFile())); }

    // A request belongs to the app of the front window that is not minimised; to Files while the
    // desktop has the focus or no window shows.
    void aRequestBelongsToTheFrontWindowsApp_data()
    {
        QTest::addColumn<bool>("desktopActive");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("minimised");
        QTest::addColumn<QString>("owner");

        const QStringList apps{"music", "settings"};
        QTest::newRow("the front app window") << false << apps << QStringList{} << "settings";
        QTest::newRow("the desktop has the focus") << true << apps << QStringList{} << "files";
        // The apps are opened in the order listed, so textEdit is in front, and minimising it
        // leaves music as the front window that shows.
        QTest::newRow("a minimised front window is passed over") << false << QStringList{"music", "textEdit"}
                                                                 << QStringList{"textEdit"} << "music";
        QTest::newRow("every window minimised") << false << apps << apps << "files";
        QTest::newRow("no windows") << false << QStringList{} << QStringList{} << "files";
    }

    void aRequestBelongsToTheFrontWindowsApp()
    {
        QFETCH(bool, desktopActive);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, minimised);
        QFETCH(QString, owner);

        FolderPickerCenterFixture f;
        // The names must be valid raw app values, because the result is dereferenced without a
        // check.
        for (const QString &app : opened)
            f.windows().open(*AppIDs::fromRawValue(app));
        f.clock.advance(0);
        for (const QString &app : minimised)
            f.windows().minimize(WindowKey::app(*AppIDs::fromRawValue(app)));
        f.clock.advance(1000);
        // Set after the windows are opened and minimised, so that nothing done to them comes
        // between this and the request.
        f.windows().setDesktopActive(desktopActive);
        f.center().present(f.request());
        QCOMPARE(f.center().windowKeyRaw(), "filePicker:" + owner);
    }

    void aPickerWindowInFrontPassesItsAppOn()
    {
        FolderPickerCenterFixture f;
        f.windows().open(AppID::textEdit);
        f.clock.advance(0);
        f.center().present(f.request());
        f.windows().open(AppID::music);
        f.clock.advance(0);
        // The order is now textEdit, music, picker. The second request ends the first and closes
        // that picker, which would leave music in front, so the owner has to be found before the
        // old request is ended. Only then is the result textEdit.
        f.windows().focus(WindowKey::filePicker(AppID::textEdit));
        f.center().present(f.request());
        QCOMPARE(f.center().windowKey(), WindowKey::filePicker(AppID::textEdit));
    }

    void presentingOpensAPickerWindowForTheOwner()
    {
        FolderPickerCenterFixture f;
        f.windows().open(AppID::music);
        f.clock.advance(0);
        f.center().present(f.request(FolderPickerMode::save("Untitled.txt")));
        const WindowKey key = WindowKey::filePicker(AppID::music);
        QCOMPARE(f.center().windowKey(), key);
        QCOMPARE(f.center().windowKeyRaw(), "filePicker:music");
        QCOMPARE(f.windows().zOrder().constLast(), key);
        QCOMPARE(f.windows().windowState(key)->pickerSize, std::optional<QSizeF>(QSizeF(646, 414)));
        QVERIFY(f.center().panel());
        QCOMPARE(f.center().panel()->saveName(), "Untitled.txt");

        // Called without locations this is a cancel. Music is in front again once the picker has
        // closed, so the next request gets the same key.
        f.center().finish();
        f.center().present(f.request());
        // The folder picker is 40 lower than the save picker, 374 against 414, so the size has to
        // follow the mode of each request and not stay from the last one.
        QCOMPARE(f.windows().windowState(WindowKey::filePicker(AppID::music))->pickerSize,
            std::optional<QSizeF>(QSizeF(646, 374)));
    }

    void aNewRequestCancelsThePendingOneAndRemembersItsFolder()
    {
        FolderPickerCenterFixture f;
        FolderPickerRequest first = f.request();
        first.rememberKey = "first";
        f.center().present(std::move(first));
        const FolderPickerPanel *firstPanel = f.center().panel();
        // Showing the panel gives the first request a folder to remember; the test relies on that
        // below.
        f.shownPanel();
        const QUuid firstId = f.center().request()->id;

        FolderPickerRequest second = f.request();
        int secondCancels = 0;
        // Replaces the fixture's counter for this request, so the two counts tell which one was
        // cancelled.
        second.cancelled = [&] { ++secondCancels; };
        f.center().present(std::move(second));
        QCOMPARE(f.cancels, 1);
        QCOMPARE(secondCancels, 0);
        // The stored key is a fixed prefix followed by the request's rememberKey, here "first".
        QCOMPARE(f.defaults().stringValue("filePanel.last.first"), f.folder.path());
        // The first request's window was at the front, so the new one belongs to the same app and
        // opens afresh in a window of the same key.
        QCOMPARE(f.center().windowKey(), WindowKey::filePicker(AppID::files));
        QVERIFY(f.windows().windowState(WindowKey::filePicker(AppID::files)));
        QVERIFY(f.center().request()->id != firstId);
        QVERIFY(f.center().panel() != firstPanel);
        // The new panel has not been shown yet, so there is no shown folder although the request
        // has a start.
        QCOMPARE(f.center().shownFolder(), std::nullopt);
    }

    // The request leaves the centre before its window closes and before its callbacks run, so the
    // close goes through and a callback can ask again straight away without pulling its own
    // request out from under itself.
    void finishingEmptiesTheCentreBeforeClosingAndCallsBackLast()
    {
        FolderPickerCenterFixture f;
        // What the centre holds at each change of the window table.
        QList<std::pair<QString, bool>> seen;
        // Goes before seen does, so the fixture's own clean-up records nothing into a list gone.
        QObject watcher;
        QObject::connect(&f.windows(), &WindowTable::windowsChanged, &watcher,
            [&] { seen.append({f.center().windowKeyRaw(), f.center().request().has_value()}); });

        // Raises a flag when the last shared pointer to it goes, which tells the test when the
        // callback holding it is destroyed.
        struct Probe
        {
            bool *gone;
            ~Probe() { *gone = true; }
        };
        bool probeGone = false;
        // Starts at the failing value, as does the next flag, so a callback that is not run fails
        // the test.
        bool probeGoneInside = true;
        bool windowClosedBeforeCallback = false;
        auto probe = std::make_shared<Probe>(&probeGone);
        FolderPickerRequest request = f.request();
        // The callback keeps its own copy of the probe. Presenting from inside puts a new request
        // into the centre; if the running callback were still stored there, it would be destroyed
        // in mid-run and probeGone would be set by the next line.
        request.done = [&f, &probeGone, &probeGoneInside, &windowClosedBeforeCallback, probe](const QList<QUrl> &) {
            windowClosedBeforeCallback = !f.windows().windowState(WindowKey::filePicker(AppID::files));
            f.center().present(f.request());
            probeGoneInside = probeGone;
        };
        // Moved so that no second copy of the callback stays in this function. With the local
        // pointer reset as well, the request alone keeps the probe alive.
        f.center().present(std::move(request));
        probe.reset();
        // Drops the changes recorded while the picker was opening, so the first entry left comes
        // from finish().
        seen.clear();

        f.center().finish(QList<QUrl>{QUrl::fromLocalFile(f.folder.path())});
        QVERIFY(!seen.isEmpty());
        // An empty key and no request: the centre had already let go when the closing window was
        // announced.
        QCOMPARE(seen.first(), std::make_pair(QString(), false));
        QVERIFY(windowClosedBeforeCallback);
        QVERIFY(!probeGoneInside);
        // The callback is released once finish() returns, so whatever it captured does not linger.
        QVERIFY(probeGone);
        // The request the callback presented is pending, in a window of its own.
        QVERIFY(f.center().request());
        QVERIFY(f.windows().windowState(WindowKey::filePicker(AppID::files)));
        QCOMPARE(f.cancels, 0);
    }

    void finishingWithNothingCancels_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::newRow("none") << false;
        QTest::newRow("an empty list") << true;
    }

    void finishingWithNothingCancels()
    {
        QFETCH(bool, emptyList);
        FolderPickerCenterFixture f;
        f.center().present(f.request());
        // No list and a list without entries are different values of the optional, and both have
        // to count as a cancel.
        f.center().finish(emptyList ? std::optional<QList<QUrl>>(QList<QUrl>{}) : std::nullopt);
        QCOMPARE(f.cancels, 1);
        QVERIFY(f.delivered.isEmpty());
        // Nothing is pending any more, so even a real location reaches neither callback.
        f.center().finish(QList<QUrl>{QUrl::fromLocalFile("/x")});
        QCOMPARE(f.cancels, 1);
        QVERIFY(f.delivered.isEmpty());
    }

    void closingThePickerWindowCancelsAndRemembersTheFolder_data()
    {
        QTest::addColumn<bool>("everything");
        QTest::newRow("its close control") << false;
        QTest::newRow("shutting down closes everything") << true;
    }

    void closingThePickerWindowCancelsAndRemembersTheFolder()
    {
        QFETCH(bool, everything);
        FolderPickerCenterFixture f;
        QVERIFY(QDir(f.folder.path()).mkpath("Sub"));
        FolderPickerRequest request = f.request();
        request.rememberKey = "closing";
        f.center().present(std::move(request));
        // The centre reports the new folder straight after go(), with no wait for its listing.
        f.shownPanel().go(QUrl::fromLocalFile(f.folder.path() + "/Sub"));
        QCOMPARE(f.center().shownFolder(), QUrl::fromLocalFile(f.folder.path() + "/Sub"));

        // No app window is open, so the request belongs to Files.
        const WindowKey key = WindowKey::filePicker(AppID::files);
        if (everything)
            f.state.shutDown();
        else
            f.windows().close(key);
        QCOMPARE(f.cancels, 1);
        QVERIFY(!f.center().request());
        QVERIFY(!f.windows().windowState(key));
        // A cancelled request remembers too, and it is the folder shown at the end that is kept,
        // not the start.
        QCOMPARE(f.defaults().stringValue("filePanel.last.closing"), f.folder.path() + "/Sub");
    }

    void aTakenSaveNameIsReplacedOnlyOnYes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("a file, yes") << "Existing.txt" << true << true;
        QTest::newRow("a file, no") << "Existing.txt" << false << false;
        // Answering yes makes no difference for a folder.
        QTest::newRow("a folder is never replaced") << "Sub" << true << false;
    }

    void aTakenSaveNameIsReplacedOnlyOnYes()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(bool, replaced);
        FolderPickerCenterFixture f;
        FilesFixtures::touch(f.folder.path() + "/Existing.txt");
        QVERIFY(QDir(f.folder.path()).mkpath("Sub"));
        f.center().present(f.request(FolderPickerMode::save(name)));
        f.shownPanel().accept();
        // The question may come some time after accept(), so this polls for it. Until it is
        // answered nothing may be delivered.
        QTRY_VERIFY(f.confirm().hasRequest());
        QVERIFY(f.confirm().title().contains(name));
        QVERIFY(f.delivered.isEmpty());
        // A folder is only told about.
        QCOMPARE(f.confirm().cancellable(), name != "Sub");

        f.confirm().answer(yes);
        const QUrl target = QUrl::fromLocalFile(f.folder.path() + "/" + name);
        QCOMPARE(f.delivered, replaced ? QList<QList<QUrl>>{{target}} : QList<QList<QUrl>>{});
        // Without a replacement the request stays pending, so another name can still be chosen,
        // and that does not count as a cancel.
        QCOMPARE(f.center().request().has_value(), !replaced);
        QCOMPARE(f.cancels, 0);
    }

    // The question about replacing can outlast the request that raised it. Here a newer request
    // has taken its place when the yes arrives, and the answer must reach neither of them: the
    // first has already been cancelled, and the second never asked.
    void aReplaceAnswerForAnEndedRequestDeliversNothing()
    {
        FolderPickerCenterFixture f;
        FilesFixtures::touch(f.folder.path() + "/Existing.txt");
        f.center().present(f.request(FolderPickerMode::save("Existing.txt")));
        f.shownPanel().accept();
        QTRY_VERIFY(f.confirm().hasRequest());
        int laterDeliveries = 0;
        FolderPickerRequest later = f.request();
        later.done = [&](const QList<QUrl> &) { ++laterDeliveries; };
        f.center().present(std::move(later));
        QCOMPARE(f.cancels, 1);

        f.confirm().answer(true);
        QVERIFY(f.delivered.isEmpty());
        QCOMPARE(laterDeliveries, 0);
        // The late answer must not end the newer request either.
        QVERIFY(f.center().request());
    }

    // A builder remembers under its title unless given a key, so builders with one title share a
    // folder; it starts where the last request of that key ended and hands over one location.
    void buildersStartInTheRememberedFolder()
    {
        FolderPickerCenterFixture f;
        const QUrl documents = AppPaths::documents();
        const QUrl sub = QUrl::fromLocalFile(f.folder.path());
        QList<QUrl> chosen;
        FilePanel::chooseFolder(f.center(), "Choose a Download Folder", documents, "Choose", false, std::nullopt,
            [&](const QUrl &url) { chosen.append(url); });
        QCOMPARE(f.center().request()->rememberKey, std::optional<QString>("Choose a Download Folder"));
        QCOMPARE(f.center().request()->start, documents);
        QCOMPARE(f.center().request()->mode.kind, FolderPickerMode::Kind::folder);
        // Accepting a folder picker with nothing selected hands over the folder shown, so going to
        // sub is enough to choose it.
        f.shownPanel().go(sub);
        f.center().panel()->accept();
        QCOMPARE(chosen, QList<QUrl>{sub});

        FilePanel::save(f.center(), "Choose a Download Folder", "a.txt", documents, "Save", false, std::nullopt, {});
        // The title is the same as before, so the remembered sub wins over the documents folder
        // passed in, which is kept as the fallback.
        QCOMPARE(f.center().request()->start, sub);
        QCOMPARE(f.center().request()->fallback, documents);
        FilePanel::chooseFile(f.center(), "Open", documents, {"text/plain"}, "Open", true, QString("text"), {});
        // A key given by the caller takes the place of the title, here "text" instead of "Open",
        // so this builder does not share a folder with others of its title.
        QCOMPARE(f.center().request()->rememberKey, std::optional<QString>("text"));
        QCOMPARE(f.center().request()->mode.types, QStringList{"text/plain"});
        QVERIFY(f.center().request()->includeMac);
    }
};

ORVO_TEST_MAIN(FolderPickerCenterTest)
#include "tst_folderpickercenter.moc"
