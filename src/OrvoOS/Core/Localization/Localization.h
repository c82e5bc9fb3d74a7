#pragma once

#include "Core/Localization/PrintfFormat.h"
#include "Core/Regional/FormatLocale.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <memory>

U_NAMESPACE_BEGIN
class PluralRules;
U_NAMESPACE_END

// The interface language's string table. Every user-visible text passes through L (a key, which is
// its English wording) or LF (a format key with arguments); QML reaches them as Localization.L("…")
// and Localization.LF("…", [args]). The language is chosen once per launch; the format locale, in
// which LF writes numbers, follows the regional choices while the system runs.
class Localization : public QObject
{
    Q_OBJECT

public:
    // Over a resource bundle folder holding "<code>.lproj/Localizable.strings" tables; the
    // composition root makes the program's over the resource bundle, tests build their own over
    // fixture folders. Starts in English, unapplied.
    explicit Localization(const QString &resourcePath, QObject *parent = nullptr);
    ~Localization() override;

    // The table the free functions L and LF read, as Qt's installed translator is read by tr():
    // the composition root installs the program's; none (the default) makes L answer the key.
    static void install(const Localization *localization);
    static const Localization *installed();

    // The interface languages the system ships, in order.
    static const QStringList &supportedCodes();
    // The bundle's language folders without "Base"; supportedCodes() when it has no other.
    QStringList localizations() const;

    // The code of localizations() that best fits the preferences, "en" when none does.
    static QString best(const QStringList &preferences, const QStringList &available);
    QString best(const QStringList &preferences) const { return best(preferences, localizations()); }
    // Chooses the language for the preferences and loads its folder.
    void apply(const QStringList &preferences);

    // The folder whose table answers lookups: the chosen language's folder, or the resource bundle
    // itself, which answers from its English table.
    QString bundle() const { return m_bundle; }
    void setBundle(const QString &bundle);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    FormatLocale formatLocale() const { return m_formatLocale; }
    void setFormatLocale(const FormatLocale &locale);
    QString resourcePath() const { return m_resourcePath; }

    // A key present in a table costs a hash look-up and no allocation: the text is shared.
    QString L(const QString &key) const;
    // A format's table may hold count forms after its entry, keyed "<format>|one" and so on with
    // the plural categories of the table's language (zero, one, two, few, many; the entry itself
    // is "other"): the form is chosen by the argument of the format's first whole-number
    // placeholder. The only allocation is the result.
    QString LF(const QString &key, const QVariantList &arguments) const;
    // Fills a format's printf-style placeholders (%@, %d, %lld, %.1f, %1$@ …) with the arguments,
    // numbers written in the locale; see PrintfFormat.
    static QString format(const QString &format, const QVariantList &arguments, const FormatLocale &locale);

Q_SIGNALS:
    void bundleChanged();
    void codeChanged();
    void formatLocaleChanged();

private:
    // zero, one, two, few, many; an empty text where the table gives no form.
    using CountForms = std::array<QString, 5>;

    void loadTable(const QString &path, const QString &language);
    const QString &countForm(const QString &key, const QString &format, const QVariantList &arguments) const;

    QString m_resourcePath;
    QString m_bundle;
    QString m_code = QStringLiteral("en");
    FormatLocale m_formatLocale;
    PrintfFormat::NumberSymbols m_numberSymbols;
    QHash<QString, QString> m_table;
    QHash<QString, CountForms> m_countForms;
    // The rules of the loaded table's language, made once per load.
    std::unique_ptr<icu::PluralRules> m_pluralRules;
    // The development language's wording, for keys a language's table lacks.
    QHash<QString, QString> m_english;
};

// Marks a key kept in a table of the code and looked up later, where the text is shown (a menu
// title, a sidebar row): the key extraction finds it here. Gives the key unchanged.
template <typename Text>
constexpr Text textKey(Text key)
{
    return key;
}

inline QString L(const QString &key)
{
    const Localization *localization = Localization::installed();
    return localization ? localization->L(key) : key;
}

inline QString LF(const QString &key, const QVariantList &arguments)
{
    const Localization *localization = Localization::installed();
    return localization ? localization->LF(key, arguments)
                        : Localization::format(key, arguments, FormatLocale::host());
}
