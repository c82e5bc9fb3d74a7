#include "Platform/NameTypes.h"

#include "Core/Localization/Localization.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>

namespace HostFs {

namespace {

// The MIME database matches every name against all its patterns, which costs more than reading
// the entry itself. Most patterns are "*.ext" suffixes, whose result depends only on the part of
// the name from its first dot on; a name that no other kind of pattern (a literal name, a prefix,
// a trailing "~") could match is therefore typed once per such tail. The guard is conservative:
// it ignores case, so a name it lets through can only be one the cache answers exactly.
class NameGuards
{
public:
    static const NameGuards &loaded()
    {
        static const NameGuards guards;
        return guards;
    }

    bool tailDecides(const QString &name) const
    {
        if (!m_known)
            return false;
        const QString lower = name.toLower();
        if (m_literals.contains(lower))
            return false;
        for (const QString &prefix : m_prefixes) {
            if (lower.startsWith(prefix))
                return false;
        }
        for (const QString &suffix : m_suffixes) {
            if (lower.endsWith(suffix))
                return false;
        }
        for (const QRegularExpression &other : m_others) {
            if (other.match(lower).hasMatch())
                return false;
        }
        return true;
    }

private:
    // The patterns come from the shared MIME database's glob files (as the database itself reads
    // them); asking QMimeDatabase for every type's patterns would parse every type's XML. Without
    // a glob file nothing is known, and every name is typed on its own.
    NameGuards()
    {
        static const QRegularExpression wildcard(QStringLiteral("[*?\\\\[]"));
        const QStringList files = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"));
        m_known = !files.isEmpty();
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                m_known = false;
                continue;
            }
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                // weight:type:pattern[:flags]
                const QStringList fields = line.split(QLatin1Char(':'));
                if (fields.size() < 3)
                    continue;
                const QString p = fields.at(2).toLower();
                // "*.so.[0-9]*" too: whatever it matches starts at a dot, so lies in the tail.
                if (p.startsWith(QLatin1String("*.")))
                    continue;
                if (!p.contains(wildcard))
                    m_literals.insert(p);
                else if (p.endsWith(QLatin1Char('*')) && !p.left(p.size() - 1).contains(wildcard))
                    m_prefixes.append(p.left(p.size() - 1));
                else if (p.startsWith(QLatin1Char('*')) && !p.mid(1).contains(wildcard))
                    m_suffixes.append(p.mid(1));
                else
                    m_others.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)));
            }
        }
    }

    bool m_known = false;
    QSet<QString> m_literals;
    QStringList m_prefixes;
    QStringList m_suffixes;
    QList<QRegularExpression> m_others;
};

// The database's names for a language's descriptions, most specific first: with its region
// ("zh_HK"), a Chinese script's usual one ("zh_TW"), the language alone.
QStringList descriptionLanguages(const QString &code)
{
    const QLocale locale(code);
    QStringList names{locale.name()};
    if (locale.language() == QLocale::Chinese)
        names << QLocale(QLocale::Chinese, locale.script(), QLocale::AnyTerritory).name();
    names << QLocale::languageToCode(locale.language());
    names.removeDuplicates();
    return names;
}

} // namespace

QString commentIn(const QMimeType &type, const QString &language)
{
    // The database's own answer follows the host's locale, not the system's language; its file of
    // the type holds every translation.
    QFile file(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                      QStringLiteral("mime/") + type.name() + QStringLiteral(".xml")));
    if (!file.open(QIODevice::ReadOnly))
        return type.comment();
    const QStringList wanted = descriptionLanguages(language);
    QString untranslated;
    QString best;
    qsizetype bestRank = wanted.size();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"comment")
            continue;
        const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
        const QString text = xml.readElementText().trimmed();
        if (lang.isEmpty()) {
            untranslated = text;
            continue;
        }
        const qsizetype rank = wanted.indexOf(lang);
        if (rank >= 0 && rank < bestRank && !text.isEmpty()) {
            best = text;
            bestRank = rank;
        }
    }
    if (!best.isEmpty())
        return best;
    return untranslated.isEmpty() ? type.comment() : untranslated;
}

QMimeType NameTypes::forName(const QString &name)
{
    if (!NameGuards::loaded().tailDecides(name))
        return m_db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString tail = dot < 0 ? QString() : name.mid(dot);
    auto it = m_byTail.find(tail);
    if (it == m_byTail.end())
        it = m_byTail.insert(tail, m_db.mimeTypeForFile(name, QMimeDatabase::MatchExtension));
    return *it;
}

QString kindText(const QMimeType &type)
{
    const Localization *localization = Localization::installed();
    QString text = commentIn(type, localization ? localization->code() : QStringLiteral("en"));
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace HostFs
