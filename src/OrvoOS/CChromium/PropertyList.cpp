/*
 * Turns an XML property list into QVariant values, refusing the whole document at the first thing
 * it does not accept. parse() checks the outer shape and hands the single value to readValue,
 * which calls readDictionary and readArray for containers, and these call it back for each child.
 * All share one stream reader, so each must leave it on the end of its own element or the next
 * read would start in the wrong place.
 */
#include "CChromium/PropertyList.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace PropertyList {

namespace {

// Nesting deeper than any plist of ours is refused rather than followed.
constexpr int kMaxDepth = 32;

// Declared ahead because containers and values read each other recursively.
std::optional<QVariant> readValue(QXmlStreamReader &xml, int depth);

// Reads strict pairs of a key and a value. A key with no value after it refuses the dictionary; a
// repeated key keeps its last value.
std::optional<QVariant> readDictionary(QXmlStreamReader &xml, int depth)
{
    QVariantMap map;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("key"))
            return std::nullopt;
        const QString key = xml.readElementText();
        if (xml.hasError() || !xml.readNextStartElement())
            return std::nullopt;
        auto value = readValue(xml, depth + 1);
        if (!value)
            return std::nullopt;
        map.insert(key, *value);
    }
    // readNextStartElement() returns false both at the closing tag and on broken XML; only the
    // error flag tells them apart.
    if (xml.hasError())
        return std::nullopt;
    return QVariant(map);
}

std::optional<QVariant> readArray(QXmlStreamReader &xml, int depth)
{
    QVariantList list;
    while (xml.readNextStartElement()) {
        auto value = readValue(xml, depth + 1);
        if (!value)
            return std::nullopt;
        list.append(*value);
    }
    if (xml.hasError())
        return std::nullopt;
    return QVariant(list);
}

// Called with the reader on a value's start element; leaves it on that element's end.
std::optional<QVariant> readValue(QXmlStreamReader &xml, int depth)
{
    // The outermost value has depth 0, so depth 32 is still read and 33 refused. This bounds the
    // recursion, and with it the stack.
    if (depth > kMaxDepth)
        return std::nullopt;
    const QStringView name = xml.name();
    if (name == QLatin1String("dict"))
        return readDictionary(xml, depth);
    if (name == QLatin1String("array"))
        return readArray(xml, depth);
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        const bool value = name == QLatin1String("true");
        // Moves past the closing tag, as readElementText() does for the other simple types.
        xml.skipCurrentElement();
        return xml.hasError() ? std::nullopt : std::optional<QVariant>(value);
    }
    // By default this raises an error on a child element, so a string or number with markup inside
    // is refused.
    const QString text = xml.readElementText();
    if (xml.hasError())
        return std::nullopt;
    if (name == QLatin1String("string"))
        return QVariant(text);
    if (name == QLatin1String("integer")) {
        bool ok = false;
        // The qint64 makes the QVariant a LongLong, the type by which callers recognise an
        // integer.
        const qint64 value = text.trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    if (name == QLatin1String("real")) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    if (name == QLatin1String("data"))
        return QVariant(QByteArray::fromBase64(text.toLatin1()));
    if (name == QLatin1String("date")) {
        const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariant> parse(const QByteArray &document)
{
    // Tested before the XML reader is set up, so oversized and binary lists cost no parsing.
    if (document.size() > maxBytes || document.startsWith("bplist"))
        return std::nullopt;
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return std::nullopt;
    if (!xml.readNextStartElement())
        return std::nullopt;
    auto value = readValue(xml, 0);
    if (!value)
        return std::nullopt;
    // Exactly one value inside <plist>, and nothing after it.
    if (xml.readNextStartElement())
        return std::nullopt;
    // Reads on to the end because the reader reports trailing or unclosed markup only when it gets
    // there.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return std::nullopt;
    return value;
}

} // namespace PropertyList
