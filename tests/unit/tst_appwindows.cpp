/*
 * Checks how windows open, get their names and close for an app that supplies their models, and
 * how leaving asks the apps first. An opening goes from openWindow() to the fake's makeWindow(),
 * whose key then stands for the window in the table; a closing comes back to windowClosed() with
 * that key. The fixture registers the fake for Explorer, while Files and Music have no models and
 * show the other side. The quit checks and handlers are lambdas that write their turn into a list.
 */
#include "Model/Menus/WindowMenu.h"
#include "Model/SystemState/SystemState.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "AppIDMetaType.h"
#include "TestMain.h"

#include <QSignalSpy>

#include <memory>

namespace {

// An app's side of its windows that keeps a plain object per window, named by its object name,
// and records what the table asked. It makes Explorer's kind of key but needs no browser.
class FakeAppWindows : public AppWindowModels
{
public:
    // The request is noted before any refusal, so asked counts calls and not windows. No key means
    // that no window may open.
    std::optional<WindowKey> makeWindow(const NewWindow &window) override
    {
        asked.append(window.isPrivate);
        if (refuse)
            return std::nullopt;
        // A model handed in is used as it is, otherwise a plain one is made. Either way the fake
        // becomes its parent and deletes it at the latest when it goes itself.
        QObject *model = window.model ? window.model : new QObject;
        model->setParent(this);
        // A new UUID each time keeps two windows of the same app apart.
        const WindowKey key = WindowKey::browser(QUuid::createUuid());
        models.insert(key, model);
        return key;
    }
    QObject *model(const WindowKey &key) const override { return models.value(key); }
    QString windowTitle(const WindowKey &key) const override
    {
        const QObject *model = models.value(key);
        return model ? model->objectName() : QString();
    }
    // take() removes the entry at once, so model() gives null from here on, while deleteLater()
    // keeps the object alive until events are next processed. An unknown key is noted and
    // otherwise ignored.
    void windowClosed(const WindowKey &key) override
    {
        closed.append(key);
        if (QObject *model = models.take(key))
            model->deleteLater();
    }

    QHash<WindowKey, QObject *> models;
    QList<bool> asked;
    QList<WindowKey> closed;
    bool refuse = false;
};

struct AppWindowsFixture
{
    AppWindowsFixture() { windows().apps().registerWindows(AppID::explorer, *app); }
    WindowTable &windows() { return state.windows(); }
    // The titles of the window entries in the menu's order; items without plainTitle are left out.
    QStringList listed()
    {
        QStringList titles;
        for (const MenuItem &item : WindowMenu::items(windows())) {
            if (item.plainTitle)
                titles.append(item.title);
        }
        return titles;
    }

    // The order of these members matters: the parts are built from the clock, and the state from
    // both. The fake comes last, so it exists when the constructor registers it and is destroyed
    // before the table that knew it.
    ManualClock clock;
    SystemParts parts{clock};
    SystemState state{clock, parts.defaults, parts.localization, parts.confirm};
    std::unique_ptr<FakeAppWindows> app = std::make_unique<FakeAppWindows>();
};

} // namespace


class AppWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRegisteredAppsWindowsOpenAreNamedAndClose()
    {
        AppWindowsFixture f;
        QSignalSpy modelsChanged(&f.windows().apps(), &AppWindows::modelsChanged);
        f.windows().open(AppID::files);
        f.clock.advance(0);

        const std::optional<WindowKey> key = f.windows().apps().openWindow(AppID::explorer, {.isPrivate = true});
        QVERIFY(key);
        QCOMPARE(f.app->asked, QList<bool>{true});
        // The spy was there before the Files window opened, so the single signal shows that a
        // window without a model sends none.
        QCOMPARE(modelsChanged.count(), 1);
        QVERIFY(!f.windows().windowState(*key)->isMinimized);
        QCOMPARE(f.windows().frontWindow(), key);
        QVERIFY(f.windows().runningApps().contains(AppID::explorer));
        QCOMPARE(f.windows().apps().model(*key), f.app->models.value(*key));

        // A model made elsewhere is taken over; the window opens under the point.
        auto *given = new QObject;
        given->setObjectName(QStringLiteral("Notes"));
        const WindowKey other = f.windows().apps().openWindow(AppID::explorer, {.model = given}, QPointF(600, 300)).value();
        QCOMPARE(f.windows().apps().model(other), given);
        QCOMPARE(given->parent(), static_cast<QObject *>(f.app.get()));
        QCOMPARE(f.windows().windowState(other)->frame.center().x(), 600.0);

        // The app names what a window shows; an app with nothing to name, or none registered, is
        // named alone.
        QCOMPARE(f.listed(), (QStringList{"Explorer — Notes", "Explorer", "File"}));

        f.windows().close(other);
        QCOMPARE(f.app->closed, QList<WindowKey>{other});
        QVERIFY(!f.windows().states().contains(other));
        QVERIFY(!f.windows().apps().model(other));
        // Two openings with a model and one closing make three.
        QCOMPARE(modelsChanged.count(), 3);
        QCOMPARE(f.listed(), (QStringList{"Explorer", "File"}));
    }

    // Only the two Explorer windows are reported, as Files registered nothing. They are compared
    // as sets because the order of closing is left open.
    void powerOffTellsTheAppOfEveryWindow()
    {
        AppWindowsFixture f;
        const WindowKey first = f.windows().apps().openWindow(AppID::explorer).value();
        const WindowKey second = f.windows().apps().openWindow(AppID::explorer).value();
        f.windows().open(AppID::files);
        QVERIFY(f.windows().closeEverything());
        QCOMPARE(QSet<WindowKey>(f.app->closed.cbegin(), f.app->closed.cend()), (QSet<WindowKey>{first, second}));
        QVERIFY(f.app->models.isEmpty());
    }

    // Leaving asks every check before any app cleans up: a check that says no leaves every app,
    // window and banner as it was. The program's end cleans up whatever the checks say.
    void aCheckThatSaysNoStopsLeavingBeforeAnyCleanUp()
    {
        AppWindowsFixture f;
        AppWindows &apps = f.windows().apps();
        f.windows().open(AppID::files);
        f.windows().open(AppID::music);
        QStringList ran;
        bool musicAgrees = false;
        apps.setQuitHandler(AppID::files, [&] { ran << "files cleaned up"; });
        apps.setQuitHandler(AppID::music, [&] { ran << "music cleaned up"; });
        // musicAgrees is captured by reference, so setting it later changes the answer without a
        // new check.
        apps.setQuitCheck(AppID::music, [&] {
            ran << "music asked";
            return musicAgrees;
        });

        QVERIFY(!f.windows().closeEverything());
        f.windows().quit(AppID::music);
        // closeEverything() and quit() each asked once and stopped there, before either handler
        // ran.
        QCOMPARE(ran, (QStringList{"music asked", "music asked"}));
        QCOMPARE(f.windows().runningApps(), (QSet<AppID>{AppID::files, AppID::music}));
        QCOMPARE(f.windows().states().size(), 2);

        ran.clear();
        apps.endAll();
        // The check is asked even though its no has no effect here. The handlers may follow in
        // either order, so the rest is compared as a set.
        QCOMPARE(ran.first(), QStringLiteral("music asked"));
        QCOMPARE(QSet<QString>(ran.cbegin() + 1, ran.cend()), (QSet<QString>{"files cleaned up", "music cleaned up"}));

        ran.clear();
        musicAgrees = true;
        f.windows().quit(AppID::music);
        QCOMPARE(ran, (QStringList{"music asked", "music cleaned up"}));
        QVERIFY(!f.windows().runningApps().contains(AppID::music));
    }

    // The three ways to have no model: nobody to ask, an app that declines, and an app that has
    // gone since it registered.
    void noWindowOpensWithoutAModel_data()
    {
        QTest::addColumn<AppID>("app");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("an app that registered nothing") << AppID::music << false << false;
        QTest::newRow("the app makes no model") << AppID::explorer << true << false;
        QTest::newRow("the registration is gone") << AppID::explorer << false << true;
    }

    void noWindowOpensWithoutAModel()
    {
        QFETCH(AppID, app);
        QFETCH(bool, refuse);
        QFETCH(bool, destroyed);
        AppWindowsFixture f;
        f.app->refuse = refuse;
        // The registration must end with the fake, or openWindow() would call an object that no
        // longer exists.
        if (destroyed)
            f.app.reset();
        QSignalSpy modelsChanged(&f.windows().apps(), &AppWindows::modelsChanged);
        QCOMPARE(f.windows().apps().openWindow(app), std::nullopt);
        // A failed opening leaves no trace: no window, no running app and no signal.
        QVERIFY(f.windows().states().isEmpty());
        QVERIFY(f.windows().runningApps().isEmpty());
        QCOMPARE(modelsChanged.count(), 0);
    }
};

ORVO_TEST_MAIN(AppWindowsTest)
#include "tst_appwindows.moc"
