#include "Core/Regional/HostLocale.h"
#include "Core/Regional/LocaleNames.h"
#include "Platform/UserDefaults.h"
#include "Core/Localization/Localization.h"
#include "Core/Localization/StringsTable.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void writeTable(const QString &bundle, const QString &code, const QByteArray &contents)
{
    QDir().mkpath(bundle + '/' + code + ".lproj");
    QFile file(bundle + '/' + code + ".lproj/Localizable.strings");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

FormatLocale localeOf(const QString &language, const QString &region)
{
    FormatLocale locale;
    locale.language = language;
    locale.region = region;
    return locale;
}

} // namespace

class LocalizationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stringTables()
    {
        const auto table = StringsTable::parse(
            "/* header */\n"
            "\"Done\" = \"Termin\xc3\xa9\";\n"
            "// a line comment\n"
            "\"Say \\\"%@\\\"\" = \"Dis \\\"%@\\\"\\n\\U00e0\";\n"
            "bare = word;\n");
        QVERIFY(table);
        QCOMPARE(table->value("Done"), QString::fromUtf8("Terminé"));
        QCOMPARE(table->value("Say \"%@\""), QString::fromUtf8("Dis \"%@\"\nà"));
        QCOMPARE(table->value("bare"), "word");

        QByteArray utf16("\xff\xfe", 2);
        const QString text = QStringLiteral("\"Done\" = \"完成\";");
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QCOMPARE(StringsTable::parse(utf16)->value("Done"), QString::fromUtf8("完成"));

        for (const QByteArray &damaged : {QByteArray("\"a\" = \"b\""), QByteArray("\"a\" = \"b;"),
                                         QByteArray("\"a\" \"b\";"), QByteArray("\"a\" = \"\xff\";")})
            QVERIFY2(!StringsTable::parse(damaged), damaged.constData());
    }

    void languageChoice_data()
    {
        QTest::addColumn<QStringList>("preferences");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Australian English") << QStringList{"en-AU"} << "en-GB";
        QTest::newRow("Canadian English, underscore") << QStringList{"en_CA"} << "en-GB";
        QTest::newRow("American English") << QStringList{"en-US"} << "en";
        QTest::newRow("plain English") << QStringList{"en"} << "en";
        QTest::newRow("Taiwan") << QStringList{"zh-TW"} << "zh-Hant";
        QTest::newRow("Traditional in Taiwan") << QStringList{"zh-Hant-TW"} << "zh-Hant";
        QTest::newRow("Hong Kong") << QStringList{"zh-HK"} << "zh-HK";
        QTest::newRow("mainland") << QStringList{"zh-Hans-CN"} << "zh-Hans";
        QTest::newRow("Mexico") << QStringList{"es-MX"} << "es-419";
        QTest::newRow("Spain") << QStringList{"es-ES"} << "es";
        QTest::newRow("unsupported, then French") << QStringList{"pt-BR", "fr-CA"} << "fr";
        QTest::newRow("nothing fits") << QStringList{"pt-BR", "it"} << "en";
        QTest::newRow("no preferences") << QStringList{} << "en";
        QTest::newRow("not a language") << QStringList{"@@"} << "en";
    }

    void languageChoice()
    {
        QFETCH(QStringList, preferences);
        QFETCH(QString, expected);
        QCOMPARE(Localization::best(preferences, Localization::supportedCodes()), expected);
    }

    void applyLoadsTheChosenFolder()
    {
        QTemporaryDir dir;
        writeTable(dir.path(), "en", "\"your Mac\" = \"your computer\";");
        writeTable(dir.path(), "fr", "\"Done\" = \"Terminé\";\n\"%d files\" = \"%d fichiers\";");
        Localization localization(dir.path());
        QSignalSpy bundleSpy(&localization, &Localization::bundleChanged);
        QSignalSpy codeSpy(&localization, &Localization::codeChanged);

        localization.apply({"fr-CA"});
        QCOMPARE(localization.code(), "fr");
        QCOMPARE(localization.bundle(), dir.filePath("fr.lproj"));
        QCOMPARE(localization.L("Done"), QString::fromUtf8("Terminé"));
        QCOMPARE(localization.L("Not translated"), "Not translated");
        // A key the language lacks reads as its English wording, not as the bare key.
        QCOMPARE(localization.L("your Mac"), "your computer");
        QCOMPARE(localization.L(""), "");
        QCOMPARE(localization.LF("%d files", {3}), "3 fichiers");
        QCOMPARE(localization.LF("", {3}), "");

        localization.apply({"fr"});
        QCOMPARE(bundleSpy.count(), 1);
        QCOMPARE(codeSpy.count(), 1);
    }

    void missingFolderKeepsTheCodeAndAnswersInEnglish()
    {
        QTemporaryDir dir;
        writeTable(dir.path(), "Base", "\"Color\" = \"Farbe\";");
        Localization localization(dir.path());
        QCOMPARE(localization.localizations(), Localization::supportedCodes());
        localization.apply({"de-DE"});
        QCOMPARE(localization.code(), "de");
        QCOMPARE(localization.bundle(), dir.path());
        QCOMPARE(localization.L("Color"), "Color");
    }

    void formatsFollowTheFormatLocale()
    {
        QTemporaryDir dir;
        Localization localization(dir.path());
        localization.setFormatLocale(localeOf("de", "DE"));
        QCOMPARE(localization.LF("%.1f km, %lld items, 100%%", {2.5, 12345}), "2,5 km, 12345 items, 100%");
        QCOMPARE(localization.LF("%2$@ before %1$@", {"one", "two"}), "two before one");
        QCOMPARE(localization.LF("%@ and %@", {"only"}), "only and ");
    }

    void qmlTextsRedrawWhenTheFormatLocaleChanges()
    {
        TestServices services;
        Localization &shared = services.root().localization();
        shared.setFormatLocale(localeOf("en", "US"));
        QQmlComponent component(&services.engine());
        component.setData("import QtQml\nimport OrvoOS\nQtObject {\n"
                          "    property string plain: Localization.L(\"Done\")\n"
                          "    property string distance: Localization.LF(\"%.1f km\", [2.5])\n}",
                          QUrl("qrc:/test.qml"));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("plain").toString(), "Done");
        QCOMPARE(object->property("distance").toString(), "2.5 km");

        QSignalSpy spy(object.get(), SIGNAL(distanceChanged()));
        shared.setFormatLocale(localeOf("fr", "FR"));
        QCOMPARE(object->property("distance").toString(), "2,5 km");
        shared.setFormatLocale(localeOf("fr", "FR"));
        QCOMPARE(spy.count(), 1);
    }

    void storedLanguagesOnlyWhenWellFormed_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("used");
        QTest::newRow("a list") << QVariant(QStringList{"fr-CA", "en"}) << true;
        QTest::newRow("a text") << QVariant("fr") << false;
        QTest::newRow("an empty list") << QVariant(QStringList{}) << false;
        QTest::newRow("a number inside") << QVariant(QVariantList{"fr", 3}) << false;
        QTest::newRow("not a tag") << QVariant(QStringList{"fr", "<script>"}) << false;
    }

    void storedLanguagesOnlyWhenWellFormed()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, used);
        QTemporaryDir dir;
        SystemClock clock;
        UserDefaults defaults(dir.filePath("defaults.json"), clock);
        defaults.set("AppleLanguages", stored);
        const QStringList languages = HostLocale::preferredLanguages(defaults.stringArrayValue("AppleLanguages"));
        QCOMPARE(languages, used ? stored.toStringList() : HostLocale::languages());
    }

    void namesFallBackToTheCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("language") << "language" << "fr-CA" << "French (Canada)";
        QTest::newRow("unknown language") << "language" << "qx" << "qx";
        QTest::newRow("not a tag") << "language" << "??" << "??";
        QTest::newRow("region") << "region" << "DE" << "Germany";
        QTest::newRow("unknown region") << "region" << "QQ" << "QQ";
        QTest::newRow("calendar") << "calendar" << "republicOfChina" << "Minguo Calendar";
        QTest::newRow("unknown calendar") << "calendar" << "lunar" << "lunar";
    }

    void namesFallBackToTheCode()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        const QString name = kind == "language" ? LocaleNames::language(code, "en")
            : kind == "region"                  ? LocaleNames::region(code, "en")
                                                : LocaleNames::calendar(code, "en");
        QCOMPARE(name, expected);
    }
};

ORVO_TEST_MAIN(LocalizationTest)
#include "tst_localization.moc"
