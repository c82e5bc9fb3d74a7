/*
 * Looks up display names in ICU for locale tags, region codes and calendar types. The three public
 * functions each pass nameOrCode() a small lookup that fills in a name; nameOrCode() builds the
 * ICU object for the display language and returns the caller's original text when no name was
 * found.
 */
#include "Core/Regional/LocaleNames.h"

#include "Core/Regional/FormatLocale.h"
#include "Core/Regional/IcuText.h"

#include <unicode/locdspnm.h>

#include <functional>
#include <memory>

namespace {

// Without substitution ICU answers nothing, rather than the code, for what its data lacks.
QString nameOrCode(const QString &displayLanguage, const QString &code,
                   const std::function<void(icu::LocaleDisplayNames &, icu::UnicodeString &)> &lookup)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale display = icu::Locale::forLanguageTag(displayLanguage.toStdString(), status);
    UDisplayContext contexts[] = {UDISPCTX_NO_SUBSTITUTE};
    // A display language that ICU cannot parse falls back to the root locale.
    std::unique_ptr<icu::LocaleDisplayNames> names(
        icu::LocaleDisplayNames::createInstance(U_SUCCESS(status) ? display : icu::Locale::getRoot(), contexts, 1));
    if (!names)
        return code;
    icu::UnicodeString name;
    lookup(*names, name);
    return name.isBogus() || name.isEmpty() ? code : fromIcu(name);
}

} // namespace

namespace LocaleNames {

QString language(const QString &identifier, const QString &displayLanguage)
{
    QString tag = identifier;
    tag.replace(u'_', u'-');
    return nameOrCode(displayLanguage, identifier, [&](icu::LocaleDisplayNames &names, icu::UnicodeString &name) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
        // A tag without a language is marked bogus, which makes nameOrCode() return the identifier
        // as it was given.
        if (U_SUCCESS(status) && !locale.isBogus() && *locale.getLanguage())
            names.localeDisplayName(locale, name);
        else
            name.setToBogus();
    });
}

QString region(const QString &code, const QString &displayLanguage)
{
    return nameOrCode(displayLanguage, code, [&](icu::LocaleDisplayNames &names, icu::UnicodeString &name) {
        // Upper case serves only the look-up; an unnamed code comes back in its given case.
        names.regionDisplayName(code.toUpper().toLatin1().constData(), name);
    });
}

QString calendar(const QString &identifier, const QString &displayLanguage)
{
    // ICU knows "republicOfChina" as "roc"; the fallback stays the stored text.
    const QByteArray type = FormatLocale::calendarType(identifier).toLatin1();
    return nameOrCode(displayLanguage, identifier, [&](icu::LocaleDisplayNames &names, icu::UnicodeString &name) {
        names.keyValueDisplayName("calendar", type.constData(), name);
    });
}

} // namespace LocaleNames
