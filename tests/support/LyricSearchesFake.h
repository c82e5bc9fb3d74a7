/*
 * One mutex guards both scripted answers and the list of questions, so a test can change answers
 * or read the list while lookups run on other threads. Each search notes its question and returns
 * the current answer under the same lock.
 */
#pragma once

#include "Model/Music/Lookup/LyricSearches.h"

#include <QMutex>
#include <QStringList>

// Lyric searches that answer as a test scripts them, at once, and note each question as
// "lyrics:<title>|<artist>|<album>" or "word:<title>|<artist>". Safe from lookup threads.
class LyricSearchesFake final : public LyricSearches
{
public:
    // The answer is kept, not used up: searches repeat it until it is set again. Until the first
    // call they return an empty optional.
    void setLyrics(const std::optional<LyricsAnswer> &answer)
    {
        QMutexLocker lock(&m_mutex);
        m_lyrics = answer;
    }
    void setWordTimed(const std::optional<WordTimedAnswer> &answer)
    {
        QMutexLocker lock(&m_mutex);
        m_word = answer;
    }
    // Returns a copy, which later searches do not change.
    QStringList asked() const
    {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }

    std::optional<LyricsAnswer> searchLyrics(const LookupCall &, const QString &title, const QString &artist,
                                             const QString &album, double) override
    {
        QMutexLocker lock(&m_mutex);
        m_asked.append(QStringLiteral("lyrics:") + title + u'|' + artist + u'|' + album);
        return m_lyrics;
    }
    std::optional<WordTimedAnswer> wordTimedLyrics(const LookupCall &, const QString &title, const QString &artist,
                                                   double) override
    {
        QMutexLocker lock(&m_mutex);
        m_asked.append(QStringLiteral("word:") + title + u'|' + artist);
        return m_word;
    }

private:
    // Mutable because asked() is const and still has to lock.
    mutable QMutex m_mutex;
    std::optional<LyricsAnswer> m_lyrics;
    std::optional<WordTimedAnswer> m_word;
    QStringList m_asked;
};
