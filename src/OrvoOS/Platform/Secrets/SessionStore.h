#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// Where the account's session token is kept between launches. Every operation returns at once;
// the host's stores answer over D-Bus or from a worker. Operations take effect in the order they
// are made. A failure to keep or forget a token is only logged (never with the token): the token
// the client holds in memory stays in effect for the running process.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    enum class Kind {
        // The desktop's keyring (the Secret Service).
        keyring,
        // A file of the user's alone, in a folder of the user's alone.
        file,
    };
    using Loaded = std::function<void(const std::optional<QString> &token)>;

    using QObject::QObject;

    // May change once, when the host's store has been chosen.
    virtual Kind kind() const = 0;
    // done runs once on the main thread, unless context is gone by then, with the kept token or
    // none when nothing is kept or it could not be read.
    virtual void load(const QObject *context, Loaded done) = 0;
    virtual void save(const QString &token) = 0;
    virtual void clear() = 0;

Q_SIGNALS:
    void kindChanged();
};
