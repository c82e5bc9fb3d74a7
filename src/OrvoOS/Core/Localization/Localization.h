#pragma once

#include "Core/Regional/FormatLocale.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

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

    QString L(const QString &key) const;
    QString LF(const QString &key, const QVariantList &arguments) const;
    // Fills a format's printf-style placeholders (%@, %d, %lld, %.1f, %1$@ …) with the arguments,
    // numbers written in the locale.
    static QString format(const QString &format, const QVariantList &arguments, const FormatLocale &locale);

Q_SIGNALS:
    void bundleChanged();
    void codeChanged();
    void formatLocaleChanged();

private:
    QString m_resourcePath;
    QString m_bundle;
    QString m_code = QStringLiteral("en");
    FormatLocale m_formatLocale;
    QHash<QString, QString> m_table;
    // The development language's wording, for keys a language's table lacks.
    QHash<QString, QString> m_english;
};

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
