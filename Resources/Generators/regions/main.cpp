// Writes RegionNames.json: {"<language>": {"<region code>": "<name>", ...}, ...} for every language
// and region code of RegionTables, from ICU's locale data.
//
// A dependent territory takes ICU's short name where one exists ("Hong Kong" rather than
// "Hong Kong SAR China"): the program adds the state itself, so the long form would name it twice.

#include "Model/Regions/RegionTables.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <unicode/locdspnm.h>

#include <cstdio>
#include <memory>

namespace {

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

std::unique_ptr<icu::LocaleDisplayNames> displayNames(const icu::Locale &locale, UDisplayContext length)
{
    UDisplayContext contexts[] = {UDISPCTX_NO_SUBSTITUTE, length, UDISPCTX_CAPITALIZATION_FOR_STANDALONE};
    return std::unique_ptr<icu::LocaleDisplayNames>(icu::LocaleDisplayNames::createInstance(locale, contexts, 3));
}

QString regionName(icu::LocaleDisplayNames &names, const QString &code)
{
    icu::UnicodeString name;
    names.regionDisplayName(code.toLatin1().constData(), name);
    return name.isBogus() ? QString() : fromIcu(name);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <RegionNames.json>\n", argv[0]);
        return 2;
    }
    QJsonObject table;
    for (const QString &language : RegionTables::languages()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(language.toStdString(), status);
        const auto full = displayNames(locale, UDISPCTX_LENGTH_FULL);
        const auto shortNames = displayNames(locale, UDISPCTX_LENGTH_SHORT);
        if (U_FAILURE(status) || !full || !shortNames) {
            std::fprintf(stderr, "no locale data for %s\n", qPrintable(language));
            return 1;
        }
        QJsonObject names;
        for (const QString &code : RegionTables::codes()) {
            QString name;
            if (RegionTables::sovereign().contains(code))
                name = regionName(*shortNames, code);
            if (name.isEmpty())
                name = regionName(*full, code);
            if (name.isEmpty()) {
                std::fprintf(stderr, "ICU has no name for %s in %s\n", qPrintable(code), qPrintable(language));
                return 1;
            }
            names.insert(code, name);
        }
        table.insert(language, names);
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    file.write(QJsonDocument(table).toJson(QJsonDocument::Indented));
    return file.commit() ? 0 : 1;
}
