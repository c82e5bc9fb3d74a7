/*
 * Decides when the store's lyrics need machine translation and puts the answers into the store.
 * Changes of the switch, store, translator, interface language or lines lead to
 * keyMayHaveChanged(), which starts an attempt only when the key differs from the last one. The
 * answer arrives later through a callback, which checks that nothing has moved on before it hands
 * the store a map from line id to text.
 */
#include "Model/Music/Lyrics/LyricsTranslation.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Lyrics/LyricsTranslating.h"
#include "Model/Music/Lyrics/LyricsTranslator.h"

void LyricsTranslation::setEnabled(bool enabled)
{
    if (!assignChanged(m_enabled, enabled))
        return;
    Q_EMIT enabledChanged();
    keyMayHaveChanged();
}

void LyricsTranslation::setStore(LyricsStore *store)
{
    if (m_store == store)
        return;
    // Without this, line changes in the store left behind would keep calling keyMayHaveChanged().
    QObject::disconnect(m_linesConnection);
    m_store = store;
    if (store)
        m_linesConnection = connect(store, &LyricsStore::linesChanged, this, &LyricsTranslation::keyMayHaveChanged);
    Q_EMIT storeChanged();
    keyMayHaveChanged();
}

void LyricsTranslation::setTranslator(LyricsTranslator *translator)
{
    if (m_translator == translator)
        return;
    m_translator = translator;
    Q_EMIT translatorChanged();
    // The key doesn't cover the translator, so with an unchanged key the next call would return
    // early and the new translator would not be asked.
    m_key.clear();
    keyMayHaveChanged();
}

void LyricsTranslation::setInterfaceCode(const QString &code)
{
    if (!assignChanged(m_interfaceCode, code))
        return;
    Q_EMIT interfaceCodeChanged();
    // Translations into the language left behind are dropped and asked for again in the new one.
    if (m_store)
        m_store->setMachineTranslations({});
    // Comes after the store's translations are emptied, since translate() asks for nothing while
    // the store still holds some.
    keyMayHaveChanged();
}

// Chinese needs its script kept, so it is mapped to a region code; any other code is cut to its
// first two letters, "pt-BR" to "pt".
QString LyricsTranslation::targetCode(const QString &interfaceCode)
{
    if (interfaceCode == QLatin1String("zh-Hans"))
        return QStringLiteral("zh-CN");
    if (interfaceCode == QLatin1String("zh-Hant") || interfaceCode == QLatin1String("zh-HK"))
        return QStringLiteral("zh-TW");
    return interfaceCode.left(2);
}

QString LyricsTranslation::attemptKey() const
{
    if (!m_store)
        return QString();
    // The texts themselves, not only their number: other lyrics of as many lines are another
    // attempt.
    QStringList texts;
    for (const LyricLine &line : m_store->lines())
        texts.append(line.text);
    return (m_enabled ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('|') + m_interfaceCode
           + QLatin1Char('|') + m_store->trackIDText()
           + QLatin1Char('|') + QString::number(m_store->lineCount()) + QLatin1Char('|')
           + LyricsTranslating::textsHash(texts);
}

void LyricsTranslation::keyMayHaveChanged()
{
    const QString key = attemptKey();
    if (key == m_key)
        return;
    // The key is kept and the generation raised even if translate() then asks for nothing, so
    // turning the switch off also drops an answer still on its way.
    m_key = key;
    ++m_generation;
    translate();
}

void LyricsTranslation::translate()
{
    LyricsStore *store = m_store;
    if (!m_enabled || !store || !m_translator || !store->trackID())
        return;
    if (!LyricsStore::needsTranslation(*store, m_interfaceCode) || !store->machineTranslations().isEmpty())
        return;
    // A copy, kept by the callback, so the answer is matched with the lines it was asked for.
    const QList<LyricLine> lines = store->lines();
    QStringList texts;
    texts.reserve(lines.size());
    for (const LyricLine &line : lines)
        texts.append(line.text);
    const quint64 generation = m_generation;
    const QString key = m_key;
    m_translator->translate(texts, targetCode(m_interfaceCode), *store->trackID(), this,
                            [this, generation, key, lines](std::optional<QStringList> result) {
                                // The generation catches a newer attempt, including one with an
                                // equal key after a change of translator. Comparing the key afresh
                                // catches a change in the store that hasn't been signalled yet,
                                // and the store may have been destroyed meanwhile.
                                if (!result || generation != m_generation || !m_store || attemptKey() != key)
                                    return;
                                if (result->size() != lines.size())
                                    return;
                                QHash<int, QString> translations;
                                for (qsizetype i = 0; i < lines.size(); ++i) {
                                    const QString &text = result->at(i);
                                    // A line is left out when it has its own translation or when
                                    // the answer is empty or repeats the line, as with "La la la".
                                    // If no line remains, the key still stands, so the same lyrics
                                    // aren't asked for again.
                                    if (!lines[i].translation && !text.isEmpty() && text != lines[i].text)
                                        translations.insert(lines[i].id, text);
                                }
                                m_store->setMachineTranslations(translations);
                            });
}
