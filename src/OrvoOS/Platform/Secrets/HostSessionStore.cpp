/*
 * Puts one store in front of two and picks between them once. Each operation goes through
 * whenChosen, which runs it at once when the choice is known and otherwise queues it and starts
 * the bus questions; chosen then settles the kind and runs the queue in order. With the keyring
 * chosen, the file still matters: load falls back to it and moves its token over, and clear
 * empties both.
 */
#include "Platform/Secrets/HostSessionStore.h"

#include "Platform/Secrets/FileSessionStore.h"
#include "Platform/Secrets/KeyringSessionStore.h"
#include "Platform/Secrets/SecretsLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

QDBusMessage busQuestion(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

} // namespace

HostSessionStore::HostSessionStore(Clock &clock, const QDBusConnection &bus, const QString &filePath, QObject *parent)
    : SessionStore(parent)
    , m_bus(bus)
    , m_file(std::make_unique<FileSessionStore>(filePath))
    , m_keyring(std::make_unique<KeyringSessionStore>(clock))
{
}

HostSessionStore::~HostSessionStore() = default;

void HostSessionStore::load(const QObject *context, Loaded done)
{
    QPointer<const QObject> alive(context);
    whenChosen([this, alive, done = std::move(done)] {
        if (!alive)
            return;
        if (m_kind == Kind::keyring)
            loadFromKeyring(alive, done);
        else
            m_file->load(alive, done);
    });
}

void HostSessionStore::loadFromKeyring(const QObject *context, Loaded done)
{
    // The fetch is tied to this store and not to the caller's context, so the file is still tidied
    // or moved when the caller has gone; only the call to done depends on alive.
    QPointer<const QObject> alive(context);
    m_keyring->fetch(this, [this, alive, done](KeyringSessionStore::Outcome outcome, const QString &token) {
        if (outcome == KeyringSessionStore::Outcome::found) {
            // The keyring's token wins, so a copy left in the file is out of date and goes.
            m_file->clear();
            if (alive)
                done(token);
            return;
        }
        m_file->load(this, [this, alive, done, outcome](const std::optional<QString> &older) {
            // A keyring that could not be read keeps the file; one that holds nothing takes it.
            if (older && outcome == KeyringSessionStore::Outcome::absent) {
                // The file goes only after the keyring confirms the write. If the write fails or
                // times out, the token stays in the file and the next load tries the move again.
                // The caller gets its token below without waiting for this.
                m_keyring->save(*older, this, [this](bool ok) {
                    if (ok)
                        m_file->clear();
                });
            }
            if (alive)
                done(older);
        });
    });
}

void HostSessionStore::save(const QString &token)
{
    whenChosen([this, token] {
        if (m_kind == Kind::keyring)
            m_keyring->save(token);
        else
            m_file->save(token);
    });
}

void HostSessionStore::clear()
{
    whenChosen([this] {
        if (m_kind == Kind::keyring)
            m_keyring->clear();
        // The file is emptied with either kind: a token left there would come back at the next
        // load that finds nothing in the keyring.
        m_file->clear();
    });
}

void HostSessionStore::whenChosen(std::function<void()> step)
{
    if (m_chosen)
        return step();
    // The step must be queued before choose, which without a bus calls chosen straight away and
    // empties the queue within this call.
    m_waiting.push_back(std::move(step));
    choose();
}

void HostSessionStore::choose()
{
    if (m_choosing)
        return;
    m_choosing = true;
    if (!m_bus.isConnected())
        return chosen(Kind::file);
    QDBusMessage owned = busQuestion(QStringLiteral("NameHasOwner"));
    owned << kSecretService;
    auto *ownedWatcher = new QDBusPendingCallWatcher(m_bus.asyncCall(owned, kBusTimeoutMs), this);
    auto *activatableWatcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(busQuestion(QStringLiteral("ListActivatableNames")), kBusTimeoutMs), this);
    auto answers = std::make_shared<int>(0);
    auto found = std::make_shared<bool>(false);
    // Both answers are awaited, and an error or a time-out counts as a no. If the name has no
    // owner but is activatable, the first answer leaves found false, the second sets it, and the
    // count of 2 picks the keyring.
    const auto answered = [this, answers, found] {
        if (++*answers == 2)
            chosen(*found ? Kind::keyring : Kind::file);
    };
    connect(ownedWatcher, &QDBusPendingCallWatcher::finished, this, [answered, found](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<bool> reply = *call;
        *found = *found || (reply.isValid() && reply.value());
        call->deleteLater();
        answered();
    });
    connect(activatableWatcher, &QDBusPendingCallWatcher::finished, this,
            [answered, found](QDBusPendingCallWatcher *call) {
                const QDBusPendingReply<QStringList> reply = *call;
                *found = *found || (reply.isValid() && reply.value().contains(kSecretService));
                call->deleteLater();
                answered();
            });
}

void HostSessionStore::chosen(Kind kind)
{
    // Set before the queue runs, so that an operation called from within a step runs directly and
    // is not queued again.
    m_chosen = true;
    qCInfo(lcAccount) << (kind == Kind::keyring ? "The session is kept in the keyring" : "The session is kept in a private file");
    // The kind starts as file, so the signal is sent only when the keyring is chosen.
    if (m_kind != kind) {
        m_kind = kind;
        Q_EMIT kindChanged();
    }
    while (!m_waiting.empty()) {
        const std::function<void()> step = std::move(m_waiting.front());
        m_waiting.pop_front();
        step();
    }
}
