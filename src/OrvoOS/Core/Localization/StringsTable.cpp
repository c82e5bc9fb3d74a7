/*
 * Decodes the bytes of a string table and reads them into a hash in one forward pass. The parser
 * asks a small reader for keys, separators and values in turn and gives up at the first thing that
 * does not fit. Loading from a path turns both an unreadable file and a failed parse into a
 * warning and an empty table, so its callers have no error to handle.
 */
#include "Core/Localization/StringsTable.h"

#include "Core/Logging/LogCategories.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Each public call first skips white space and comments, so parse never meets them. The text is
// held by reference and must outlive the reader.
class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    bool atEnd()
    {
        skipSpaceAndComments();
        return m_pos >= m_text.size();
    }

    // Consumes c only when it matches, so parse can try ';' and then '=' at the same place.
    bool expect(QChar c)
    {
        skipSpaceAndComments();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // A quoted string with escapes, or a bare word of the characters property lists allow unquoted.
    std::optional<QString> string()
    {
        skipSpaceAndComments();
        if (m_pos >= m_text.size())
            return std::nullopt;
        if (m_text.at(m_pos) == u'"')
            return quoted();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isBare(m_text.at(m_pos)))
            ++m_pos;
        // Nothing was taken, so another sign such as '=' stands here. Returning no value keeps
        // this apart from a quoted "", which is a valid empty string.
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start);
    }

private:
    static bool isBare(QChar c)
    {
        // Since '/' is allowed, a//b is one word: comments are recognised only between tokens.
        return c.isLetterOrNumber() || QStringView(u"_$+/:.-").contains(c);
    }

    void skipSpaceAndComments()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c.isSpace()) {
                ++m_pos;
            } else if (m_text.mid(m_pos, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else if (m_text.mid(m_pos, 2) == QLatin1String("//")) {
                const qsizetype end = m_text.indexOf(u'\n', m_pos);
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Expects m_pos on the opening quote. Line breaks inside the quotes are kept; text that ends
    // before the closing quote gives no value, and parse then rejects the table.
    std::optional<QString> quoted()
    {
        ++m_pos;
        QString result;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == u'"')
                return result;
            if (c != u'\\') {
                result += c;
                continue;
            }
            if (m_pos >= m_text.size())
                return std::nullopt;
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case 'n': result += u'\n'; break;
            case 't': result += u'\t'; break;
            case 'r': result += u'\r'; break;
            case 'U':
            case 'u': {
                bool ok = false;
                const ushort unit = m_text.mid(m_pos, 4).toUShort(&ok, 16);
                // Near the end of the text mid returns fewer than four characters, which could
                // still read as a number, so the length is checked too. Each escape is one UTF-16
                // unit; a character outside the basic plane takes two in a row.
                if (!ok || m_pos + 4 > m_text.size())
                    return std::nullopt;
                result += QChar(unit);
                m_pos += 4;
                break;
            }
            default: result += e; break;
            }
        }
        return std::nullopt;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace

namespace StringsTable {

std::optional<QHash<QString, QString>> parse(const QByteArray &data)
{
    const auto encoding = QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8);
    // Stateless makes a sequence cut off at the end of the data an error instead of a state kept
    // for a next call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInvalidToNull);
    // The decoding happens when the result becomes a QString, so hasError is only meaningful after
    // this line.
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;

    QHash<QString, QString> table;
    Reader reader(text);
    while (!reader.atEnd()) {
        const auto key = reader.string();
        if (!key)
            return std::nullopt;
        // A key alone stands for itself, as in the property-list form of string tables.
        if (reader.expect(u';')) {
            table.insert(*key, *key);
            continue;
        }
        if (!reader.expect(u'='))
            return std::nullopt;
        const auto value = reader.string();
        if (!value || !reader.expect(u';'))
            return std::nullopt;
        // Of two entries with the same key the later one wins.
        table.insert(*key, *value);
    }
    return table;
}

QHash<QString, QString> load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLocalization).noquote() << "string table" << path << "cannot be read:" << file.errorString();
        return {};
    }
    auto table = parse(file.readAll());
    // An empty file is not damaged: it parses to an empty table without a warning.
    if (!table) {
        qCWarning(lcLocalization).noquote() << "string table" << path << "is damaged; its texts read in English";
        return {};
    }
    return *std::move(table);
}

} // namespace StringsTable
