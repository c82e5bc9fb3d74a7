#pragma once

#include "Model/TextEdit/RichTextCodec.h"

#include "Model/TextEdit/TextDocument.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

// A rich codec that keeps only the text: "{\rtf " and the text with paragraphs as line feeds, so
// the model's tests need no RTF and can read what was written.
class PlainRichCodec final : public RichTextCodec
{
public:
    static constexpr char kPrefix[] = "{\\rtf ";

    std::optional<RichText::Document> read(const QByteArray &data,
                                           qsizetype = RichText::maxPieces) const override
    {
        if (!data.startsWith(kPrefix))
            return std::nullopt;
        RichText::Document document;
        for (const QString &line : QString::fromUtf8(data.mid(qsizetype(sizeof kPrefix) - 1)).split(QLatin1Char('\n'))) {
            RichText::Paragraph paragraph;
            paragraph.runs.append({line, {}});
            document.paragraphs.append(paragraph);
        }
        return document;
    }
    QByteArray write(const RichText::Document &document) const override
    {
        QStringList lines;
        for (const RichText::Paragraph &paragraph : document.paragraphs) {
            QString line;
            for (const RichText::Run &run : paragraph.runs)
                line += run.text;
            lines << line;
        }
        return kPrefix + lines.join(QLatin1Char('\n')).toUtf8();
    }
    RichText::Document toRichText(const QTextDocument &document) const override
    {
        return *read(kPrefix + document.toPlainText().toUtf8());
    }
    void fill(QTextDocument &document, const RichText::Document &text) const override
    {
        document.setPlainText(QString::fromUtf8(write(text).mid(qsizetype(sizeof kPrefix) - 1)));
    }
    QFont defaultFont() const override { return QFont(QStringLiteral("Noto Sans"), 12); }
};

// Types text at the end of a document, as a key press in its editor would.
inline void typeAtEnd(TextDocument *document, const QString &text)
{
    QTextCursor cursor(document->text());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}
