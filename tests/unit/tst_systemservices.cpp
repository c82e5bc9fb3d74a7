#include "App/SystemServices.h"
#include "Platform/HostDisk.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Browser/BrowserHistory.h"
#include "CChromium/ExplorerUpdate.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/DownloadItem.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/SearchEngine.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FileListing.h"
#include "Model/Hardware/BatteryMonitor.h"
#include "Core/Regional/HostLocale.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlaybackPosition.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/SoundFX.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/UserDefaults.h"

#include "EngineSigning.h"
#include "HostFileSystemFake.h"
#include "ManualClock.h"
#include "SoftwareUpdateFixture.h"
#include "TestMain.h"
#include "TextEditTesting.h"
#include "TestServices.h"
#include "WavFile.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrlQuery>

#include <csignal>
#include <sys/stat.h>

namespace {

QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Opens a file in the editor and waits until it is read; null when the read failed.
TextDocument *openAndRead(TextEditModel &editor, const QString &path)
{
    editor.open(QUrl::fromLocalFile(path));
    QPointer<TextDocument> document = editor.current();
    if (!document || !QTest::qWaitFor([&] { return !document || !document->loading(); }, OrvoTest::kWaitMs))
        return nullptr;
    return document;
}

// Whether a start shows, in the Text Editor's window, one untitled document holding the text the
// last ending kept.
bool showsKeptText(SystemServices &root, const QString &text)
{
    TextEditModel &editor = root.textEdit();
    if (!QTest::qWaitFor([&editor] { return !editor.documents().isEmpty(); }, OrvoTest::kWaitMs))
        return false;
    TextDocument *kept = editor.documents().first();
    return editor.documents().size() == 1 && kept->url().isEmpty() && kept->text()->toPlainText() == text
           && editor.unsavedUntitled() == kept
           && root.system().windows().windowState(WindowKey::app(AppID::textEdit)).has_value();
}

// Counts the ends of the program instead of ending it, once Files' start-up work has settled, so
// that a quit waits only for what the test starts.
std::shared_ptr<int> countedExits(SystemServices &root)
{
    auto exits = std::make_shared<int>(0);
    root.lifecycle().setExit([exits] { ++*exits; });
    // A warning fails the test.
    if (!QTest::qWaitFor([&root] { return root.files().operations().pendingOperations() == 0; }, OrvoTest::kWaitMs))
        qWarning("Files' start-up work never settled");
    return exits;
}

// Holds the one worker of item tag edits, as a disk that hangs does, until release is released.
void holdTagEdits(SystemServices &root, QSemaphore &release, QObject &context)
{
    root.tags().editItems(
        &context,
        [&release] {
            release.acquire();
            return QStringList();
        },
        [](const QStringList &) {});
}

PowerSourceReading battery(bool charging)
{
    PowerSourceReading reading;
    reading.currentCapacity = 50;
    reading.maxCapacity = 100;
    reading.isCharging = charging;
    return reading;
}

} // namespace

// What the composition root connects between the services it makes.
class SystemServicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No edit is lost when the system goes away: the Text Editor's quit handler saves on every
    // power-off path, on quitting the editor and when the program ends.
    void everyWayOutSavesEditedDocuments_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("restart") << "restart";
        QTest::newRow("shut down") << "shutDown";
        QTest::newRow("restart for update") << "restartForUpdate";
        QTest::newRow("quit the editor") << "quit";
        QTest::newRow("quit the program") << "program";
    }
    void everyWayOutSavesEditedDocuments()
    {
        QFETCH(QString, way);
        ManualClock clock;
        TestServices services(&clock);
        SystemState &system = services.root().system();
        TextEditModel &editor = services.root().textEdit();
        QTemporaryDir dir;
        const QString edited = dir.filePath("edited.txt");
        const QString clean = dir.filePath("clean.txt");
        QFile(clean).open(QIODevice::WriteOnly);
        QFile(edited).open(QIODevice::WriteOnly);
        TextDocument *editedDocument = openAndRead(editor, edited);
        QVERIFY(openAndRead(editor, clean));
        typeAtEnd(editedDocument, "new words");

        if (way == "quit") {
            system.windows().quit(AppID::textEdit);
        } else if (way == "program") {
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            qApp->exec();
        } else {
            QVERIFY(QMetaObject::invokeMethod(&system, way.toLatin1().constData()));
        }

        QTRY_COMPARE(contents(edited), QString("new words"));
        QCOMPARE(contents(clean), QString());
    }

    // A document that cannot be written, or untitled text, stops every way out of the system before
    // anything is torn down: the system stays on, every app as it was (Explorer's tabs, a running
    // download, Files' watch), and the user is told or asked. Quitting only the Text Editor keeps
    // untitled text, so it stops for the unwritable document alone. A disk that does not answer
    // stops the way out as a refused write does, and holds nothing up for good.
    void aDocumentNotSavedStopsTheWayOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("fault");
        const QList<std::pair<const char *, QString>> ways = {{"restart", "restart"},
                                                              {"shut down", "shutDown"},
                                                              {"the update's restart", "restartForUpdate"},
                                                              {"quit the program", "quitAsked"}};
        for (const auto &[name, way] : ways) {
            QTest::addRow("%s, a document that can't be written", name) << way << "refused";
            QTest::addRow("%s, untitled text", name) << way << "untitled";
        }
        QTest::newRow("quit the editor, a document that can't be written") << "quit" << "refused";
        QTest::newRow("quit the program, a document on a disk that does not answer") << "quitAsked" << "unanswered";
    }
    void aDocumentNotSavedStopsTheWayOut()
    {
        QFETCH(QString, way);
        QFETCH(QString, fault);
        const bool untitled = fault == "untitled";
        ManualClock clock;
        ChromiumRuntime noEngine(ChromiumRuntime::Options{});
        HostFileSystemFake disk;
        TestServices services(&clock, disk);
        const auto release = qScopeGuard([&disk] { disk.release(); });
        SystemServices &root = services.root();
        root.startBrowser(noEngine);
        SystemState &system = root.system();
        int relaunches = 0;
        system.setPowerActions([&] { ++relaunches; }, [&] { ++relaunches; });
        system.finishBoot();
        WindowTable &windows = system.windows();
        windows.open(AppID::files);
        QTRY_VERIFY(!root.files().loading() && root.files().isWatching());
        windows.open(AppID::explorer);
        ExplorerModel &explorer = *root.browser()->mainModel();
        explorer.newTabWithURL(QUrl("https://example.org/"));
        const QList<BrowserTab *> tabs = explorer.tabs();
        int cancels = 0;
        DownloadItem *download = root.browser()->downloads().begin(QStringLiteral("big.iso"), [&] { ++cancels; });

        windows.open(AppID::textEdit);
        TextEditModel &editor = root.textEdit();
        QTemporaryDir dir;
        if (untitled) {
            editor.newDocument();
            typeAtEnd(editor.current(), "draft");
        } else {
            QVERIFY(QDir(dir.path()).mkpath("gone"));
            const QString path = dir.filePath("gone/away.txt");
            QFile(path).open(QIODevice::WriteOnly);
            TextDocument *document = openAndRead(editor, path);
            QVERIFY(document);
            if (fault == "unanswered")
                disk.holdWrites(dir.filePath("gone"));
            else
                QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
            typeAtEnd(document, "kept");
        }

        if (way == "quit")
            windows.quit(AppID::textEdit);
        else if (way == "quitAsked")
            root.lifecycle().quitAsked();
        else
            QVERIFY(QMetaObject::invokeMethod(&system, way.toLatin1().constData()));
        clock.advance(2000);

        QCOMPARE(relaunches, 0);
        QVERIFY(!root.lifecycle().isQuitting());
        QCOMPARE(system.phase(), SystemState::Phase::desktop);
        QCOMPARE(windows.runningApps(), (QSet<AppID>{AppID::files, AppID::explorer, AppID::textEdit}));
        QVERIFY(windows.windowState(WindowKey::app(AppID::textEdit)));
        QCOMPARE(explorer.tabs(), tabs);
        QCOMPARE(download->state(), DownloadItem::State::downloading);
        QCOMPARE(cancels, 0);
        QVERIFY(root.files().isWatching());
        if (untitled) {
            QCOMPARE(root.confirm().title(), QStringLiteral("Discard “Untitled”?"));
            QVERIFY(system.overlays().banners().isEmpty());
        } else {
            QCOMPARE(system.overlays().banners().size(), 1);
            QCOMPARE(system.overlays().banners().first().app, AppID::textEdit);
            QCOMPARE(system.overlays().banners().first().title, QStringLiteral("Documents Not Saved"));
        }
    }

    // A text file opened in Files is kept by the Text Editor's model, read, and kept once.
    void aTextFileOpenedInFilesIsKeptForTheEditor()
    {
        TestServices services;
        FilesModel &files = services.root().files();
        QTemporaryDir dir;
        const QString path = dir.filePath("Notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first line\n");
        file.close();
        const FileItem item = *FileListing::item(HostDisk(), QUrl::fromLocalFile(path));

        files.operations().open(item);
        files.operations().open(item);
        const QList<TextDocument *> documents = services.root().textEdit().documents();
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents[0]->url(), QUrl::fromLocalFile(path));
        QTRY_VERIFY(!documents[0]->loading());
        QCOMPARE(documents[0]->text()->toPlainText(), QString("first line\n"));
        QVERIFY(!documents[0]->edited());
    }

    // Quitting Files stops watching its folder; opening it again shows the folder as it is now
    // and watches it again.
    void quittingFilesStopsWatchingUntilItOpensAgain()
    {
        TestServices services;
        FilesModel &files = services.root().files();
        WindowTable &windows = services.root().system().windows();
        windows.open(AppID::files);
        QTRY_VERIFY(!files.loading() && files.isWatching());
        const int before = files.itemCount();
        windows.quit(AppID::files);
        QVERIFY(!files.isWatching());

        QFile made(files.current().toLocalFile() + "/Made while closed.txt");
        QVERIFY(made.open(QIODevice::WriteOnly));
        windows.open(AppID::files);
        QTRY_VERIFY(!files.loading() && files.isWatching());
        QCOMPARE(files.itemCount(), before + 1);
    }

    void pluggingInPlaysTheChargingSoundAtTheSystemVolume()
    {
        qunsetenv("ORVO_MUTE");
        ManualClock clock;
        TestServices services(&clock);
        services.power.battery = battery(false);
        SystemServices &root = services.root();
        root.system().preferences().setVolume(0.4);
        clock.advance(5000);
        QVERIFY(!root.sounds().player("charging.m4a"));
        services.power.battery = battery(true);
        clock.advance(5000);
        const AudioPlayer *player = root.sounds().player("charging.m4a");
        QVERIFY(player);
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(player->volume(), 0.4f);
        qputenv("ORVO_MUTE", "1");
    }

    void closingThePendingPickerCancelsItsRequestOnce()
    {
        ManualClock clock;
        TestServices services(&clock);
        SystemState &system = services.root().system();
        FolderPickerCenter &pickers = services.root().folderPicker();
        system.windows().open(AppID::files);
        clock.advance(0);
        int cancels = 0;
        int completions = 0;
        FolderPickerRequest request;
        request.mode = FolderPickerMode::save(QStringLiteral("Untitled.txt"));
        request.done = [&](const QList<QUrl> &) { ++completions; };
        request.cancelled = [&] { ++cancels; };
        pickers.present(std::move(request));
        const WindowKey picker = WindowKey::filePicker(AppID::files);
        QCOMPARE(pickers.windowKey(), std::optional<WindowKey>(picker));
        QCOMPARE(system.windows().windowState(picker)->pickerSize, std::optional<QSizeF>(QSizeF(646, 414)));
        QCOMPARE(system.windows().zOrder().last(), picker);
        system.windows().close(picker);
        QCOMPARE(cancels, 1);
        QCOMPARE(completions, 0);
        QVERIFY(!system.windows().windowState(picker));
        QCOMPARE(pickers.windowKey(), std::nullopt);

        // Powering off ends a pending request too.
        FolderPickerRequest another;
        another.cancelled = [&] { ++cancels; };
        pickers.present(std::move(another));
        system.shutDown();
        QCOMPARE(cancels, 2);
        QCOMPARE(pickers.windowKey(), std::nullopt);
    }

    void filesOpensAppsThroughTheWindowTable()
    {
        ManualClock clock;
        TestServices services(&clock);
        services.root().fileOperations().open(FileItem::appEntry(AppID::music));
        QVERIFY(services.root().system().windows().isOpen(AppID::music));
    }

    // A write of the system's own files that failed is told as a banner of the app it belongs to.
    void aFailedSaveOfTheSystemsFilesIsTold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("app");
        QTest::addColumn<QString>("title");
        QTest::newRow("settings") << "settings" << int(AppID::settings) << "Settings Not Saved";
        QTest::newRow("trash") << "trash" << int(AppID::files) << "Trash Not Saved";
        QTest::newRow("history") << "history" << int(AppID::explorer) << "History Not Saved";
        QTest::newRow("music library") << "music library" << int(AppID::music) << "Music Library Not Saved";
        QTest::newRow("lyrics") << "lyrics" << int(AppID::music) << "Lyrics Not Saved";
    }
    void aFailedSaveOfTheSystemsFilesIsTold()
    {
        QFETCH(QString, file);
        QFETCH(int, app);
        QFETCH(QString, title);
        ManualClock clock;
        ChromiumRuntime noEngine(ChromiumRuntime::Options{});
        TestServices services(&clock);
        services.root().startBrowser(noEngine);
        const QString reason = QStringLiteral("The disk is full");
        if (file == "settings")
            Q_EMIT services.root().defaults().saveFailed(reason);
        else if (file == "trash")
            Q_EMIT services.root().fileOperations().trashRecordNotSaved(reason);
        else if (file == "music library")
            Q_EMIT services.root().music().sourcesNotSaved().told(reason);
        else if (file == "lyrics")
            Q_EMIT services.root().music().lyricsNotSaved().told(reason);
        else
            Q_EMIT services.root().browser()->history().saveFailed(reason);
        const QList<Banner> banners = services.root().system().overlays().banners();
        QCOMPARE(banners.size(), 1);
        QCOMPARE(int(banners.first().app), app);
        QCOMPARE(banners.first().title, title);
        QVERIFY(banners.first().message.startsWith(reason + '.'));
    }

    // Lyrics refused for their size are told as a banner of Music naming the file.
    void lyricsTooLargeToImportAreTold()
    {
        ManualClock clock;
        TestServices services(&clock);
        Q_EMIT services.root().music().lyrics().importTooLarge(QStringLiteral("huge.lrc"));
        const QList<Banner> banners = services.root().system().overlays().banners();
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners.first().app, AppID::music);
        QCOMPARE(banners.first().title, QStringLiteral("Lyrics Not Imported"));
        QVERIFY(banners.first().message.contains(QStringLiteral("“huge.lrc”")));
    }

    // Search's web row asks the browser's engine of normal windows, follows a change of it, and
    // opens its address as Explorer's request; the private windows' engine plays no part.
    void searchesTheWebWithTheBrowsersEngine()
    {
        ManualClock clock;
        // Before the root, which uses it until it goes; without an engine the browser still runs.
        ChromiumRuntime noEngine(ChromiumRuntime::Options{});
        TestServices services(&clock);
        services.root().startBrowser(noEngine);
        BrowserPrefs &prefs = services.root().browser()->prefs();
        SearchResultsModel &search = services.root().search();
        const auto webRow = [&search]() -> int {
            for (int row = 0; row < search.rowCount(); ++row) {
                if (search.data(search.index(row), SearchResultsModel::ResultIdRole).toString() == u"web")
                    return row;
            }
            return -1;
        };
        search.setQuery(QStringLiteral("lemon tart"));
        QCOMPARE(search.data(search.index(webRow()), SearchResultsModel::SubtitleRole).toString(), u"Google");

        prefs.search()->setPrivateSearchEngine(SearchEngine::duckDuckGo);
        prefs.search()->setSearchEngine(SearchEngine::baidu);
        search.setQuery(QStringLiteral("lemon tart "));
        const int row = webRow();
        QCOMPARE(search.data(search.index(row), SearchResultsModel::SubtitleRole).toString(), u"Baidu");
        search.activate(row);
        const QUrl request = services.root().system().pages().explorerRequest();
        QCOMPARE(request.host(), u"www.baidu.com");
        QCOMPARE(QUrlQuery(request).queryItemValue(QStringLiteral("wd"), QUrl::FullyDecoded), u"lemon tart");
    }

    // A restart with an update staged hands it to the swap, which reopens the new version once it is
    // in place: the program only quits, since a relaunch of its own would start the old version
    // beside the swap. Without an update a restart relaunches.
    void aRestartWithAStagedUpdateReopensThroughTheSwap_data()
    {
        QTest::addColumn<bool>("staged");
        QTest::newRow("an update staged") << true;
        QTest::newRow("none") << false;
    }
    void aRestartWithAStagedUpdateReopensThroughTheSwap()
    {
        QFETCH(bool, staged);
        QVERIFY(LoopbackHttpServer::trustTestCA());
        SoftwareUpdateFixture f;
        auto services = std::make_unique<TestServices>(&f.clock, TestServices::unansweredWeather(), f.api, f.setup);
        SystemServices &root = services->root();
        int relaunches = 0;
        int exits = 0;
        root.lifecycle().setRelaunch([&relaunches] { ++relaunches; });
        root.lifecycle().setExit([&exits] { ++exits; });
        if (staged) {
            const QByteArray zip = f.archive();
            f.serve(f.record(zip), zip);
            root.softwareUpdate().download(releaseOf(f.record(zip)), false);
            QTRY_VERIFY(!root.softwareUpdate().staged().isEmpty());
        }
        root.system().finishBoot();
        root.system().restart();
        f.clock.advance(1200);
        QCOMPARE(relaunches, staged ? 0 : 1);
        QCOMPARE(root.lifecycle().isQuitting(), staged);
        QTRY_COMPARE(exits, staged ? 1 : 0);

        // The program ends; the swap puts the new version in place and reopens it.
        services.reset();
        if (staged) {
            QTRY_COMPARE(f.installedProgram(), QByteArray("new 101"));
            QTRY_COMPARE(EngineSigning::readAll(f.dir.filePath("reopened")), QByteArray("reopened"));
        } else {
            QCOMPARE(f.installedProgram(), QByteArray("old 100"));
        }
    }

    // The engine's update feed is asked at the account API the root was given, as the account is.
    void theEnginesUpdateFeedIsAtTheGivenAccountApi()
    {
        ManualClock clock;
        ChromiumRuntime noEngine(ChromiumRuntime::Options{});
        TestServices services(&clock, TestServices::unansweredWeather(), QUrl(QStringLiteral("https://accounts.test/v2/")));
        services.root().startBrowser(noEngine);
        const QUrl feed = services.root().browser()->update().request(false, 7, 1000).url();
        QCOMPARE(feed.toString(QUrl::RemoveQuery), QStringLiteral("https://accounts.test/v2/app-updates/explorer"));
    }

    // The player follows the system's volume; quitting Music quits it; and when the program ends
    // the song's position is saved before the defaults are written for the last time.
    // The storefronts the music lookups search follow the region chosen in Settings at once, and
    // the host's again once the choice is cleared.
    void musicLookupsFollowTheChosenRegion()
    {
        ManualClock clock;
        TestServices services(&clock);
        Preferences &preferences = services.root().system().preferences();
        const MusicWeb &web = services.root().music().web();
        RegionalSettings choices = preferences.regionalChoices();
        for (const QString &region : {QStringLiteral("JP"), QStringLiteral("FR")}) {
            choices.region = region;
            preferences.setRegionalChoices(choices);
            QCOMPARE(web.region(), std::optional<QString>(region));
        }
        choices.region.reset();
        preferences.setRegionalChoices(choices);
        QCOMPARE(web.region(), HostLocale::region());
    }

    void musicFollowsTheSystemAndIsSavedAtTheEnd()
    {
        ManualClock clock;
        TestServices services(&clock);
        SystemState &system = services.root().system();
        MusicPlayer &player = services.root().music().player();
        QCOMPARE(player.volume(), system.preferences().volume());
        system.preferences().setVolume(0.3);
        QCOMPARE(player.volume(), 0.3);

        QTemporaryDir dir;
        Track track;
        track.id = QStringLiteral("song");
        track.path = dir.filePath(QStringLiteral("song.wav"));
        QVERIFY(writeWav(track.path, 48000, 2, std::vector<float>(48000 * 2 * 4, 0.1f)));
        system.windows().open(AppID::music);
        player.play(track);
        QTRY_VERIFY(player.isPlaying());
        system.windows().quit(AppID::music);
        QVERIFY(!player.hasTrack());
        QCOMPARE(player.savedPlayback()->trackID, QStringLiteral("song"));

        player.play(track);
        player.seek(2.5);
        AppLifecycle &lifecycle = services.root().lifecycle();
        const std::shared_ptr<int> exits = countedExits(services.root());
        services.root().defaults().remove(QLatin1String(MusicPlaybackPosition::kKey));
        lifecycle.requestQuit();
        clock.advance(0);
        QCOMPARE(*exits, 1);
        UserDefaults written(services.defaultsPath(), clock);
        const std::optional<QByteArray> saved = written.dataValue(QLatin1String(MusicPlaybackPosition::kKey));
        QVERIFY(saved);
        QVERIFY(std::abs(MusicPlaybackPosition::decoded(*saved)->seconds - 2.5) < 0.1);
    }

    // A quit waits for an edit of item tags still on its way to the disk.
    void quittingWaitsForTagEditsUnderWay()
    {
        ManualClock clock;
        TestServices services(&clock);
        AppLifecycle &lifecycle = services.root().lifecycle();
        const std::shared_ptr<int> exits = countedExits(services.root());
        QSemaphore release;
        QObject context;
        holdTagEdits(services.root(), release, context);
        lifecycle.requestQuit();
        clock.advance(0);
        QCOMPARE(lifecycle.pendingWork(), 1);
        clock.advance(AppLifecycle::pendingWorkCheckMs * 3);
        QCOMPARE(*exits, 0);
        release.release();
        QTRY_VERIFY(services.root().tags().pendingItemEdits() == 0);
        clock.advance(AppLifecycle::pendingWorkCheckMs);
        QCOMPARE(*exits, 1);
    }

    // A quit held by a tag change on a disk that hangs can be stopped; the next start tells what it
    // went on without, once.
    void aQuitStoppedBeforeATagChangeTellsOfItNextTime()
    {
        QTemporaryDir dir;
        const QUrl letter = QUrl::fromLocalFile(dir.filePath(QStringLiteral("letter.txt")));
        QFile(letter.toLocalFile()).open(QIODevice::WriteOnly);
        QString defaults;
        {
            ManualClock clock;
            TestServices services(&clock);
            AppLifecycle &lifecycle = services.root().lifecycle();
            const std::shared_ptr<int> exits = countedExits(services.root());
            // The change waits behind a held one.
            QSemaphore release;
            auto released = qScopeGuard([&release] { release.release(); });
            QObject context;
            holdTagEdits(services.root(), release, context);
            services.root().files().operations().toggleTag(FinderTag::red, QSet<QUrl>{letter});

            lifecycle.requestQuit();
            clock.advance(0);
            QCOMPARE(lifecycle.pendingWork(), 2);
            QCOMPARE(lifecycle.pendingWorkNames(), QStringList{"The tags of “letter.txt”"});
            lifecycle.stopWaiting();
            QCOMPARE(*exits, 1);
            defaults = dir.filePath(QStringLiteral("defaults.json"));
            QVERIFY(QFile::copy(services.defaultsPath(), defaults));
        }
        {
            TestServices next(defaults);
            const ConfirmCenter &confirm = next.root().confirm();
            QVERIFY(confirm.request());
            QCOMPARE(confirm.title(), QString("Changes Not Finished"));
            QCOMPARE(confirm.message(),
                     QString("OrvoOS quit before these changes were written:\nThe tags of “letter.txt”\n1 other change to files"));
            next.root().defaults().flush();
            QVERIFY(QFile::remove(defaults));
            QVERIFY(QFile::copy(next.defaultsPath(), defaults));
        }
        TestServices later(defaults);
        QVERIFY(!later.root().confirm().request());
    }

    // A quit waits for a document's write under way, whoever ends the program.
    void quittingWaitsForADocumentsWriteUnderWay()
    {
        ManualClock clock;
        TestServices services(&clock);
        AppLifecycle &lifecycle = services.root().lifecycle();
        const std::shared_ptr<int> exits = countedExits(services.root());
        TextEditModel &editor = services.root().textEdit();
        QTemporaryDir dir;
        editor.newDocument();
        typeAtEnd(editor.current(), "written before the end");
        // Saved as: untitled until written, so no later save takes it.
        editor.save(editor.current(), QStringLiteral("Letter.rtf"), QUrl::fromLocalFile(dir.path()));

        lifecycle.requestQuit();
        clock.advance(0);
        QCOMPARE(lifecycle.pendingWork(), 1);
        QCOMPARE(*exits, 0);
        QTRY_COMPARE(editor.pendingWrites(), 0);
        clock.advance(AppLifecycle::pendingWorkCheckMs);
        QCOMPARE(*exits, 1);
        QVERIFY(contents(dir.filePath("Letter.rtf")).contains("written before the end"));
    }

    // The host ending the program asks nobody and may not wait: at its signal, what has a file is
    // written and untitled text is kept, and the next start shows that text again, untitled, until
    // it is discarded.
    void untitledTextOutlivesATerminateSignal()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        QFile(path).open(QIODevice::WriteOnly);
        {
            ManualClock clock;
            TestServices services(&clock);
            TextEditModel &editor = services.root().textEdit();
            TextDocument *notes = openAndRead(editor, path);
            QVERIFY(notes);
            typeAtEnd(notes, "typed last");
            editor.newDocument();
            typeAtEnd(editor.current(), "never saved");
            editor.newDocument();
            AppLifecycle &lifecycle = services.root().lifecycle();
            lifecycle.installSignalHandlers();
            ::raise(SIGTERM);
            QTRY_VERIFY(lifecycle.isQuitting());
            // Before the quit has waited for anything.
            QCOMPARE(contents(path), QString("typed last"));
        }

        for (int start = 0; start < 2; ++start) {
            ManualClock clock;
            TestServices next(&clock);
            TextEditModel &editor = next.root().textEdit();
            QVERIFY(showsKeptText(next.root(), "never saved"));
            // The first start goes without a word, as a crash would end it; the second discards.
            if (start == 1) {
                QVERIFY(!editor.askBeforeLeaving());
                next.root().confirm().answer(true);
                QVERIFY(editor.documents().isEmpty());
            }
        }
        QVERIFY(QDir(AppPaths::supportDir() + "/Text Editor Recovery").isEmpty());
    }

    // An edit whose file can't be written at the host's signal, refused or held by a disk that does
    // not answer, holds up neither the signal nor the quit: it is kept as untitled text is, and the
    // next start shows it.
    void editsThatCantBeWrittenOutliveATerminateSignal_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("its folder gone") << true;
        QTest::newRow("a disk that does not answer") << false;
    }
    void editsThatCantBeWrittenOutliveATerminateSignal()
    {
        QFETCH(bool, answers);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("letters"));
        const QString path = dir.filePath("letters/letter.txt");
        QFile(path).open(QIODevice::WriteOnly);
        {
            ManualClock clock;
            HostFileSystemFake disk;
            TestServices services(&clock, disk);
            const auto release = qScopeGuard([&disk] { disk.release(); });
            TextEditModel &editor = services.root().textEdit();
            TextDocument *letter = openAndRead(editor, path);
            QVERIFY(letter);
            if (answers)
                QVERIFY(QDir(dir.filePath("letters")).removeRecursively());
            else
                disk.holdWrites(dir.filePath("letters"));
            typeAtEnd(letter, "Dear Ann,");
            AppLifecycle &lifecycle = services.root().lifecycle();
            const std::shared_ptr<int> exits = countedExits(services.root());
            lifecycle.installSignalHandlers();
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("letter.txt.*could not be written"));
            ::raise(SIGTERM);
            QTRY_VERIFY(lifecycle.isQuitting());
            clock.advance(0);
            QCOMPARE(*exits, 1);
        }

        ManualClock clock;
        TestServices next(&clock);
        QVERIFY(showsKeptText(next.root(), "Dear Ann,"));
        QVERIFY(!next.root().textEdit().askBeforeLeaving());
        next.root().confirm().answer(true);
    }

    // Kept text the next start can't read is not passed over in silence: a banner says where it is.
    void keptTextThatCantBeReadIsTold()
    {
        const QString folder = AppPaths::supportDir() + "/Text Editor Recovery";
        QVERIFY(QDir().mkpath(folder));
        const QString fifo = folder + "/0000 kept.txt";
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const auto remove = qScopeGuard([&fifo] { QFile::remove(fifo); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        ManualClock clock;
        TestServices services(&clock);
        const Overlays &overlays = services.root().system().overlays();
        QTRY_COMPARE(overlays.banners().size(), 1);
        QCOMPARE(overlays.banners().first().app, AppID::textEdit);
        QCOMPARE(overlays.banners().first().title, QStringLiteral("Kept Text Not Opened"));
        QVERIFY(overlays.banners().first().message.contains(folder));
    }
};

ORVO_TEST_MAIN(SystemServicesTest)
#include "tst_systemservices.moc"
