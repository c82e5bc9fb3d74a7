#pragma once

#include "Platform/Secrets/SessionStore.h"

class Clock;

// The session token in the desktop's keyring through the Secret Service, never in QtKeychain's
// unencrypted fallback. Each request is given kTimeoutMs; one that has not answered by then counts
// as failed.
class KeyringSessionStore final : public SessionStore
{
    Q_OBJECT

public:
    enum class Outcome { found, absent, failed };
    using Fetched = std::function<void(Outcome outcome, const QString &token)>;
    using Done = std::function<void(bool ok)>;
    static constexpr qint64 kTimeoutMs = 10000;

    KeyringSessionStore(Clock &clock, QObject *parent = nullptr);

    Kind kind() const override { return Kind::keyring; }
    void load(const QObject *context, Loaded done) override;
    void save(const QString &token) override { save(token, this, {}); }
    void clear() override;

    // The finer forms the host's store needs to move an older file into the keyring.
    void fetch(const QObject *context, Fetched done);
    void save(const QString &token, const QObject *context, Done done);

private:
    Clock &m_clock;
};
