#include "Core/Regional/HostLocale.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {
// A system over its own defaults (holding the regional record and the "AppleLanguages" value
// given), string table and confirm centre.
struct LanguageFixture
{
    explicit LanguageFixture(const std::optional<QByteArray> &regional = std::nullopt, const QVariant &appleLanguages = {})
    {
        if (regional)
            defaults.set("regional", *regional);
        if (appleLanguages.isValid())
            defaults.set("AppleLanguages", appleLanguages);
        state.emplace(clock, defaults, localization, confirm);
        state->setPowerActions([this] { ++relaunches; }, [] {});
    }
    SystemState &s() { return *state; }
    void storeRegional(const QByteArray &json) { defaults.set("regional", json); }
    bool restartOffered() const { return confirm.hasRequest(); }
    FormatLocale shownFormats() const { return localization.formatLocale(); }

    QTemporaryDir dir;
    ManualClock clock;
    UserDefaults defaults{dir.filePath("defaults.json"), clock};
    Localization localization{ResourceBundle::path()};
    ConfirmCenter confirm;
    std::optional<SystemState> state;
    int relaunches = 0;
};
}

class LanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creationAppliesTheChosenLanguageAndFormats()
    {
        LanguageFixture f(QByteArray(R"({"languages": ["de-AT"], "region": "CH"})"));
        QCOMPARE(f.localization.code(), QString("de"));
        QCOMPARE(f.shownFormats().language, QString("de"));
        QCOMPARE(f.shownFormats().region, QString("CH"));
        QCOMPARE(f.shownFormats(), f.s().preferences().formatLocale());
    }

    void changingLanguagesAndRestoringTheLaunchListAsksOnlyOnce()
    {
        LanguageFixture f;
        f.s().preferences().setLanguages({"fr", "en-GB"});
        QCOMPARE(f.defaults.stringArrayValue("AppleLanguages"), std::optional<QStringList>({"fr", "en-GB"}));
        QCOMPARE(f.s().preferences().regionalChoices().languages, QStringList({"fr", "en-GB"}));
        // The interface keeps its language until the next start; the formats follow at once.
        QCOMPARE(f.shownFormats().language, QString("fr"));
        f.s().preferences().askToRestartForLanguages();
        QVERIFY(f.restartOffered());
        const ConfirmRequest &request = *f.confirm.request();
        QCOMPARE(request.title, QString("Restart OrvoOS to use the new language?"));
        QCOMPARE(request.message, QString("Apps and Explorer's web pages use your preferred languages after OrvoOS "
                                          "restarts. Your documents are saved first."));
        QCOMPARE(request.confirm, QString("Restart Now"));
        QCOMPARE(request.icon, QString("globe"));
        QVERIFY(request.cancellable);
        f.confirm.answer(false);

        // An empty list leaves the platform's languages in effect: those of the launch.
        f.s().preferences().setLanguages({});
        QVERIFY(!f.defaults.contains("AppleLanguages"));
        f.s().preferences().askToRestartForLanguages();
        QVERIFY(!f.restartOffered());
        QCOMPARE(f.relaunches, 0);
    }

    void confirmingRestarts()
    {
        LanguageFixture f;
        f.s().preferences().setLanguages({"ja"});
        f.s().preferences().askToRestartForLanguages();
        f.confirm.answer(true);
        QVERIFY(!f.restartOffered());
        QCOMPARE(f.s().phase(), SystemState::Phase::off);
        f.clock.advance(1200);
        QCOMPARE(f.relaunches, 1);
    }

    void aReplacedQuestionNeverRuns()
    {
        int first = 0;
        int second = 0;
        ConfirmRequest a;
        a.action = [&] { ++first; };
        a.secondAction = [&] { ++first; };
        ConfirmRequest b;
        b.action = [&] { ++second; };
        ConfirmCenter center;
        center.setRequest(a);
        center.setRequest(b);
        center.answer(true);
        center.answer(true);
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    void syncedChoicesAskOnlyWhenTheLanguagesChange_data()
    {
        QTest::addColumn<QByteArray>("synced");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("region");
        QTest::newRow("date format only") << QByteArray(R"({"languages": ["de"], "region": "AT", "dateFormat": "dd.MM.y"})") << false << "AT";
        QTest::newRow("region only") << QByteArray(R"({"languages": ["de"], "region": "LI"})") << false << "LI";
        QTest::newRow("languages") << QByteArray(R"({"languages": ["ko"], "region": "AT"})") << true << "AT";
        QTest::newRow("damaged") << QByteArray(R"({"languages": "ko"})") << false << "AT";
    }
    void syncedChoicesAskOnlyWhenTheLanguagesChange()
    {
        QFETCH(QByteArray, synced);
        QFETCH(bool, asks);
        QFETCH(QString, region);
        LanguageFixture f(QByteArray(R"({"languages": ["de"], "region": "AT"})"));
        f.s().preferences().setLanguages({"de"});
        // The launch list is the host's, so German is already a change; only a new one may ask.
        QVERIFY(!f.restartOffered());

        f.storeRegional(synced);
        f.s().preferences().reloadPreferences();
        QCOMPARE(f.restartOffered(), asks);
        QCOMPARE(f.shownFormats().region, region);
        QCOMPARE(f.defaults.stringArrayValue("AppleLanguages"),
                 std::optional<QStringList>(asks ? QStringList{"ko"} : QStringList{"de"}));
    }

    void twentyFourHourTimeChangesTheFormatsAtOnce()
    {
        LanguageFixture f(QByteArray(R"({"languages": ["en"], "region": "US"})"));
        f.s().preferences().setUse24Hour(false);
        QVERIFY(!f.shownFormats().resolvedUses24Hour());
        f.s().preferences().setUse24Hour(true);
        QVERIFY(f.shownFormats().resolvedUses24Hour());
        QVERIFY(!f.restartOffered());
    }

    // Stored or synced days outside 1 to 7 fall back to the locale's own first day.
    void firstWeekdayOutsideTheWeekFallsBackToTheLocale_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("first");
        QTest::newRow("GB, 0") << "GB" << 0 << 2;
        QTest::newRow("GB, 8") << "GB" << 8 << 2;
        QTest::newRow("US, 9") << "US" << 9 << 1;
        QTest::newRow("US, -1") << "US" << -1 << 1;
        QTest::newRow("GB, chosen Wednesday") << "GB" << 4 << 4;
    }
    void firstWeekdayOutsideTheWeekFallsBackToTheLocale()
    {
        QFETCH(QString, region);
        QFETCH(int, stored);
        QFETCH(int, first);
        const QByteArray json = QStringLiteral(R"({"languages": ["en"], "region": "%1", "firstWeekday": %2})")
                                    .arg(region).arg(stored).toUtf8();
        {
            LanguageFixture f(json);
            QCOMPARE(f.s().preferences().regionalChoices().firstWeekday, std::optional<int>(stored));
            QCOMPARE(f.shownFormats().resolvedFirstWeekday(), first);
        }
        // The same value arriving by sync.
        LanguageFixture f(QByteArray(R"({"languages": ["en"], "region": "FR"})"));
        f.storeRegional(json);
        f.s().preferences().reloadPreferences();
        QCOMPARE(f.shownFormats().resolvedFirstWeekday(), first);
    }

    void damagedStoredLanguagesStartWithTheHosts()
    {
        LanguageFixture damaged(QByteArray("not json"), QVariantList{1, "fr"});
        QCOMPARE(damaged.s().preferences().launchLanguages(), HostLocale::languages());
        QCOMPARE(damaged.s().preferences().regionalChoices(), RegionalSettings());

        LanguageFixture stored(std::nullopt, QStringList{"fr"});
        QCOMPARE(stored.s().preferences().launchLanguages(), QStringList({"fr"}));
        QCOMPARE(stored.localization.code(), QString("fr"));
    }
};

ORVO_TEST_MAIN(LanguageTest)
#include "tst_language.moc"
