#pragma once

#include "Model/Music/Lyrics/LyricLine.h"

#include <QString>
#include <QStringList>

#include <cmath>

// Lyric lines as one line of text a table can hold: "start-end text", then words, background
// words, translation, pronunciation and agent when present, lines joined by " | ". Times are
// rounded to milliseconds.
inline QString lyricTime(double seconds)
{
    return QString::number(std::round(seconds * 1000) / 1000, 'g', 12);
}

inline QString lyricWordsText(const QList<LyricWord> &words)
{
    QStringList texts;
    for (const LyricWord &word : words)
        texts.append(word.text + QLatin1Char(' ') + lyricTime(word.start) + QLatin1Char('-') + lyricTime(word.end));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

inline QString lyricLinesText(const QList<LyricLine> &lines)
{
    QStringList texts;
    for (const LyricLine &line : lines) {
        QString text = lyricTime(line.start) + QLatin1Char('-') + lyricTime(line.end) + QLatin1Char(' ') + line.text;
        if (!line.words.isEmpty())
            text += QStringLiteral(" w") + lyricWordsText(line.words);
        if (!line.background.isEmpty())
            text += QStringLiteral(" bg") + lyricWordsText(line.background);
        if (line.translation)
            text += QStringLiteral(" tr:") + *line.translation;
        if (line.pronunciation)
            text += QStringLiteral(" pr:") + *line.pronunciation;
        if (line.agent)
            text += QStringLiteral(" @") + *line.agent;
        texts.append(text);
    }
    return texts.join(QStringLiteral(" | "));
}
