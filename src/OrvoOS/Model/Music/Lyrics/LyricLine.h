#pragma once

#include <QList>
#include <QString>

#include <optional>

// One timed word of a lyric line, in seconds.
struct LyricWord
{
    QString text;
    double start = 0;
    double end = 0;

    friend bool operator==(const LyricWord &, const LyricWord &) = default;
};

// One line of lyrics as the store holds it: `id` is its index in the store's lines. `words` is
// empty for lines without word times; `background` holds background vocals; `agent` names the
// singer of word-timed duets.
struct LyricLine
{
    int id = 0;
    double start = 0;
    double end = 0;
    QString text;
    QList<LyricWord> words;
    std::optional<QString> translation;
    std::optional<QString> pronunciation;
    QList<LyricWord> background;
    std::optional<QString> agent;

    friend bool operator==(const LyricLine &, const LyricLine &) = default;
};
