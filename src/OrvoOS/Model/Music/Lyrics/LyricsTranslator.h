#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Translates the texts of a song's lines into a language. The answer comes later on the main
// thread, through `done`, and never once `context` is gone: the translated texts in the same
// order, or none when the translation failed.
//
// This form has no translation service, so every answer is none.
class LyricsTranslator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lyrics translator is made by the music area")

public:
    using Done = std::function<void(std::optional<QStringList>)>;

    using QObject::QObject;
    virtual void translate(const QStringList &texts, const QString &to, const QString &cacheKey,
                           const QObject *context, Done done);
};
