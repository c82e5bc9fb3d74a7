/*
 * Checks how a region code becomes a display name: first against a small hand-written table, where
 * each row isolates one rule, then against the bundled table the program uses. Tests that parse or
 * build their own table pass it in explicitly; the others call the overloads without a table, so
 * they depend on the bundled data. The last tests read the region list through QML and check its
 * completeness and order. A change to the lookup or bracket rules shows in the first group, and a
 * change to the data in the second.
 */
#include "TestMain.h"
#include "TestServices.h"

#include "Model/Regions/RegionTables.h"
#include "Model/Regions/Regions.h"
#include "Core/Localization/Localization.h"

#include <QCollator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>

// A small table that shows each lookup rule apart from ICU's data.
static const QByteArray kRules = R"json({
    "en":      {"US": "United States", "FR": "France", "GP": "Guadeloupe", "PR": "Puerto Rico",
                "HK": "Hong Kong", "SX": "Sint Maarten", "NL": "Netherlands", "DE": "Germany"},
    "en-GB":   {"PR": "Puerto Rico GB", "US": "United States GB"},
    "fr":      {"HK": "Hong Kong", "MO": "Région de Macao (Chine)"},
    "zh":      {"HK": "香港", "TW": "台湾"},
    "zh-Hant": {"HK": "香港"},
    "ja":      {"HK": "香港", "MO": "中国マカオ", "FR": "フランス", "GP": "グアドループ"},
    "ko":      {"GU": "괌", "US": "미국"},
    "de":      {},
    "es-419":  {"FR": "Francia 419"},
    "es":      {"FR": "Francia", "DE": "Alemania"}
})json";

// Qt Test runs each private slot as a test. A slot ending in _data runs before its namesake, which
// is then called once per row, so column names and types must match the QFETCH lines.
class RegionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesFollowTheLookupAndBracketRules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // Fallback: exact identifier, then its base language, then English, then the code.
        QTest::newRow("exact table") << "FR" << "es-419" << "Francia 419";
        // The es-419 table exists but holds only FR, so DE is taken from es before English is
        // tried: "Alemania", not "Germany".
        QTest::newRow("base language") << "DE" << "es-419" << "Alemania";
        QTest::newRow("empty table falls to English") << "DE" << "de" << "Germany";
        // Neither xx-YY nor xx has a table, so English answers.
        QTest::newRow("unknown language") << "FR" << "xx-YY" << "France";
        QTest::newRow("empty language") << "FR" << "" << "France";
        QTest::newRow("unknown code") << "QQ" << "fr" << "QQ";
        // Territories with their state, in the language's brackets.
        QTest::newRow("en-GB table first") << "PR" << "en-GB" << "Puerto Rico GB (United States GB)";
        // Both parts go through the lookup: GP gives "Guadeloupe", its state FR gives "France".
        QTest::newRow("english state") << "GP" << "en" << "Guadeloupe (France)";
        // Japanese uses full-width brackets with no space before them; the Korean row below has
        // plain brackets, also without the space.
        QTest::newRow("japanese brackets") << "GP" << "ja" << "グアドループ（フランス）";
        QTest::newRow("korean brackets") << "GU" << "ko" << "괌(미국)";
        // The table's name already ends in "(Chine)", so no second bracket is added.
        QTest::newRow("state already named") << "MO" << "fr" << "Région de Macao (Chine)";
        // kRules has no CN entry in any language, so "Chine" has to come from outside the table.
        QTest::newRow("french china is fixed") << "HK" << "fr" << "Hong Kong (Chine)";
        // There is no zh-Hans table here; the name comes from zh, and China goes in front without
        // brackets.
        QTest::newRow("chinese prefix, simplified") << "TW" << "zh-Hans" << "中国台湾";
        QTest::newRow("chinese prefix, traditional") << "HK" << "zh-Hant" << "中國香港";
        // The name falls back to the zh table, yet the prefix is the traditional 中國, so the prefix
        // follows the language asked for and not the table that answered.
        QTest::newRow("chinese prefix, Hong Kong") << "HK" << "zh-HK" << "中國香港";
        QTest::newRow("japanese china") << "HK" << "ja" << "香港（中国）";
        // 中国 already stands inside the name, so no bracket follows.
        QTest::newRow("japanese name holds china") << "MO" << "ja" << "中国マカオ";
        // Both names come from English, but the brackets keep the Korean form of the requested
        // language, without a space.
        QTest::newRow("state missing from every table") << "SX" << "ko" << "Sint Maarten(Netherlands)";
    }

    void namesFollowTheLookupAndBracketRules()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const RegionNameTable table = Regions::parse(kRules);
        // A mistake in kRules would read as an empty table; this stops here instead of failing
        // later on a puzzling name.
        QVERIFY(!table.isEmpty());
        QCOMPARE(Regions::name(table, code, language), expected);
    }

    void damagedTableReadsAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{\"en\": {\"FR\": ");
        QTest::newRow("array") << QByteArray(R"([{"FR": "France"}])");
        // One bad language discards the whole table, the valid English part included.
        QTest::newRow("language not an object") << QByteArray(R"({"en": {"FR": "France"}, "fr": "France"})");
        QTest::newRow("name not a text") << QByteArray(R"({"en": {"FR": "France", "DE": 3}})");
    }

    void damagedTableReadsAsEmpty()
    {
        QFETCH(QByteArray, json);
        QVERIFY(Regions::parse(json).isEmpty());
    }

    void emptyTableShowsCodes()
    {
        const RegionNameTable empty;
        QCOMPARE(Regions::name(empty, "FR", "en"), "FR");
        // With no names at all the state is still added, as its own code.
        QCOMPARE(Regions::name(empty, "GP", "en"), "GP (FR)");
        QCOMPARE(Regions::name(empty, "HK", "zh-Hans"), "中国HK");
        // The list is built from the region codes, so it keeps its full length without any names.
        QCOMPARE(Regions::named(empty, "en").size(), 250);
    }

    // The generated bundle table: every interface language names every listed region.
    void bundleTableCoversEveryLanguageAndRegion()
    {
        const RegionNameTable &table = Regions::names();
        QStringList languages = Localization::supportedCodes();
        languages << "zh";
        for (const QString &language : languages) {
            // Reads the table directly, because Regions::name would hide a gap by falling back to
            // another language.
            QVERIFY2(table.contains(language), qPrintable(language));
            for (const QString &code : RegionTables::codes())
                QVERIFY2(!table[language].value(code).isEmpty(), qPrintable(language + ' ' + code));
        }
        QCOMPARE(RegionTables::codes().size(), 250);
        // The count alone would still pass if one code were listed twice in place of another.
        QCOMPARE(QSet<QString>(RegionTables::codes().begin(), RegionTables::codes().end()).size(), 250);
        // Chinese names prefix China themselves, so the table's own names must not carry it.
        for (const QString language : {"zh", "zh-Hans", "zh-Hant", "zh-HK"}) {
            for (const QString code : {"HK", "MO", "TW"}) {
                const QString plain = table[language].value(code);
                QVERIFY2(!plain.contains(u"中国") && !plain.contains(u"中國"), qPrintable(language + ' ' + plain));
            }
        }
        QCOMPARE(RegionTables::sovereign().size(), 52);
        for (const QString &territory : RegionTables::sovereign().keys())
            QVERIFY2(RegionTables::codes().contains(territory), qPrintable(territory));
    }

    // A territory's own name must not carry its state already, or the state is named twice.
    void bundleTerritoriesNameTheirStateOnce_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh-Hans TW") << "TW" << "zh-Hans" << "中国台湾";
        QTest::newRow("zh-Hant HK") << "HK" << "zh-Hant" << "中國香港";
        QTest::newRow("zh-HK MO") << "MO" << "zh-HK" << "中國澳門";
        QTest::newRow("ja HK") << "HK" << "ja" << "香港（中国）";
        QTest::newRow("ko GU") << "GU" << "ko" << "괌(미국)";
        QTest::newRow("en-GB PR") << "PR" << "en-GB" << "Puerto Rico (United States)";
        QTest::newRow("fr HK") << "HK" << "fr" << "Hong Kong (Chine)";
        QTest::newRow("en HK") << "HK" << "en" << "Hong Kong (China)";
        QTest::newRow("de GP") << "GP" << "de" << "Guadeloupe (Frankreich)";
        // FR has no state above it, so its name stands without brackets.
        QTest::newRow("en state") << "FR" << "en" << "France";
    }

    void bundleTerritoriesNameTheirStateOnce()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QCOMPARE(Regions::name(code, language), expected);
    }

    void pickerReachesTheListFromQml()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvoOS\n"
                          "QtObject { property var list: Regions.named('de')\n"
                          "  property string hongKong: Regions.name('HK', 'zh-Hant') }",
                          QUrl());
        // Null if the QML fails to load. The root is declared after the services, so it is
        // destroyed before the engine.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        const QVariantList list = root->property("list").toList();
        QCOMPARE(list.size(), 250);
        // Compares with the C++ list, so the order and the "code" key must both survive the trip
        // into QML.
        QCOMPARE(list.first().toMap().value("code").toString(), Regions::named("de").first().code);
        QCOMPARE(root->property("hongKong").toString(), "中國香港");
    }

    void regionListIsCompleteAndCollated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Accented initials sort with their base letter, not after Z.
        QTest::newRow("en") << "en" << "AX" << "AL";
        // Österreich before Pakistan: by plain code point, Ö would come after P.
        QTest::newRow("de") << "de" << "AT" << "PK";
        QTest::newRow("fr") << "fr" << "EG" << "ES";
        QTest::newRow("ja, kana before kanji") << "ja" << "US" << "JP";
        QTest::newRow("empty language") << "" << "AX" << "AL";
    }

    void regionListIsCompleteAndCollated()
    {
        QFETCH(QString, language);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QList<RegionName> list = Regions::named(language);
        QCOMPARE(list.size(), 250);
        QSet<QString> codes;
        for (const RegionName &region : list)
            codes.insert(region.code);
        QCOMPARE(codes.size(), 250);

        // An empty language is expected to sort as English, matching its name lookup.
        QCollator collator{QLocale(language.isEmpty() ? QStringLiteral("en") : language)};
        // Checking neighbours is enough to prove the whole order; equal names are allowed.
        for (qsizetype i = 1; i < list.size(); ++i)
            QVERIFY2(collator.compare(list[i - 1].name, list[i].name) <= 0,
                     qPrintable(list[i - 1].name + " > " + list[i].name));
        // Position of a code in the list. A code that is absent gives list.size(), so a missing
        // "before" fails the comparison.
        const auto index = [&](const QString &code) {
            return std::find_if(list.begin(), list.end(), [&](const RegionName &r) { return r.code == code; })
                - list.begin();
        };
        QVERIFY(index(before) < index(after));
    }
};

ORVO_TEST_MAIN(RegionsTest)
#include "tst_regions.moc"
