#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LyricsStore;
class LyricsTranslator;
Q_MOC_INCLUDE("Model/Music/Lyrics/LyricsStore.h")
Q_MOC_INCLUDE("Model/Music/Lyrics/LyricsTranslator.h")

// Fills the store's machine translations of the current lyrics into the interface language while
// `enabled` is on. An attempt is keyed by the switch, the interface language, the song, the number
// of lines and the texts of the lines: a change of any of them drops the attempt in flight, and an
// answer is stored only while all five are still those it was asked for, so lyrics replaced by as
// many other lines never get the old lines' translations. A change of language drops the
// translations shown and asks again.
class LyricsTranslation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(LyricsStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(LyricsTranslator *translator READ translator WRITE setTranslator NOTIFY translatorChanged)
    Q_PROPERTY(QString interfaceCode READ interfaceCode WRITE setInterfaceCode NOTIFY interfaceCodeChanged)

public:
    using QObject::QObject;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    LyricsStore *store() const { return m_store; }
    void setStore(LyricsStore *store);
    LyricsTranslator *translator() const { return m_translator; }
    void setTranslator(LyricsTranslator *translator);
    QString interfaceCode() const { return m_interfaceCode; }
    void setInterfaceCode(const QString &code);

    // The language code sent to the translator for an interface language.
    static QString targetCode(const QString &interfaceCode);
    // The key of an attempt over the store as it is now.
    QString attemptKey() const;

Q_SIGNALS:
    void enabledChanged();
    void storeChanged();
    void translatorChanged();
    void interfaceCodeChanged();

private:
    void keyMayHaveChanged();
    void translate();

    bool m_enabled = false;
    QPointer<LyricsStore> m_store;
    QPointer<LyricsTranslator> m_translator;
    QString m_interfaceCode = QStringLiteral("en");
    QString m_key;
    // Counts attempts; an answer of an earlier one is dropped.
    quint64 m_generation = 0;
    QMetaObject::Connection m_linesConnection;
};
