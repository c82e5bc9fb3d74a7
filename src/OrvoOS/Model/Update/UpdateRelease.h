#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// One record of the update feed. Decoding takes an object whose "available" is a Boolean and whose
// other known keys, when present, have their own type: whole numbers within the exact range of a
// double for "build", a size of 0 or more, an object of strings for "notes". Anything else fails
// as a whole; unknown keys are ignored.
struct UpdateRelease
{
    bool available = false;
    std::optional<QString> version;
    std::optional<qint64> build;
    std::optional<QHash<QString, QString>> notes;
    std::optional<QString> url;
    std::optional<QString> sha256;
    std::optional<qint64> size;
    std::optional<QString> minimumSystem;
    std::optional<bool> beta;
    std::optional<bool> seed;
    // Base64 of the Ed25519 signature over the archive's bytes.
    std::optional<QString> signature;

    static std::optional<UpdateRelease> decode(const QByteArray &json);
    // The notes for an interface language: "zh…" takes "zh", else "en"; every other language "en".
    QString notesFor(const QString &languageCode) const;

    friend bool operator==(const UpdateRelease &, const UpdateRelease &) = default;
};
