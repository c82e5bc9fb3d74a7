#pragma once

#include "Model/SystemState/Preferences.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The details the General pane shows beside its rows: the time now, as the user's formats write
// it, and the first preferred language's name in the interface language. Both follow the
// preferences (the minute clock, the 24-hour choice, the language list).
class GeneralDetails : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY preferencesChanged)
    // The interface language the name is written in.
    Q_PROPERTY(QString displayLanguage READ displayLanguage WRITE setDisplayLanguage NOTIFY displayLanguageChanged)
    Q_PROPERTY(QString time READ time NOTIFY detailsChanged)
    Q_PROPERTY(QString language READ language NOTIFY detailsChanged)
    // "OrvoOS X" and the running version.
    Q_PROPERTY(QString about READ about CONSTANT)

public:
    using QObject::QObject;

    Preferences *preferences() const { return m_preferences; }
    void setPreferences(Preferences *preferences);
    QString displayLanguage() const { return m_displayLanguage; }
    void setDisplayLanguage(const QString &code);
    QString time() const;
    QString language() const;
    static QString about();

    // The chosen list's first language, else the host's first, else "en", named in the display
    // language; a code with no name shows as itself.
    static QString languageName(const QStringList &chosen, const QStringList &host, const QString &displayLanguage);

Q_SIGNALS:
    void preferencesChanged();
    void displayLanguageChanged();
    void detailsChanged();

private:
    QPointer<Preferences> m_preferences;
    QString m_displayLanguage = QStringLiteral("en");
};
