#pragma once

#include "Platform/Secrets/SessionStore.h"

#include <QDBusConnection>

#include <deque>
#include <memory>

class Clock;
class FileSessionStore;
class KeyringSessionStore;

// The host's store for the session: the keyring when org.freedesktop.secrets is on the session
// bus (owned or activatable), else the private file. The bus is asked once, without waiting, at
// the first operation; operations made meanwhile wait in order. With a keyring, a token still in
// the file from an earlier launch moves into it and the file goes.
class HostSessionStore final : public SessionStore
{
    Q_OBJECT

public:
    static constexpr int kBusTimeoutMs = 5000;

    HostSessionStore(Clock &clock, const QDBusConnection &bus, const QString &filePath, QObject *parent = nullptr);
    ~HostSessionStore() override;

    Kind kind() const override { return m_kind; }
    void load(const QObject *context, Loaded done) override;
    void save(const QString &token) override;
    void clear() override;

private:
    void whenChosen(std::function<void()> step);
    void choose();
    void chosen(Kind kind);
    void loadFromKeyring(const QObject *context, Loaded done);

    QDBusConnection m_bus;
    std::unique_ptr<FileSessionStore> m_file;
    std::unique_ptr<KeyringSessionStore> m_keyring;
    Kind m_kind = Kind::file;
    bool m_choosing = false;
    bool m_chosen = false;
    std::deque<std::function<void()>> m_waiting;
};
