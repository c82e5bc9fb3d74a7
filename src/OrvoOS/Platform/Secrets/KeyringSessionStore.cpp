/*
 * Keeps the session token in the system keyring through QtKeychain, one job object for each
 * operation. fetch, save and clear build a job with keyringJob and hand it to startKeyringJob,
 * which races it against a timer and calls back with the ended job, or with null when the time ran
 * out. fetch keeps "nothing stored" apart from "could not be read"; load folds the two into no
 * token.
 */
#include "Platform/Secrets/KeyringSessionStore.h"

#include "Core/Clock/Clock.h"
#include "Platform/Secrets/SecretsLog.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

const QString kKeyringService = QStringLiteral("OrvoOS");
const QString kKeyringKey = QStringLiteral("calderwick-session");

template <typename JobType>
JobType *keyringJob(QObject *parent)
{
    auto *job = new JobType(kKeyringService, parent);
    job->setAutoDelete(true);
    // Without a keyring backend the job fails, where the fallback would store the token in plain
    // text.
    job->setInsecureFallback(false);
    job->setKey(kKeyringKey);
    return job;
}

// Runs finish once: when the job ends or when the time-out comes first.
void startKeyringJob(Clock &clock, QKeychain::Job *job, const QObject *context,
                     std::function<void(QKeychain::Job *job)> finish)
{
    // The job and the timer share this one function. Whichever comes first calls it and empties
    // it, so the other finds nothing to call. If the context has gone, it is emptied without being
    // called.
    auto once = std::make_shared<std::function<void(QKeychain::Job *)>>(std::move(finish));
    QPointer<const QObject> alive(context);
    QObject::connect(job, &QKeychain::Job::finished, job, [once, alive](QKeychain::Job *ended) {
        if (*once && alive)
            (*once)(ended);
        *once = nullptr;
    });
    clock.after(KeyringSessionStore::kTimeoutMs, job, [once, alive] {
        qCInfo(lcAccount) << "The keyring did not answer in time";
        if (*once && alive)
            (*once)(nullptr);
        *once = nullptr;
    });
    // Started last, when both ways of ending are already in place.
    job->start();
}

} // namespace

KeyringSessionStore::KeyringSessionStore(Clock &clock, QObject *parent)
    : SessionStore(parent)
    , m_clock(clock)
{
}

void KeyringSessionStore::fetch(const QObject *context, Fetched done)
{
    auto *job = keyringJob<QKeychain::ReadPasswordJob>(this);
    startKeyringJob(m_clock, job, context, [done = std::move(done)](QKeychain::Job *ended) {
        // A time-out is reported as failed and not as absent, because HostSessionStore takes
        // absent as leave to move the file's token into the keyring.
        if (!ended)
            return done(Outcome::failed, QString());
        if (ended->error() == QKeychain::EntryNotFound)
            return done(Outcome::absent, QString());
        if (ended->error() != QKeychain::NoError) {
            qCInfo(lcAccount) << "The keyring could not be read:" << ended->errorString();
            return done(Outcome::failed, QString());
        }
        const QString token = static_cast<QKeychain::ReadPasswordJob *>(ended)->textData().trimmed();
        // An entry of nothing but white space counts as absent, so found always comes with a token
        // that is not empty.
        done(token.isEmpty() ? Outcome::absent : Outcome::found, token);
    });
}

void KeyringSessionStore::load(const QObject *context, Loaded done)
{
    fetch(context, [done = std::move(done)](Outcome outcome, const QString &token) {
        done(outcome == Outcome::found ? std::optional<QString>(token) : std::nullopt);
    });
}

void KeyringSessionStore::save(const QString &token, const QObject *context, Done done)
{
    auto *job = keyringJob<QKeychain::WritePasswordJob>(this);
    job->setTextData(token);
    startKeyringJob(m_clock, job, context, [done = std::move(done)](QKeychain::Job *ended) {
        // A null job makes this false too. The time-out does not stop the job, so false means not
        // confirmed rather than surely not stored.
        const bool ok = ended && ended->error() == QKeychain::NoError;
        if (ended && !ok)
            qCInfo(lcAccount) << "The keyring did not keep the session:" << ended->errorString();
        if (done)
            done(ok);
    });
}

void KeyringSessionStore::clear()
{
    auto *job = keyringJob<QKeychain::DeletePasswordJob>(this);
    startKeyringJob(m_clock, job, this, [](QKeychain::Job *ended) {
        // An entry that was not there is the result clear wants, so it is not logged.
        if (ended && ended->error() != QKeychain::NoError && ended->error() != QKeychain::EntryNotFound)
            qCInfo(lcAccount) << "The keyring did not forget the session:" << ended->errorString();
    });
}
