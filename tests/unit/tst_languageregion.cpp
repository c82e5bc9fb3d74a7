#include "Apps/Settings/LanguageRegion/FormatChoices.h"
#include "Apps/Settings/LanguageRegion/LanguageList.h"
#include "Apps/Settings/LanguageRegion/LanguageListModel.h"
#include "Apps/Settings/LanguageRegion/RegionFormatsModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace {

// The languages the system starts with, stored before it starts.
bool seedLaunch(UserDefaults &defaults, const QStringList &launch)
{
    if (!launch.isEmpty())
        defaults.set(QStringLiteral("AppleLanguages"), launch);
    return true;
}

// The pane's two models over a system state of their own, the host's languages given.
struct LanguageRegionFixture
{
    ManualClock clock;
    SystemParts parts{clock};
    bool seeded;
    SystemState system{clock, parts.defaults, parts.localization, parts.confirm};
    LanguageListModel list;
    RegionFormatsModel formats;

    explicit LanguageRegionFixture(const QStringList &host = {QStringLiteral("en-US")}, const QStringList &launch = {})
        : seeded(seedLaunch(parts.defaults, launch))
    {
        list.useHostLanguages(host);
        list.setSystem(&system);
        list.setConfirm(&parts.confirm);
        list.setClock(&clock);
        formats.setSystem(&system);
    }

    Preferences &preferences() { return system.preferences(); }
    QStringList stored() { return preferences().regionalChoices().languages; }
    void store(const QStringList &languages) { preferences().setLanguages(languages); }
};

} // namespace

class LanguageRegionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nativeNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("language offered in several regions names its region") << "en-GB" << "English (United Kingdom)";
        QTest::newRow("language offered once names the language alone") << "ja" << "日本語";
        QTest::newRow("simplified Chinese by its region code") << "zh-CN" << "简体中文";
        QTest::newRow("traditional Chinese by its script") << "zh-Hant" << "繁體中文";
        QTest::newRow("Hong Kong Chinese") << "zh-HK" << "繁體中文（香港）";
        QTest::newRow("first letter upper-cased") << "fr-CA" << "Français (Canada)";
        QTest::newRow("a bare language of several regions") << "de" << "Deutsch";
        QTest::newRow("a code no data names stays the code") << "qq-ZZ" << "qq-ZZ";
        QTest::newRow("garbage stays as it is") << "%%" << "%%";
    }
    void nativeNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(LanguageList::nativeName(code), name);
    }

    void addMenuFilter_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("bare fr hides fr-FR only") << QStringList{"fr"} << QStringList{"fr-FR"} << QStringList{"fr-CA", "fr-BE"};
        QTest::newRow("bare de hides de-DE only") << QStringList{"de"} << QStringList{"de-DE"} << QStringList{"de-AT"};
        QTest::newRow("a region never hides another") << QStringList{"en-US", "fr-CA"} << QStringList{"en-US", "fr-CA"}
                                                       << QStringList{"en-GB", "fr-FR"};
        QTest::newRow("listed languages are left out") << QStringList{"ja", "ms"} << QStringList{"ja", "ms"} << QStringList{"ko"};
    }
    void addMenuFilter()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, offered);
        const QStringList addable = LanguageList::addable(list);
        for (const QString &code : hidden)
            QVERIFY2(!addable.contains(code), qPrintable(code));
        for (const QString &code : offered)
            QVERIFY2(addable.contains(code), qPrintable(code));
        QCOMPARE(addable.size() + hidden.size(), LanguageList::offered().size());
    }

    void edits()
    {
        const QStringList list{"en-GB", "fr-FR", "ja"};
        QCOMPARE(LanguageList::madePrimary(list, "ja"), (QStringList{"ja", "en-GB", "fr-FR"}));
        QCOMPARE(LanguageList::madePrimary(list, "ko"), (QStringList{"ko", "en-GB", "fr-FR", "ja"}));
        QCOMPARE(LanguageList::removing(list, "fr-FR"), (QStringList{"en-GB", "ja"}));
        QCOMPARE(LanguageList::removing({"ja", "ja"}, "ja"), std::nullopt);
        QCOMPARE(LanguageList::moved(list, "ja", "en-GB"), (QStringList{"ja", "en-GB", "fr-FR"}));
        QCOMPARE(LanguageList::moved(list, "en-GB", "ja"), (QStringList{"fr-FR", "en-GB", "ja"}));
        QCOMPARE(LanguageList::moved(list, "en-GB", "ko"), (QStringList{"fr-FR", "ja", "en-GB"}));
        QCOMPARE(LanguageList::moved(list, "ja", "ja"), std::nullopt);
        QCOMPARE(LanguageList::moved(list, "ko", "ja"), std::nullopt);
    }

    void dragSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("translation");
        QTest::addColumn<int>("target");
        QTest::newRow("half a row down rounds away from zero") << 1 << 13.0 << 2;
        QTest::newRow("half a row up rounds away from zero") << 1 << -13.0 << 0;
        QTest::newRow("just under half a row stays") << 1 << 12.9 << 1;
        QTest::newRow("two rows") << 0 << 52.0 << 2;
        QTest::newRow("past the last slot") << 1 << 400.0 << 2;
        QTest::newRow("past the first slot") << 2 << -400.0 << 0;
        QTest::newRow("no number stays") << 1 << std::numeric_limits<double>::quiet_NaN() << 1;
    }
    void dragSteps()
    {
        QFETCH(int, from);
        QFETCH(double, translation);
        QFETCH(int, target);
        QCOMPARE(LanguageList::dragTarget(from, translation, 3), target);
    }

    void hostListWithoutStoredLanguages()
    {
        LanguageRegionFixture f({"de-DE", "en-US"}, {"de-DE", "en-US"});
        QCOMPARE(f.list.languages(), (QStringList{"de-DE", "en-US"}));
        QVERIFY(!f.list.restartShown());
    }

    // The cancel key answers the dialog with its second button: the language goes last.
    void addAnswers_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("use the new language") << true << QStringList{"ja", "de-DE", "en-US"};
        QTest::newRow("keep the primary, or Escape") << false << QStringList{"de-DE", "en-US", "ja"};
    }
    void addAnswers()
    {
        QFETCH(bool, confirmed);
        QFETCH(QStringList, stored);
        LanguageRegionFixture f({"de-DE", "en-US"});
        f.list.addLanguage("ja");
        QVERIFY(f.parts.confirm.hasRequest());
        QCOMPARE(f.parts.confirm.title(), "Would you like to use 日本語 as your primary language?");
        QCOMPARE(f.parts.confirm.confirmTitle(), "Use 日本語");
        QCOMPARE(f.parts.confirm.secondTitle(), "Use Deutsch (Deutschland)");
        QVERIFY(f.stored().isEmpty());
        f.parts.confirm.answer(confirmed);
        QCOMPARE(f.stored(), stored);
        QVERIFY(f.list.restartShown());
    }

    void addingToAnEmptyHostListAsksNothing()
    {
        LanguageRegionFixture f(QStringList{});
        f.list.addLanguage("ko");
        QCOMPARE(f.stored(), QStringList{"ko"});
    }

    void removal()
    {
        LanguageRegionFixture f;
        f.store({"en-GB", "ja"});
        QVERIFY(!f.list.canRemove());
        f.list.toggleSelection("ja");
        QVERIFY(f.list.canRemove());
        f.list.removeSelected();
        QCOMPARE(f.stored(), QStringList{"en-GB"});
        QCOMPARE(f.list.selectedLanguage(), QString());

        // The last language stays, and so does its selection.
        f.list.toggleSelection("en-GB");
        QVERIFY(!f.list.canRemove());
        f.list.removeSelected();
        QCOMPARE(f.stored(), QStringList{"en-GB"});
        QCOMPARE(f.list.selectedLanguage(), "en-GB");
        f.list.toggleSelection("en-GB");
        QCOMPARE(f.list.selectedLanguage(), QString());
    }

    void rowMenuEnablement()
    {
        LanguageRegionFixture f;
        f.store({"en-GB", "fr-FR", "ja"});
        const auto enabled = [&](const QString &code) {
            QList<bool> result;
            for (const MenuItem &item : f.list.rowMenu(code).items) {
                if (item.kind == MenuItem::Kind::button)
                    result.append(item.enabled);
            }
            return result;
        };
        // Make Primary, Move Up, Move Down, Remove.
        QCOMPARE(enabled("en-GB"), (QList<bool>{false, false, true, true}));
        QCOMPARE(enabled("fr-FR"), (QList<bool>{true, true, true, true}));
        QCOMPARE(enabled("ja"), (QList<bool>{true, true, false, true}));
        f.list.rowMenu("ja").items.at(1).action();
        QCOMPARE(f.stored(), (QStringList{"en-GB", "ja", "fr-FR"}));
    }

    void moveAndMoveBackHidesTheRestartRow()
    {
        LanguageRegionFixture f({"en-US", "ja"}, {"en-US", "ja"});
        QVERIFY(!f.list.restartShown());
        f.list.move("ja", "en-US");
        QVERIFY(f.list.restartShown());
        QVERIFY(f.parts.confirm.hasRequest());
        f.parts.confirm.setRequest(std::nullopt);
        f.list.move("en-US", "ja");
        QCOMPARE(f.stored(), (QStringList{"en-US", "ja"}));
        QVERIFY(!f.list.restartShown());
        QVERIFY(!f.parts.confirm.hasRequest());
    }

    // Nothing is stored while the row moves or settles; the list is stored once the row sits.
    void dragStoresOnceSettled()
    {
        LanguageRegionFixture f;
        f.store({"a", "b", "c"});
        f.list.dragMoved("a", 30);
        f.list.dragMoved("a", 40);
        QCOMPARE(f.list.dragTo(), 2);
        QCOMPARE(f.list.shownLanguages(), (QStringList{"b", "c", "a"}));
        QCOMPARE(f.list.dragFrom(), 0);
        QCOMPARE(f.list.dragOffset(), 40.0);
        f.list.dragEnded();
        QVERIFY(f.list.settling());
        QCOMPARE(f.list.dragOffset(), 52.0);
        f.clock.advance(LanguageListModel::kSettleMs - 1);
        QCOMPARE(f.stored(), (QStringList{"a", "b", "c"}));
        f.clock.advance(1);
        QCOMPARE(f.stored(), (QStringList{"b", "c", "a"}));
        QCOMPARE(f.list.dragLang(), QString());
        QCOMPARE(f.list.dragOffset(), 0.0);
    }

    void dragEndingWhereItStartedStoresNothing()
    {
        LanguageRegionFixture f;
        f.store({"a", "b"});
        f.parts.confirm.setRequest(std::nullopt);
        QSignalSpy stored(&f.preferences(), &Preferences::regionalChoicesChanged);
        f.list.dragMoved("b", -12.9);
        f.list.dragEnded();
        f.clock.advance(LanguageListModel::kSettleMs);
        QCOMPARE(stored.count(), 0);
        QVERIFY(!f.parts.confirm.hasRequest());
        QCOMPARE(f.list.dragLang(), QString());
    }

    void regionResetsTheSixFormats()
    {
        LanguageRegionFixture f;
        f.store({"en-GB"});
        f.preferences().setUse24Hour(true);
        f.formats.chooseCalendar("buddhist");
        f.formats.chooseTemperature("fahrenheit");
        f.formats.chooseMeasurement("uk");
        f.formats.chooseFirstWeekday(3);
        f.formats.chooseDateFormat("y-MM-dd");
        f.formats.chooseNumberFormat(".|,");
        QCOMPARE(f.formats.calendar(), "buddhist");
        QCOMPARE(f.formats.firstWeekday(), 3);
        f.formats.chooseRegion("DE");
        const RegionalSettings choices = f.preferences().regionalChoices();
        QCOMPARE(choices.region, QStringLiteral("DE"));
        QCOMPARE(choices.calendar, std::nullopt);
        QCOMPARE(choices.temperature, std::nullopt);
        QCOMPARE(choices.measurement, std::nullopt);
        QCOMPARE(choices.firstWeekday, std::nullopt);
        QCOMPARE(choices.dateFormat, std::nullopt);
        QCOMPARE(choices.numberSeparators, std::nullopt);
        QCOMPARE(choices.languages, QStringList{"en-GB"});
        QVERIFY(f.preferences().use24Hour());
        QCOMPARE(f.formats.firstWeekday(), 2);
        QCOMPARE(f.formats.measurement(), "metric");
    }

    void emptyFormatEntriesReturnToTheLocale()
    {
        LanguageRegionFixture f;
        f.store({"en-US"});
        f.formats.chooseRegion("US");
        const QString own = f.formats.numberFormatTitle(QString());
        QCOMPARE(own, "1,234,567.89");
        QCOMPARE(f.formats.numberFormatTitle(".|,"), "1.234.567,89");
        QCOMPARE(f.formats.numberFormatTitle("|."), "1234567.89");
        QCOMPARE(f.formats.dateFormatTitle("y-MM-dd"), "2026-08-19");
        QCOMPARE(f.formats.dateFormatTitle(QString()), "8/19/2026");

        f.formats.chooseDateFormat("dd.MM.y");
        f.formats.chooseNumberFormat(".|,");
        QCOMPARE(f.formats.dateFormat(), "dd.MM.y");
        QCOMPARE(f.formats.numberFormat(), ".|,");
        f.formats.chooseDateFormat(QString());
        f.formats.chooseNumberFormat(QString());
        QCOMPARE(f.preferences().regionalChoices().dateFormat, std::nullopt);
        QCOMPARE(f.preferences().regionalChoices().numberSeparators, std::nullopt);
        QCOMPARE(f.formats.dateFormat(), QString());
        QCOMPARE(f.formats.numberFormat(), QString());
    }

    void optionTitles()
    {
        LanguageRegionFixture f;
        f.store({"en-US"});
        f.formats.chooseRegion("US");
        QCOMPARE(f.formats.weekdayTitle(1), "Sunday");
        QCOMPARE(f.formats.weekdayTitle(7), "Saturday");
        QCOMPARE(f.formats.calendarTitle("republicOfChina"), "Minguo Calendar");
        QCOMPARE(f.formats.regionTitle("DE"), "Germany");
        QCOMPARE(f.formats.regionTitle("ZZ"), "ZZ");
        QCOMPARE(f.formats.dateFormatOptions().size(), 15);
        QCOMPARE(f.formats.numberFormatOptions().size(), 8);
        QCOMPARE(f.formats.numberFormatOptions().at(3), QStringLiteral("\u202F|,"));
        QVERIFY(f.formats.regionOptions().size() > 200);
    }

    // Both sample lines follow the clock's 12/24-hour choice, against the region's own habit too.
    void sampleLinesFollowTheClockChoice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("use24Hour");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("marker");

        QTest::newRow("US on 24 hours") << "en-US" << true << "09:41" << QString();
        QTest::newRow("US on 12 hours") << "en-US" << false << "9:41" << "AM";
        QTest::newRow("GB on 12 hours") << "en-GB" << false << "9:41" << "am";
        QTest::newRow("GB on 24 hours") << "en-GB" << true << "09:41" << QString();
    }

    void sampleLinesFollowTheClockChoice()
    {
        QFETCH(QString, language);
        QFETCH(bool, use24Hour);
        QFETCH(QString, time);
        QFETCH(QString, marker);

        LanguageRegionFixture f;
        f.store({language});
        f.formats.chooseRegion(language.section(u'-', 1));
        f.preferences().setUse24Hour(use24Hour);
        for (const QString &line : {f.formats.sampleLine(), f.formats.samplesLine()}) {
            QVERIFY2(line.contains(time), qPrintable(line));
            QCOMPARE(line.contains(QStringLiteral("09:41")), use24Hour);
            if (!marker.isEmpty())
                QVERIFY2(line.contains(marker), qPrintable(line));
        }
    }

    // A first weekday out of range or garbage in the store reads as the locale's own.
    void damagedChoicesFallBack()
    {
        LanguageRegionFixture f;
        RegionalSettings choices;
        choices.languages = {"en-US"};
        choices.region = QStringLiteral("US");
        choices.firstWeekday = 9;
        choices.calendar = QStringLiteral("nonsense");
        f.preferences().setRegionalChoices(choices);
        QCOMPARE(f.formats.firstWeekday(), 1);
        QCOMPARE(f.formats.calendar(), "gregorian");
        QVERIFY(!f.formats.sampleLine().isEmpty());
        // A weekday no control offers is never written.
        f.formats.chooseFirstWeekday(0);
        QCOMPARE(f.preferences().regionalChoices().firstWeekday, 9);
    }
};

ORVO_TEST_MAIN(LanguageRegionTest)
#include "tst_languageregion.moc"
