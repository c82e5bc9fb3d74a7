/*
 * Answers a text from the loaded language's table, then the English one, then with the key itself.
 * Applying preferences picks a code and points the bundle at its folder; a new bundle replaces the
 * table, count forms and plural rules together before it is announced, so listeners read finished
 * state. Formatted texts also take a count form and the number symbols of the format locale, which
 * changes independently of the language.
 */
#include "Core/Localization/Localization.h"

#include "Core/Localization/LanguageMatch.h"
#include "Core/Localization/StringsTable.h"
#include "Core/Properties/AssignChanged.h"

#include "Core/Logging/LogCategories.h"

#include <QDir>
#include <QFileInfo>

#include <unicode/plurrule.h>

namespace {

const QString tableName = QStringLiteral("Localizable.strings");

const Localization *g_installed = nullptr;

// The plural categories a table may give forms for, in the order of CountForms.
constexpr std::array<std::u16string_view, 5> countCategories{u"zero", u"one", u"two", u"few", u"many"};

int countCategoryIndex(QStringView name)
{
    for (size_t i = 0; i < countCategories.size(); ++i) {
        if (name == QStringView(countCategories[i]))
            return int(i);
    }
    return -1;
}

} // namespace

Localization::Localization(const QString &resourcePath, QObject *parent)
    : QObject(parent)
    , m_resourcePath(resourcePath)
    , m_bundle(resourcePath)
    , m_formatLocale(FormatLocale::host())
    , m_numberSymbols(PrintfFormat::NumberSymbols::of(m_formatLocale.qlocale()))
{
    loadTable(m_resourcePath + QLatin1String("/en.lproj/") + tableName, QStringLiteral("en"));
    // Keeps the English texts as the fallback. The hash is implicitly shared, so this copies no
    // entries, and later loads replace only m_table.
    m_english = m_table;
}

Localization::~Localization() = default;

void Localization::install(const Localization *localization)
{
    // The pointer is not owned: the object must outlive its use here, or null be installed before
    // it goes.
    g_installed = localization;
}

const Localization *Localization::installed()
{
    return g_installed;
}

const QStringList &Localization::supportedCodes()
{
    static const QStringList codes{
        QStringLiteral("en"), QStringLiteral("en-GB"), QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"),
        QStringLiteral("zh-HK"), QStringLiteral("ja"), QStringLiteral("ko"), QStringLiteral("fr"),
        QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("es-419"), QStringLiteral("ms"),
        QStringLiteral("ru"),
    };
    return codes;
}

QStringList Localization::localizations() const
{
    QStringList codes;
    const QStringList folders = QDir(m_resourcePath).entryList({QStringLiteral("*.lproj")}, QDir::Dirs, QDir::Name);
    for (const QString &folder : folders) {
        // Drops the six characters of ".lproj": "zh-Hant.lproj" gives "zh-Hant".
        const QString code = folder.chopped(6);
        if (code != QLatin1String("Base"))
            codes.append(code);
    }
    return codes.isEmpty() ? supportedCodes() : codes;
}

QString Localization::best(const QStringList &preferences, const QStringList &available)
{
    return LanguageMatch::bestMatch(available, LanguageMatch::preferBritishEnglish(preferences))
        .value_or(QStringLiteral("en"));
}

void Localization::apply(const QStringList &preferences)
{
    const QString chosen = best(preferences);
    // A bundle still at the resource path means no language folder is in use, so the first call
    // goes on to look for one even when the code is already "en".
    if (chosen == m_code && m_bundle != m_resourcePath)
        return;
    // codeChanged goes out while the old table is still loaded; texts should be read again on
    // bundleChanged.
    setCode(chosen);
    const QString folder = m_resourcePath + u'/' + chosen + QLatin1String(".lproj");
    if (QFileInfo(folder).isDir()) {
        setBundle(folder);
        return;
    }
    if (chosen != QLatin1String("en"))
        qCWarning(lcLocalization).noquote() << "no folder for the language" << chosen << "- texts read in English";
    // Only the texts fall back to English here; the code stays the chosen one.
    setBundle(m_resourcePath);
}

void Localization::setBundle(const QString &bundle)
{
    // Setting the same path again does not reread its table.
    if (!assignChanged(m_bundle, bundle))
        return;
    // The resource bundle itself answers from its development language, English.
    if (bundle == m_resourcePath)
        loadTable(bundle + QLatin1String("/en.lproj/") + tableName, QStringLiteral("en"));
    else
        loadTable(bundle + u'/' + tableName, QFileInfo(bundle).completeBaseName());
    Q_EMIT bundleChanged();
}

void Localization::setCode(const QString &code)
{
    if (assignChanged(m_code, code))
        Q_EMIT codeChanged();
}

void Localization::setFormatLocale(const FormatLocale &locale)
{
    if (!assignChanged(m_formatLocale, locale))
        return;
    // Kept ready so that LF need not derive the symbols on each call, and renewed before the
    // signal because listeners fill their formats again at once.
    m_numberSymbols = PrintfFormat::NumberSymbols::of(m_formatLocale.qlocale());
    Q_EMIT formatLocaleChanged();
}

QString Localization::L(const QString &key) const
{
    if (key.isEmpty())
        return key;
    return m_table.value(key, m_english.value(key, key));
}

QString Localization::LF(const QString &key, const QVariantList &arguments) const
{
    if (key.isEmpty())
        return key;
    const auto translated = m_table.constFind(key);
    // A key missing from the table is filled from the English wording without a count form, since
    // the forms and rules belong to the loaded language.
    if (translated == m_table.cend())
        return PrintfFormat::fill(m_english.value(key, key), arguments, m_numberSymbols);
    return PrintfFormat::fill(countForm(key, *translated, arguments), arguments, m_numberSymbols);
}

const QString &Localization::countForm(const QString &key, const QString &format, const QVariantList &arguments) const
{
    const auto forms = m_countForms.constFind(key);
    if (forms == m_countForms.cend() || !m_pluralRules)
        return format;
    const qsizetype index = PrintfFormat::firstIntegerArgument(format);
    if (index < 0 || index >= arguments.size())
        return format;
    // Short category names stay in the ICU string's own buffer: no allocation.
    const icu::UnicodeString category = m_pluralRules->select(double(arguments.at(index).toLongLong()));
    const int which = countCategoryIndex(
        QStringView(reinterpret_cast<const char16_t *>(category.getBuffer()), category.length()));
    // "other" has no slot, so it ends here with the plain entry. With English rules, 1 selects
    // "one" and its form if the table has it, while 3 selects "other".
    if (which < 0 || forms->at(which).isEmpty())
        return format;
    return forms->at(which);
}

QString Localization::format(const QString &format, const QVariantList &arguments, const FormatLocale &formatLocale)
{
    return PrintfFormat::fill(format, arguments, PrintfFormat::NumberSymbols::of(formatLocale.qlocale()));
}

void Localization::loadTable(const QString &path, const QString &language)
{
    // Keys are the English wording, so a bundle without an English table still reads in English
    // and is no fault worth a warning; any other missing or damaged table is.
    const bool englishAbsent = language == QLatin1String("en") && !QFileInfo::exists(path);
    m_table = englishAbsent ? QHash<QString, QString>() : StringsTable::load(path);
    m_countForms.clear();
    for (auto it = m_table.begin(); it != m_table.end();) {
        const qsizetype bar = it.key().lastIndexOf(u'|');
        // Only a known category after the last bar marks a count form, so a key such as "A|B"
        // stays an ordinary text.
        const int which = bar < 0 ? -1 : countCategoryIndex(QStringView(it.key()).sliced(bar + 1));
        if (which < 0) {
            ++it;
            continue;
        }
        // "%lld files|one" fills slot 1 under "%lld files"; the slots not given stay empty, which
        // countForm reads as no form.
        m_countForms[it.key().first(bar)][which] = it.value();
        // The form leaves the main table, and erase gives the next entry, so the iterator must not
        // be advanced again.
        it = m_table.erase(it);
    }
    UErrorCode status = U_ZERO_ERROR;
    m_pluralRules.reset(icu::PluralRules::forLocale(icu::Locale::forLanguageTag(language.toStdString(), status), status));
    // Without rules countForm answers with the plain entry, so a language ICU cannot handle still
    // shows its texts.
    if (U_FAILURE(status))
        m_pluralRules.reset();
}

#include "moc_Localization.cpp"
