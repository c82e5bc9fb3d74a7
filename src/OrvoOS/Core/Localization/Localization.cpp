#include "Core/Localization/Localization.h"

#include "Core/Localization/LanguageMatch.h"
#include "Core/Localization/StringsTable.h"
#include "Core/Properties/AssignChanged.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString tableName = QStringLiteral("Localizable.strings");

const Localization *g_installed = nullptr;

QString formatArgument(const QString &conversion, const QString &precision, const QVariant &argument,
                       const QLocale &locale)
{
    if (conversion == u'@' || conversion == u's')
        return argument.toString();
    if (conversion.endsWith(u'f'))
        return locale.toString(argument.toDouble(), 'f', precision.isEmpty() ? 6 : precision.toInt());
    if (conversion.endsWith(u'u'))
        return locale.toString(argument.toULongLong());
    return locale.toString(argument.toLongLong());
}

} // namespace

Localization::Localization(const QString &resourcePath, QObject *parent)
    : QObject(parent)
    , m_resourcePath(resourcePath)
    , m_bundle(resourcePath)
    , m_formatLocale(FormatLocale::host())
{
    m_english = StringsTable::load(m_resourcePath + QLatin1String("/en.lproj/") + tableName);
    m_table = m_english;
}

void Localization::install(const Localization *localization)
{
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
    if (chosen == m_code && m_bundle != m_resourcePath)
        return;
    setCode(chosen);
    const QString folder = m_resourcePath + u'/' + chosen + QLatin1String(".lproj");
    setBundle(QFileInfo(folder).isDir() ? folder : m_resourcePath);
}

void Localization::setBundle(const QString &bundle)
{
    if (!assignChanged(m_bundle, bundle))
        return;
    // The resource bundle itself answers from its development language, English.
    const QString table = bundle == m_resourcePath ? QString(bundle + QLatin1String("/en.lproj/") + tableName)
                                                   : QString(bundle + u'/' + tableName);
    m_table = StringsTable::load(table);
    Q_EMIT bundleChanged();
}

void Localization::setCode(const QString &code)
{
    if (assignChanged(m_code, code))
        Q_EMIT codeChanged();
}

void Localization::setFormatLocale(const FormatLocale &locale)
{
    if (assignChanged(m_formatLocale, locale))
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
    return format(L(key), arguments, m_formatLocale);
}

QString Localization::format(const QString &format, const QVariantList &arguments, const FormatLocale &formatLocale)
{
    // Filled in order unless numbered.
    static const QRegularExpression placeholder(
        QStringLiteral("%(?:(\\d+)\\$)?(@|s|l{0,2}[diu]|(?:\\.(\\d+))?f|%)"));
    QLocale locale = formatLocale.qlocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString result;
    int next = 0;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(format);
    while (it.hasNext()) {
        const auto match = it.next();
        result += format.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        if (match.captured(2) == u'%') {
            result += u'%';
            continue;
        }
        const int index = match.captured(1).isEmpty() ? next++ : match.captured(1).toInt() - 1;
        if (index >= 0 && index < arguments.size())
            result += formatArgument(match.captured(2), match.captured(3), arguments.at(index), locale);
    }
    result += format.mid(last);
    return result;
}

#include "moc_Localization.cpp"
