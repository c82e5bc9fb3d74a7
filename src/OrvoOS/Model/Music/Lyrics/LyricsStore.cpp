#include "Model/Music/Lyrics/LyricsStore.h"

#include "Core/Properties/AssignChanged.h"

#include <algorithm>

QStringList LyricsStore::lineTexts() const
{
    QStringList texts;
    texts.reserve(m_lines.size());
    for (const LyricLine &line : m_lines)
        texts.append(line.text);
    return texts;
}

void LyricsStore::setSync(bool syncing, int index)
{
    const bool changed = assignChanged(m_syncing, syncing) | assignChanged(m_syncIndex, index);
    if (changed)
        Q_EMIT syncingChanged();
}

void LyricsStore::setMachineTranslations(const QHash<int, QString> &translations)
{
    if (assignChanged(m_machineTranslations, translations))
        Q_EMIT machineTranslationsChanged();
}

std::optional<QString> LyricsStore::translation(const LyricLine &line) const
{
    if (line.translation)
        return line.translation;
    const auto found = m_machineTranslations.constFind(line.id);
    if (found != m_machineTranslations.cend())
        return *found;
    return std::nullopt;
}

bool LyricsStore::needsTranslation(const LyricsStore &store, const QString &interfaceCode)
{
    const bool someLack = std::any_of(store.m_lines.cbegin(), store.m_lines.cend(),
                                      [](const LyricLine &line) { return !line.translation; });
    if (!someLack || !store.m_language)
        return false;
    const QString &language = *store.m_language;
    if (language.left(2) != interfaceCode.left(2))
        return true;
    if (language.startsWith(QLatin1String("zh")) && language != interfaceCode)
        return !(language == QLatin1String("zh-Hant") && interfaceCode == QLatin1String("zh-HK"));
    return false;
}

bool LyricsStore::canTranslate(const QString &interfaceCode) const
{
    if (m_lines.isEmpty())
        return false;
    const bool someOwn = std::any_of(m_lines.cbegin(), m_lines.cend(),
                                     [](const LyricLine &line) { return line.translation.has_value(); });
    return someOwn || needsTranslation(*this, interfaceCode);
}

void LyricsStore::setInterfaceCode(const QString &code)
{
    if (assignChanged(m_interfaceCode, code))
        Q_EMIT linesChanged();
}

void LyricsStore::load(const QString &trackID, double duration)
{
    Q_UNUSED(duration)
    if (m_trackID == trackID)
        return;
    setLyrics({trackID, {}, false, std::nullopt, std::nullopt});
}

void LyricsStore::refresh(const QString &trackID, double duration)
{
    Q_UNUSED(trackID)
    Q_UNUSED(duration)
}

void LyricsStore::importFile(const QString &path, const QString &trackID, double duration)
{
    m_imports.append({path, trackID, duration});
}

void LyricsStore::setLyrics(Lyrics lyrics)
{
    for (qsizetype i = 0; i < lyrics.lines.size(); ++i)
        lyrics.lines[i].id = int(i);
    m_trackID = lyrics.trackID.isNull() ? std::nullopt : std::optional<QString>(lyrics.trackID);
    m_lines = std::move(lyrics.lines);
    m_estimated = lyrics.estimated;
    m_language = lyrics.language;
    m_leadAgent = lyrics.leadAgent;
    setMachineTranslations({});
    setSync(false, m_syncIndex);
    Q_EMIT linesChanged();
}
