/*
 * Turns a song's lines into one translated text per line, first from a JSON file and otherwise
 * from the web endpoint. On a miss, translate() cuts the lines into batches, sends them one after
 * another and strings the answers together in order, then writes the whole list once. Each step
 * keeps one result per line, blank ones included, because results are matched to lines by position
 * alone. A single failed request ends the run without a file, so a partial translation is not
 * kept.
 */
#include "Model/Music/Lyrics/LyricsTranslating.h"

#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Platform/HostFileSystem.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Far past any song's translations; a bigger file is not ours.
constexpr qint64 kTranslationFileBytes = 16 * 1024 * 1024;
constexpr int kTranslationTimeoutMs = 15000;

// Reads a kept translation back. A file that can't be opened, is too large, isn't a JSON array of
// exactly `count` entries or holds anything but strings counts as a miss, so translate() asks the
// endpoint again and writes over the same path.
std::optional<QStringList> cachedTranslations(HostFileSystem &files, const QString &path, qsizetype count)
{
    const std::unique_ptr<QIODevice> file = files.openToRead(path);
    if (!file)
        return std::nullopt;
    // One byte past the limit is asked for, so a file of exactly the limit can be told from a
    // larger one without reading the rest.
    const QByteArray bytes = file->read(kTranslationFileBytes + 1);
    if (bytes.size() > kTranslationFileBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray() || document.array().size() != count)
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        texts.append(value.toString());
    }
    return texts;
}

// One request to the endpoint. The text goes as the one form field of a POST body, so a batch
// of any length fits, percent-encoded whole so "+", "&", "=" and line feeds reach the service as
// written.
std::optional<QString> translationCall(MusicWeb &web, const QString &text, const QString &language)
{
    const std::optional<QUrl> url = lookupAddress(web.endpoints().translation, QStringLiteral("/translate_a/single"),
                                                  {{QStringLiteral("client"), QStringLiteral("gtx")},
                                                   {QStringLiteral("sl"), QStringLiteral("auto")},
                                                   {QStringLiteral("tl"), language},
                                                   {QStringLiteral("dt"), QStringLiteral("t")}});
    if (!url)
        return std::nullopt;
    HttpRequest request;
    request.url = *url;
    request.timeoutMs = kTranslationTimeoutMs;
    request.headers.append(qMakePair(QByteArrayLiteral("Content-Type"),
                                     QByteArrayLiteral("application/x-www-form-urlencoded;charset=utf-8")));
    request.body = "q=" + QUrl::toPercentEncoding(text);
    LookupPool::BlockingScope lent;
    const HttpAnswer answer = web.http().get(request);
    if (!answer.transportOk || answer.status != 200)
        return std::nullopt;
    return LyricsTranslating::answerText(answer.body);
}

// One batch: joined in one request, or line by line when the answer's lines do not pair up.
std::optional<QStringList> translationBatch(MusicWeb &web, const QStringList &texts, const QString &language)
{
    QStringList flat;
    // A line feed separates the texts of a batch, so one inside a text becomes a space; otherwise
    // that text would come back as two pieces and spoil the count below.
    for (const QString &text : texts)
        flat.append(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    const QString joined = flat.join(QLatin1Char('\n'));
    // A batch of blanks costs no request, yet still yields one empty string per text to keep later
    // lines in position.
    if (joined.trimmed().isEmpty())
        return QStringList(texts.size(), QString());
    const std::optional<QString> answer = translationCall(web, joined, language);
    if (!answer)
        return std::nullopt;
    const QStringList pieces = answer->split(QLatin1Char('\n'));
    QStringList results;
    // Pieces are paired with texts by position, which holds only when the counts agree: three
    // texts and three pieces pair up, while three texts and two pieces say nothing about which
    // were merged and go to the loop below.
    if (pieces.size() == texts.size()) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            results.append(LyricsTranslating::isBlank(texts[i]) ? QString() : MusicLookup::trimmedOfSpaces(pieces[i]));
        return results;
    }
    // The service merged or split lines: each line alone, as written.
    for (const QString &text : texts) {
        if (LyricsTranslating::isBlank(text)) {
            results.append(QString());
            continue;
        }
        // Here the text keeps its own line feeds, as nothing else shares the request. One failure
        // gives up the whole batch, including lines already translated.
        const std::optional<QString> alone = translationCall(web, text, language);
        if (!alone)
            return std::nullopt;
        results.append(alone->trimmed());
    }
    return results;
}

} // namespace

namespace LyricsTranslating {

QList<QStringList> batches(const QStringList &lines)
{
    QList<QStringList> result;
    QStringList batch;
    qsizetype size = 0;
    for (const QString &line : lines) {
        // Measured in UTF-8 bytes, not characters: a Chinese character usually counts three.
        // Percent-encoding lengthens the request further and isn't counted.
        const qsizetype bytes = line.toUtf8().size();
        // With a line of 2000 bytes in the batch, `size` is 2001: a next line of 1499 makes
        // exactly 3500 and still fits, one of 1500 starts a new batch. The check for an empty
        // batch lets a line longer than the limit go alone instead of leaving an empty batch
        // before it.
        if (!batch.isEmpty() && size + bytes > kBatchBytes) {
            result.append(batch);
            batch.clear();
            size = 0;
        }
        batch.append(line);
        // The extra byte is the line feed that will join this line to the next.
        size += bytes + 1;
    }
    if (!batch.isEmpty())
        result.append(batch);
    return result;
}

std::optional<QString> answerText(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that isn't JSON, or isn't an array at the top, gives an empty array here and is
    // refused by the next check.
    const QJsonArray top = document.array();
    if (top.isEmpty() || !top.first().isArray())
        return std::nullopt;
    QString text;
    for (const QJsonValue &segment : top.first().toArray()) {
        // A segment that isn't an array, or doesn't begin with a string, adds nothing. For example
        // [[["Hola ","Hello "],["mundo","world"],[null]]] gives "Hola mundo".
        const QJsonArray parts = segment.toArray();
        if (!parts.isEmpty() && parts.first().isString())
            text += parts.first().toString();
    }
    return text;
}

bool isBlank(const QString &text)
{
    return MusicLookup::trimmedOfSpaces(text).isEmpty();
}

QString textsHash(const QStringList &texts)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &text : texts) {
        hash.addData(text.toUtf8());
        // Ending each text with a line feed keeps the borders between texts in the hash: "ab", "c"
        // and "a", "bc" would otherwise feed it the same bytes.
        hash.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString cacheFileName(const QString &cacheKey, const QStringList &lines, const QString &language)
{
    return cacheKey + QLatin1Char('-') + textsHash(lines) + QLatin1Char('.') + language + QStringLiteral(".json");
}

std::optional<QStringList> translate(const Session &session, const QStringList &lines, const QString &language,
                                     const QString &cacheKey)
{
    const QString path = session.cache.translations() + QLatin1Char('/') + cacheFileName(cacheKey, lines, language);
    if (std::optional<QStringList> cached = cachedTranslations(session.files, path, lines.size())) {
        session.cache.touch(path);
        return cached;
    }
    QStringList results;
    for (const QStringList &batch : batches(lines)) {
        const std::optional<QStringList> translated = translationBatch(session.web, batch, language);
        if (!translated)
            return std::nullopt;
        results.append(*translated);
    }
    QJsonArray array;
    for (const QString &text : std::as_const(results))
        array.append(text);
    // The translations stand even when they cannot be kept; the user hears why they are asked for
    // again.
    session.written(session.files.writeWhole(path, QJsonDocument(array).toJson(QJsonDocument::Compact)));
    return results;
}

} // namespace LyricsTranslating
