/*
 * Checks how texts get their language and their form. Localization picks a supported language from
 * a list of preferences, loads that folder's strings table, and answers lookups from it, then from
 * the English table, then with the key itself. Formats are filled in after the lookup, with count
 * forms chosen by the language's rules and numbers written by a separate format locale. Most tests
 * write small tables into a temporary folder; the rest cover damaged input, sizes in bytes, QML
 * bindings, stored language preferences and names for codes.
 */
#include "Core/Regional/HostLocale.h"
#include "Core/Regional/LocaleNames.h"
#include "Platform/UserDefaults.h"
#include "Core/Localization/ByteCountText.h"
#include "Core/Localization/Localization.h"
#include "Core/Localization/StringsTable.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Writes the bytes unchanged, so a test can plant a damaged table or one in any encoding. It has
// to return void because QVERIFY leaves by a plain return; that return ends only this helper, and
// the calling test runs on, marked as failed.
void writeTable(const QString &bundle, const QString &code, const QByteArray &contents)
{
    QDir().mkpath(bundle + '/' + code + ".lproj");
    QFile file(bundle + '/' + code + ".lproj/Localizable.strings");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Sets the language and the region only; the other fields keep their defaults.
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
        // One table with all the syntax the parser must take: both kinds of comment, escaped
        // quotes in key and value, a newline escape, a \U escape with four hex digits, and an
        // entry without quotes. The last letter of the first value is given as its two UTF-8
        // bytes.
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

        // The bytes FF FE mark little-endian UTF-16. The text is appended as it lies in memory,
        // two bytes for each unit, so the mark fits on a little-endian machine.
        QByteArray utf16("\xff\xfe", 2);
        const QString text = QStringLiteral("\"Done\" = \"完成\";");
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QCOMPARE(StringsTable::parse(utf16)->value("Done"), QString::fromUtf8("完成"));

        // In turn these lack the final semicolon, the closing quote and the equals sign, and the
        // last holds the byte FF, which UTF-8 does not allow. Each must give no table at all, not
        // one with the entries read so far.
        for (const QByteArray &damaged : {QByteArray("\"a\" = \"b\""), QByteArray("\"a\" = \"b;"),
                                         QByteArray("\"a\" \"b\";"), QByteArray("\"a\" = \"\xff\";")})
            QVERIFY2(!StringsTable::parse(damaged), damaged.constData());
    }

    void languageChoice_data()
    {
        QTest::addColumn<QStringList>("preferences");
        QTest::addColumn<QString>("expected");
        // Regional English outside the United States goes to the British table rather than to
        // plain en.
        QTest::newRow("Australian English") << QStringList{"en-AU"} << "en-GB";
        QTest::newRow("Canadian English, underscore") << QStringList{"en_CA"} << "en-GB";
        QTest::newRow("American English") << QStringList{"en-US"} << "en";
        QTest::newRow("plain English") << QStringList{"en"} << "en";
        // The region alone decides the script here: no script is named, yet Taiwan leads to the
        // Traditional table. Hong Kong has a table of its own.
        QTest::newRow("Taiwan") << QStringList{"zh-TW"} << "zh-Hant";
        QTest::newRow("Traditional in Taiwan") << QStringList{"zh-Hant-TW"} << "zh-Hant";
        QTest::newRow("Hong Kong") << QStringList{"zh-HK"} << "zh-HK";
        QTest::newRow("mainland") << QStringList{"zh-Hans-CN"} << "zh-Hans";
        // Spanish from Latin America shares the table es-419, while Spain gets plain es.
        QTest::newRow("Mexico") << QStringList{"es-MX"} << "es-419";
        QTest::newRow("Spain") << QStringList{"es-ES"} << "es";
        // Preferences are tried in order. Nothing supported fits pt-BR, so the second one decides,
        // and fr-CA falls back to fr.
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
        // The English wording differs from the key on purpose; otherwise a fallback to the English
        // table would look the same as a fallback to the key.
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

        // Different preferences, but the choice is fr again, so neither signal may be sent a
        // second time. The counts of 1 come from the first call.
        localization.apply({"fr"});
        QCOMPARE(bundleSpy.count(), 1);
        QCOMPARE(codeSpy.count(), 1);
    }

    void missingFolderKeepsTheCodeAndAnswersInEnglish()
    {
        QTemporaryDir dir;
        // Base is not a language and must stay out of the list. Its odd value would show up in the
        // last lookup if the folder were read as a fallback.
        writeTable(dir.path(), "Base", "\"Color\" = \"Farbe\";");
        writeTable(dir.path(), "en", "");
        Localization localization(dir.path());
        QCOMPARE(localization.localizations(), QStringList{"en"});
        // Removing the only language folder after construction shows that the list is read from
        // disk on each call. With no language folder left, the whole supported list is the answer.
        QDir(dir.filePath("en.lproj")).removeRecursively();
        QCOMPARE(localization.localizations(), Localization::supportedCodes());
        // Must come before the call that warns. It also demands the warning: the test fails if the
        // message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no folder for the language de"));
        localization.apply({"de-DE"});
        QCOMPARE(localization.code(), "de");
        // With no folder for the language, the bundle is the root folder itself.
        QCOMPARE(localization.bundle(), dir.path());
        QCOMPARE(localization.L("Color"), "Color");
    }

    void formatsFollowTheFormatLocale()
    {
        QTemporaryDir dir;
        writeTable(dir.path(), "en", "");
        Localization localization(dir.path());
        // No language is applied, so the words stay English while the numbers follow the German
        // locale: 2.5 becomes 2,5. Whole numbers get no group separators, so 12345 stays as it is.
        localization.setFormatLocale(localeOf("de", "DE"));
        QCOMPARE(localization.LF("%.1f km, %lld items, 100%%", {2.5, 12345}), "2,5 km, 12345 items, 100%");
        QCOMPARE(localization.LF("%2$@ before %1$@", {"one", "two"}), "two before one");
        QCOMPARE(localization.LF("%@ and %@", {"only"}), "only and ");
    }

    void countFormsFollowTheLanguagesRules_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString files = "%lld files";
        // Russian goes by the last digits: numbers ending in 1 take "one" unless they end in 11,
        // those ending in 2 to 4 take "few" unless they end in 12 to 14, and the rest take "many".
        // So 21 and 101 go with 1, 22 goes with 2, and 11, 25 and 0 go with 5.
        QTest::newRow("ru 1") << "ru" << files << QVariantList{1} << "1 файл";
        QTest::newRow("ru 2") << "ru" << files << QVariantList{2} << "2 файла";
        QTest::newRow("ru 5") << "ru" << files << QVariantList{5} << "5 файлов";
        QTest::newRow("ru 11") << "ru" << files << QVariantList{11} << "11 файлов";
        QTest::newRow("ru 21") << "ru" << files << QVariantList{21} << "21 файл";
        QTest::newRow("ru 22") << "ru" << files << QVariantList{22} << "22 файла";
        QTest::newRow("ru 25") << "ru" << files << QVariantList{25} << "25 файлов";
        QTest::newRow("ru 101") << "ru" << files << QVariantList{101} << "101 файл";
        QTest::newRow("ru 0") << "ru" << files << QVariantList{0} << "0 файлов";
        // The count is the first whole number, wherever the texts and reals stand.
        QTest::newRow("ru count after a text") << "ru" << "%@ holds %lld files" << QVariantList{"Музыка", 21}
                                               << "В «Музыка» 21 файл";
        // The count is found through its position, as the second argument, and 3 selects the "few"
        // form.
        QTest::newRow("ru count by position") << "ru" << "%1$@: %2$lld files" << QVariantList{"A", 3} << "A: 3 файла";
        // French treats 0 as singular, unlike English.
        QTest::newRow("fr 0") << "fr" << files << QVariantList{0} << "0 fichier";
        QTest::newRow("fr 1") << "fr" << files << QVariantList{1} << "1 fichier";
        QTest::newRow("fr 2") << "fr" << files << QVariantList{2} << "2 fichiers";
        // Japanese has no singular: a stray "one" form is never chosen.
        QTest::newRow("ja 1") << "ja" << files << QVariantList{1} << "1 個のファイル";
        // Without a "one" entry the plain entry serves for every count, even where the grammar
        // suffers.
        QTest::newRow("table without forms") << "de" << files << QVariantList{1} << "1 Dateien";
        // The argument looks like a count but is a text, and the format has no whole number in it,
        // so the "one" entry in the table must not be chosen.
        QTest::newRow("format without a number") << "ru" << "%@ files" << QVariantList{"1"} << "файлы: 1";
        // With no count to go by, the plain entry is used and the number's place stays empty,
        // which leaves the leading space.
        QTest::newRow("count missing") << "ru" << files << QVariantList{} << " файлов";
    }

    void countFormsFollowTheLanguagesRules()
    {
        QFETCH(QString, language);
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeTable(dir.path(), "en", "");
        // Count forms are entries of their own, stored under the key with a bar and the form's
        // name added; the entry without a bar is the fallback. The last entry is a decoy for the
        // format without a number.
        writeTable(dir.path(), "ru",
                   "\"%lld files\" = \"%lld файлов\";\n"
                   "\"%lld files|one\" = \"%lld файл\";\n"
                   "\"%lld files|few\" = \"%lld файла\";\n"
                   "\"%lld files|many\" = \"%lld файлов\";\n"
                   "\"%@ holds %lld files\" = \"В «%@» %lld файлов\";\n"
                   "\"%@ holds %lld files|one\" = \"В «%@» %lld файл\";\n"
                   "\"%1$@: %2$lld files\" = \"%1$@: %2$lld файлов\";\n"
                   "\"%1$@: %2$lld files|few\" = \"%1$@: %2$lld файла\";\n"
                   "\"%@ files\" = \"файлы: %@\";\n"
                   "\"%@ files|one\" = \"файл: %@\";\n");
        writeTable(dir.path(), "fr", "\"%lld files\" = \"%lld fichiers\";\n\"%lld files|one\" = \"%lld fichier\";");
        writeTable(dir.path(), "ja", "\"%lld files\" = \"%lld 個のファイル\";\n\"%lld files|one\" = \"%lld ファイル\";");
        writeTable(dir.path(), "de", "\"%lld files\" = \"%lld Dateien\";");
        Localization localization(dir.path());
        localization.apply({language});
        QCOMPARE(localization.LF(format, arguments), expected);
        // A form is no key of its own.
        QCOMPARE(localization.L(format + "|one"), format + "|one");
    }

    // Qt's locale data has one word for bytes whatever the count; the tables' count forms decide.
    void sizesUnderAKilobyteTakeTheLanguagesCountForms_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << qint64(1) << "1 байт";
        QTest::newRow("few") << qint64(2) << "2 байта";
        QTest::newRow("many") << qint64(900) << "900 байт";
        QTest::newRow("twenty-one") << qint64(21) << "21 байт";
        // From a kilobyte up Qt's own formatting is expected, so the expected text is asked of Qt
        // too and is not tied to the wording of one Qt release.
        QTest::newRow("a kilobyte and more") << qint64(1500) << QLocale(QLocale::Russian).formattedDataSize(1500, 1, QLocale::DataSizeSIFormat);
    }

    void sizesUnderAKilobyteTakeTheLanguagesCountForms()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeTable(dir.path(), "en", "");
        writeTable(dir.path(), "ru",
                   "\"1 byte\" = \"1 байт\";\n"
                   "\"%lld bytes\" = \"%lld байт\";\n"
                   "\"%lld bytes|one\" = \"%lld байт\";\n"
                   "\"%lld bytes|few\" = \"%lld байта\";\n"
                   "\"%lld bytes|many\" = \"%lld байт\";\n");
        Localization localization(dir.path());
        localization.apply({QStringLiteral("ru")});
        // byteCountText takes no Localization and uses the installed one, so this one is installed
        // for the call. The previous one goes back before the comparison: a failing QCOMPARE
        // returns at once and would leave a pointer to a destroyed local installed.
        const Localization *previous = Localization::installed();
        Localization::install(&localization);
        const QString text = byteCountText(QLocale(QLocale::Russian), bytes);
        Localization::install(previous);
        QCOMPARE(text, expected);
    }

    void damagedTablesReadInEnglish_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::newRow("unterminated text") << QByteArray("\"Done\" = \"Fertig;\n\"your Mac\" = \"dein Computer\";");
        QTest::newRow("truncated") << QByteArray("\"Done\" = \"Fertig\";\n\"your Mac\" = \"dein Comp");
        QTest::newRow("missing semicolon") << QByteArray("\"Done\" = \"Fertig\"\n\"your Mac\" = \"dein Computer\";");
        // The byte C3 opens a two-byte sequence, but 28 cannot continue one.
        QTest::newRow("not UTF-8") << QByteArray("\"Done\" = \"Fertig\";\n\"your Mac\" = \"\xc3\x28\";");
        // An empty table stands for a language folder with no strings file in it.
        QTest::newRow("missing") << QByteArray();
    }

    void damagedTablesReadInEnglish()
    {
        QFETCH(QByteArray, table);
        QTemporaryDir dir;
        writeTable(dir.path(), "en", "\"your Mac\" = \"your computer\";\n\"%lld files\" = \"%lld files\";");
        // The folder is still created, so the language counts as present and only its table is
        // missing.
        if (table.isEmpty())
            QDir().mkpath(dir.filePath("de.lproj"));
        else
            writeTable(dir.path(), "de", table);
        Localization localization(dir.path());
        // One warning for the load; any second one fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("de.lproj/Localizable.strings"));
        localization.apply({"de"});
        QCOMPARE(localization.code(), "de");
        QCOMPARE(localization.L("your Mac"), "your computer");
        // In the truncated row and the one with bad UTF-8 this entry comes before the damage, yet
        // it must not read "Fertig": a damaged table is dropped whole. English lacks the key too,
        // so the key itself is the answer.
        QCOMPARE(localization.L("Done"), "Done");
        // Formats fall back as plain texts do, here to the English entry.
        QCOMPARE(localization.LF("%lld files", {2}), "2 files");
    }

    void formatsSurviveDamagedTranslations_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("argument missing") << "%@ and %@" << QVariantList{"only"} << "only and ";
        // Each conversion without an argument turns into nothing while the text around it stays,
        // and the doubled percent sign still gives one.
        QTest::newRow("no arguments") << "%lld of %lld, %.1f%%" << QVariantList{} << " of , %";
        QTest::newRow("argument left over") << "%@" << QVariantList{"a", "b"} << "a";
        // A text that is not a number counts as 0.
        QTest::newRow("text for a number") << "%lld items" << QVariantList{"many"} << "0 items";
        QTest::newRow("number for a text") << "%@ items" << QVariantList{3} << "3 items";
        // The real number is rounded, not cut off: 2.9 gives 3.
        QTest::newRow("real for a whole number") << "%d" << QVariantList{2.9} << "3";
        QTest::newRow("reordered") << "%2$@ before %1$@" << QVariantList{"one", "two"} << "two before one";
        QTest::newRow("position past the arguments") << "%3$@!" << QVariantList{"a"} << "!";
        // The position is too large for a 32-bit integer. It must be read to its end and treated
        // like any position past the arguments, leaving just the full stop.
        QTest::newRow("runaway position") << "%99999999999999$@." << QVariantList{"a"} << ".";
        QTest::newRow("lone percent at the end") << "100%" << QVariantList{} << "100%";
        // A conversion the formatter does not know is kept as text and uses up no argument, so the
        // first one is still there for the next conversion.
        QTest::newRow("unknown conversion kept") << "%y %@" << QVariantList{"a"} << "%y a";
        // The precision is capped at 60 digits. The expected text is built from 60 zeros with the
        // first replaced by 5, that is 0.5 followed by 59 zeros.
        QTest::newRow("runaway precision") << "%.99999f" << QVariantList{0.5}
                                           << "0." + QString(60, u'0').replace(0, 1, u'5');
        // The length letters are accepted but make no difference to the result.
        QTest::newRow("lengths") << "%hd %ld %qd %zu %lu" << QVariantList{1, 2, 3, 4, 5} << "1 2 3 4 5";
        QTest::newRow("negative") << "%lld" << QVariantList{-42} << "-42";
        // Without a precision there are six decimals, as in C.
        QTest::newRow("default precision") << "%f" << QVariantList{1.25} << "1.250000";
    }

    void formatsSurviveDamagedTranslations()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        // Calls the static function directly, so no table or installed language takes part.
        QCOMPARE(Localization::format(format, arguments, localeOf("en", "US")), expected);
    }

    void numbersUseTheLocalesDigits()
    {
        QCOMPARE(Localization::format("%.2f / %lld", {-1.5, -12}, localeOf("de", "DE")), "-1,50 / -12");
        const QLocale arabic("ar_EG");
        const QString zero = arabic.zeroDigit();
        // QLocale puts group separators into 2026 where the formatter does not, so they are taken
        // out before comparing.
        QCOMPARE(Localization::format("%lld", {2026}, localeOf("ar", "EG")), arabic.toString(2026).remove(arabic.groupSeparator()));
        // Guards the comparison above: if the locale used the ASCII zero, equal texts would say
        // nothing about the digits.
        QVERIFY(zero != "0");
    }

    void qmlTextsRedrawWhenTheFormatLocaleChanges()
    {
        TestServices services;
        Localization &shared = services.root().localization();
        // Sets a known start, so the first texts do not depend on the locale of the machine.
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

        // distanceChanged comes from a property declared in QML, so there is no C++ member to
        // point to and the signal has to be named as a string.
        QSignalSpy spy(object.get(), SIGNAL(distanceChanged()));
        shared.setFormatLocale(localeOf("fr", "FR"));
        QCOMPARE(object->property("distance").toString(), "2,5 km");
        shared.setFormatLocale(localeOf("fr", "FR"));
        // The signal is sent when the string changes: once from "2.5 km" to "2,5 km", and not when
        // the same locale is set again.
        QCOMPARE(spy.count(), 1);
    }

    void storedLanguagesOnlyWhenWellFormed_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("used");
        QTest::newRow("a list") << QVariant(QStringList{"fr-CA", "en"}) << true;
        // A single text is not taken as a list of one.
        QTest::newRow("a text") << QVariant("fr") << false;
        QTest::newRow("an empty list") << QVariant(QStringList{}) << false;
        // One bad entry rejects the whole list, even though fr would be usable by itself. The same
        // goes for the malformed tag below.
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
        // A refused value gives the host's own languages. They are asked for here as well, so the
        // test does not depend on how the machine is set up.
        QCOMPARE(languages, used ? stored.toStringList() : HostLocale::languages());
    }

    void namesFallBackToTheCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("language") << "language" << "fr-CA" << "French (Canada)";
        // A code that has no name comes back unchanged, so there is always something to show.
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
        // All names are asked for in English, so the expected texts hold whatever the machine's
        // language is.
        const QString name = kind == "language" ? LocaleNames::language(code, "en")
            : kind == "region"                  ? LocaleNames::region(code, "en")
                                                : LocaleNames::calendar(code, "en");
        QCOMPARE(name, expected);
    }
};

ORVO_TEST_MAIN(LocalizationTest)
#include "tst_localization.moc"
