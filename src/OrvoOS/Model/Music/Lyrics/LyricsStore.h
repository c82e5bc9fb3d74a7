#pragma once

#include "Model/Music/Lyrics/LyricLine.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The lyrics of the current song, shared by the lyrics views, used on the main thread.
//
// This form finds no cached lyrics: load() records the song with no lines, refresh() has nothing
// to reload and importFile() only records what was asked. Tests and the tour fill it with
// setLyrics().
class LyricsStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lyrics store is made by the music area")
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(QStringList lineTexts READ lineTexts NOTIFY linesChanged)
    Q_PROPERTY(QString trackID READ trackIDText NOTIFY linesChanged)
    Q_PROPERTY(bool estimated READ estimated NOTIFY linesChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    Q_PROPERTY(int syncIndex READ syncIndex NOTIFY syncingChanged)
    Q_PROPERTY(bool canTranslate READ canTranslate NOTIFY linesChanged)

public:
    // What importFile() was asked for, in order.
    struct Import
    {
        QString path;
        QString trackID;
        double duration = 0;
    };

    // Everything a load replaces at once.
    struct Lyrics
    {
        QString trackID;
        QList<LyricLine> lines;
        bool estimated = false;
        std::optional<QString> language;
        std::optional<QString> leadAgent;
    };

    using QObject::QObject;

    const QList<LyricLine> &lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    QStringList lineTexts() const;
    const std::optional<QString> &trackID() const { return m_trackID; }
    QString trackIDText() const { return m_trackID.value_or(QString()); }
    bool estimated() const { return m_estimated; }
    const std::optional<QString> &language() const { return m_language; }
    const std::optional<QString> &leadAgent() const { return m_leadAgent; }
    bool syncing() const { return m_syncing; }
    int syncIndex() const { return m_syncIndex; }
    void setSync(bool syncing, int index);

    const QHash<int, QString> &machineTranslations() const { return m_machineTranslations; }
    void setMachineTranslations(const QHash<int, QString> &translations);
    // The line's own translation, else its machine translation, else none.
    std::optional<QString> translation(const LyricLine &line) const;

    // True when there are lines and some line has its own translation or a machine translation
    // would be asked for in the interface language `interfaceCode`.
    bool canTranslate(const QString &interfaceCode) const;
    bool canTranslate() const { return canTranslate(m_interfaceCode); }
    void setInterfaceCode(const QString &code);
    static bool needsTranslation(const LyricsStore &store, const QString &interfaceCode);

    void load(const QString &trackID, double duration);
    void refresh(const QString &trackID, double duration);
    void importFile(const QString &path, const QString &trackID, double duration);
    const QList<Import> &imports() const { return m_imports; }

    // Replaces what the store holds, as a load does: line ids are renumbered to their index,
    // machine translations are emptied and sync mode ends.
    void setLyrics(Lyrics lyrics);

Q_SIGNALS:
    void linesChanged();
    void syncingChanged();
    void machineTranslationsChanged();

private:
    QList<LyricLine> m_lines;
    std::optional<QString> m_trackID;
    bool m_estimated = false;
    std::optional<QString> m_language;
    std::optional<QString> m_leadAgent;
    bool m_syncing = false;
    int m_syncIndex = 0;
    QHash<int, QString> m_machineTranslations;
    QString m_interfaceCode = QStringLiteral("en");
    QList<Import> m_imports;
};
