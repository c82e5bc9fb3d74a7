/*
 * Turns region codes into display names in a given language and sorts them as that language's
 * readers expect. The name table is parsed from the bundle's JSON once; name() picks a region's
 * own name from it and adds the state for dependent territories, and named() does so for each code
 * and sorts the result. The overloads without a table use the shared one, and the sorted lists are
 * kept per language behind a mutex.
 */
#include "Model/Regions/Regions.h"

#include "Core/Regional/IcuText.h"
#include "Model/Regions/RegionTables.h"
#include "Core/Assets/ResourceBundle.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <unicode/coll.h>

#include <algorithm>
#include <memory>

namespace {

// The part before the first "-", empty pieces dropped: "zh-Hant" -> "zh", "" -> "".
QString baseLanguage(const QString &language)
{
    const QStringList pieces = language.split(u'-', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QString lookup(const RegionNameTable &table, const QString &language, const QString &code)
{
    // An unknown language and an unknown code both give an empty string, which plainName() takes
    // as the cue to try its next candidate.
    const auto names = table.constFind(language);
    if (names == table.constEnd())
        return {};
    return names->value(code);
}

// The region's own name, without its state.
QString plainName(const RegionNameTable &table, const QString &code, const QString &language)
{
    const QString base = baseLanguage(language);
    // From the exact tag to the general: "es-419" tries "es-419", "es", then "en", and last the
    // bare code is returned, so the result is never empty for a real code.
    for (const QString &candidate : {language, base.isEmpty() ? QStringLiteral("en") : base, QStringLiteral("en")}) {
        const QString found = lookup(table, candidate, code);
        if (!found.isEmpty())
            return found;
    }
    return code;
}

// China's name is fixed rather than read from the table, so that Hong Kong, Macao and Taiwan read
// alike in every table.
QString chinaName(const QString &language)
{
    // Tested before the base language, since both tags reduce to "zh" and would get the simplified
    // form.
    if (language == u"zh-Hant" || language == u"zh-HK")
        return QStringLiteral("中國");
    const QString base = baseLanguage(language);
    if (base == u"zh" || base == u"ja")
        return QStringLiteral("中国");
    if (base == u"ko")
        return QStringLiteral("중국");
    if (base == u"fr")
        return QStringLiteral("Chine");
    if (base == u"ru")
        return QStringLiteral("Китай");
    return QStringLiteral("China");
}

} // namespace

namespace Regions {

// All or nothing: one language that is not an object, or one name that is not a text, gives an
// empty table rather than a partial one.
RegionNameTable parse(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return {};
    RegionNameTable table;
    const QJsonObject root = document.object();
    for (auto language = root.begin(); language != root.end(); ++language) {
        if (!language->isObject())
            return {};
        QHash<QString, QString> names;
        const QJsonObject entries = language->toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (!entry->isString())
                return {};
            names.insert(entry.key(), entry->toString());
        }
        table.insert(language.key(), names);
    }
    return table;
}

const RegionNameTable &names()
{
    // Read once. If the file can't be opened or parsed, the table stays empty for the whole run
    // and regions show their codes.
    static const RegionNameTable table = [] {
        QFile file(ResourceBundle::file(QStringLiteral("RegionNames.json")));
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : RegionNameTable();
    }();
    return table;
}

QString name(const RegionNameTable &table, const QString &code, const QString &language)
{
    const QString plain = plainName(table, code, language);
    const QString state = RegionTables::sovereign().value(code);
    if (state.isEmpty())
        return plain;
    const QString stateName = state == u"CN" ? chinaName(language) : plainName(table, state, language);
    // Chinese sets the state straight before the name, without brackets: "中国" and "香港" give
    // "中国香港".
    if (state == u"CN" && language.startsWith(u"zh"))
        return stateName + plain;
    // A name that already holds the state, such as "Hong Kong SAR China", does not get it a second
    // time.
    if (plain.contains(stateName))
        return plain;
    const QString base = baseLanguage(language);
    if (base == u"zh" || base == u"ja")
        return plain + u'（' + stateName + u'）';
    if (base == u"ko")
        return plain + u'(' + stateName + u')';
    // For example "Greenland (Denmark)" for "GL" in English.
    return plain + QStringLiteral(" (") + stateName + u')';
}

QList<RegionName> named(const RegionNameTable &table, const QString &language)
{
    QList<RegionName> regions;
    regions.reserve(RegionTables::codes().size());
    for (const QString &code : RegionTables::codes())
        regions.append({code, name(table, code, language)});

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(language.toStdString(), status);
    // Reset because ICU calls do nothing when handed a status that already failed. A bad language
    // tag should only lead to the root locale's order, not cost the sorting.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(locale.isBogus() ? icu::Locale::getRoot() : locale, status));
    // Without a collator the names are still usable, in the order of codes().
    if (U_FAILURE(status) || !collator)
        return regions;
    // Stable, so regions whose names compare equal keep their order from codes().
    std::stable_sort(regions.begin(), regions.end(), [&](const RegionName &a, const RegionName &b) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compare(toIcu(a.name), toIcu(b.name), compareStatus) == UCOL_LESS;
    });
    return regions;
}

QString name(const QString &code, const QString &language)
{
    return name(names(), code, language);
}

QList<RegionName> named(const QString &language)
{
    // Sorting every region by its name takes a collator and milliseconds; the answer for a
    // language never changes while the program runs.
    static QMutex lock;
    static QHash<QString, QList<RegionName>> sorted;
    // Held through the sort as well, so two threads asking for the same new language don't both do
    // the work. The overload called below doesn't take this lock, so it can't deadlock.
    QMutexLocker locked(&lock);
    const auto found = sorted.constFind(language);
    if (found != sorted.constEnd())
        return *found;
    return sorted.insert(language, named(names(), language)).value();
}

} // namespace Regions
