/*
 * Keeps a fixed set of defaults in step with one copy held by the service. A pull fetches that
 * copy and applies it when it is newer than the base, the number of the last copy agreed on; if
 * the service has none, a push sends the local values. Later changes to the defaults lead to a
 * delayed push. Two guards hold this together: the applying flag stops sync's own writes from
 * being taken for the user's, and the session number drops answers that belong to an earlier
 * account.
 */
#include "Model/Account/CloudSync.h"

#include "Core/Localization/Localization.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Account/SyncDocument.h"
#include "Platform/UserDefaults.h"

#include <QJsonDocument>

namespace {

const QString kSyncBaseKey = QStringLiteral("syncBase");
const QString kSyncCouldNot = QStringLiteral("Couldn’t sync. OrvoOS will try again later.");
const QString kSyncSyncing = QStringLiteral("Syncing…");
const QString kSyncLastSynced = QStringLiteral("Last synced %@");
const QString kSyncTooLarge = QStringLiteral("Your bookmarks and settings are too large to sync (256 KB at most).");

// A body that is not a JSON object becomes an empty one, so afterPush() can go by the status and
// use its fallbacks for the fields.
QJsonObject syncReplyObject(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

} // namespace

CloudSync::CloudSync(const Services &services, QObject *parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_defaults(services.defaults)
    , m_account(services.account)
    , m_reloadOwners(services.reloadOwners)
    , m_timeOfDay(services.timeOfDay)
    , m_base(services.defaults.doubleValue(kSyncBaseKey).value_or(0))
{
}

void CloudSync::setPhase(Phase phase, const QDateTime &at, const QString &failure)
{
    // syncNow() waits on phaseChanged, so repeated identical states must stay silent.
    if (m_phase == phase && m_syncedAt == at && m_failure == failure)
        return;
    m_phase = phase;
    m_syncedAt = at;
    m_failure = failure;
    Q_EMIT phaseChanged();
}

QString CloudSync::statusLine() const
{
    switch (m_phase) {
    case Phase::off:
        return QString();
    case Phase::syncing:
        return L(kSyncSyncing);
    case Phase::synced:
        return LF(kSyncLastSynced, {m_timeOfDay ? m_timeOfDay(m_syncedAt) : m_syncedAt.toString()});
    case Phase::failed:
        return m_failure;
    }
    return QString();
}

void CloudSync::setSynced()
{
    setPhase(Phase::synced, m_clock.now());
}

void CloudSync::failCommon()
{
    setPhase(Phase::failed, {}, L(kSyncCouldNot));
}

void CloudSync::setBase(double base)
{
    m_base = base;
    // Sync's own key: its change is no change of the user's to push.
    const bool applying = std::exchange(m_applying, true);
    m_defaults.set(kSyncBaseKey, base);
    m_applying = applying;
}

void CloudSync::start()
{
    // A second connection to the defaults would handle every change twice.
    if (m_started)
        return;
    m_started = true;
    connect(&m_defaults, &UserDefaults::changed, this, &CloudSync::changed);
    // Before the kept session is read nobody is signed in, and a pull then would just switch sync
    // off; so the first one waits for loaded.
    if (m_account.isLoaded())
        pull();
    else
        connect(&m_account, &CalderwickID::loaded, this, &CloudSync::pull, Qt::SingleShotConnection);
}

QVariantMap CloudSync::snapshot() const
{
    QVariantMap values;
    for (const SyncDocument::SyncedKey &synced : SyncDocument::keys()) {
        // Keys without a value are left out rather than sent with a default, so the snapshot holds
        // only what is really set.
        if (m_defaults.contains(synced.key))
            values.insert(synced.key, m_defaults.value(synced.key));
    }
    return values;
}

void CloudSync::apply(const QJsonObject &document)
{
    // Stays up until the owners have reloaded, because they may write to the defaults while doing
    // so and that must not start a push.
    m_applying = true;
    for (const SyncDocument::SyncedKey &synced : SyncDocument::keys()) {
        // A key the document lacks keeps its local value, as does one whose value accepted()
        // refuses.
        if (!document.contains(synced.key))
            continue;
        if (const std::optional<QVariant> value = SyncDocument::accepted(synced.kind, document.value(synced.key)))
            m_defaults.set(synced.key, *value);
    }
    if (m_reloadOwners)
        m_reloadOwners();
    m_applying = false;
}

void CloudSync::send(const QByteArray &method, const QByteArray &body,
                     std::function<void(int status, const QByteArray &body, bool reached)> done)
{
    AccountHttp::Headers headers;
    if (const std::optional<QString> &token = m_account.token())
        headers.emplaceBack("Authorization", "Bearer " + token->toUtf8());
    if (method == "PUT")
        headers.emplaceBack("Content-Type", "application/json");
    // signedIn() and signedOut() raise the number, so an answer for the previous account can
    // neither overwrite the defaults nor move the base.
    const quint64 session = m_session;
    m_account.http().send(method, QStringLiteral("sync"), headers, body, kTimeoutMs, this,
                          [this, session, done](const AccountHttp::Answer &answer) {
                              if (session == m_session)
                                  done(answer.status, answer.body, answer.reached);
                          });
}

void CloudSync::pull()
{
    if (!m_account.isSignedIn())
        return setPhase(Phase::off);
    setPhase(Phase::syncing);
    send("GET", QByteArray(), [this](int status, const QByteArray &body, bool reached) {
        if (!reached || status != 200)
            return failCommon();
        afterPull(body);
    });
}

void CloudSync::afterPull(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return failCommon();
    const QJsonObject reply = document.object();
    const QJsonValue updatedValue = reply.value(QLatin1String("updated"));
    // A missing or non-numeric "updated" counts as 0, which leads to a push below.
    const double updated = updatedValue.isDouble() ? updatedValue.toDouble() : 0;
    const QJsonValue data = reply.value(QLatin1String("data"));
    // With a base of 100, a copy numbered 120 is applied and the base becomes 120. A copy numbered
    // 100 is already known, so nothing is applied or sent.
    if (data.isObject() && updated > m_base) {
        apply(data.toObject());
        setBase(updated);
        // Taken from the defaults after applying, not from the reply, since refused values and
        // local-only keys make the two differ. changed() compares against it to avoid sending the
        // same values back.
        m_lastSent = snapshot();
        return setSynced();
    }
    // Null data or a number of 0 means the service has no copy to offer, so the local values
    // become the first one.
    if (data.isNull() || updated == 0)
        return push();
    setSynced();
}

void CloudSync::push()
{
    if (!m_account.isSignedIn())
        return;
    // Kept for the answer: if the user edits something while the request runs, the newer values
    // differ from what was sent and changed() still sees them as unsent.
    const QVariantMap sent = snapshot();
    setPhase(Phase::syncing);
    // The base tells the service which copy these values build on; a 409 brings back its own copy
    // instead.
    const QJsonObject request{{QStringLiteral("data"), SyncDocument::encode(sent)}, {QStringLiteral("base"), m_base}};
    send("PUT", QJsonDocument(request).toJson(QJsonDocument::Compact),
         [this, sent](int status, const QByteArray &body, bool reached) {
             if (!reached)
                 return failCommon();
             afterPush(status, body, sent);
         });
}

void CloudSync::afterPush(int status, const QByteArray &body, const QVariantMap &sent)
{
    const QJsonObject reply = syncReplyObject(body);
    const QJsonValue updatedValue = reply.value(QLatin1String("updated"));
    // Without a usable number in the reply the base stays where it was.
    const double updated = updatedValue.isDouble() ? updatedValue.toDouble() : m_base;
    switch (status) {
    case 200:
        setBase(updated);
        m_lastSent = sent;
        return setSynced();
    case 409:
        // The service's copy wins; the refused local values are not sent again.
        if (const QJsonValue data = reply.value(QLatin1String("data")); data.isObject())
            apply(data.toObject());
        setBase(updated);
        m_lastSent = snapshot();
        return setSynced();
    // The base and the last sent values are left alone, as the service took nothing.
    case 413:
        return setPhase(Phase::failed, {}, L(kSyncTooLarge));
    default:
        return failCommon();
    }
}

void CloudSync::syncNow()
{
    if (!m_account.isSignedIn())
        return pull();
    // The push follows the pull's own outcome, as awaiting one and then the other would.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &CloudSync::phaseChanged, this, [this, once] {
        // The pull first reports syncing, which is not yet an outcome; both success and failure
        // let the push go ahead.
        if (m_phase == Phase::syncing)
            return;
        // Must come before the push, whose own phase changes would otherwise call this again and
        // start push after push.
        disconnect(*once);
        push();
    });
    pull();
}

void CloudSync::changed()
{
    if (m_applying || !m_account.isSignedIn())
        return;
    // Also filters out changes to defaults that are not synced, since those leave the snapshot
    // equal.
    if (m_lastSent && *m_lastSent == snapshot())
        return;
    // Each change restarts the delay, so a quick series of edits ends in one push carrying the
    // final values.
    m_pending.cancel();
    m_pending = m_clock.after(kDebounceMs, this, [this] { push(); });
}

void CloudSync::signedIn()
{
    // The base returns to 0 so that any numbered copy of this account counts as newer and is
    // applied, whatever the previous account had reached.
    ++m_session;
    m_base = 0;
    m_lastSent.reset();
    pull();
}

void CloudSync::signedOut()
{
    ++m_session;
    m_base = 0;
    m_lastSent.reset();
    // Removing the key is a change to the defaults as well, so it is hidden from changed() in the
    // same way as in setBase().
    const bool applying = std::exchange(m_applying, true);
    m_defaults.remove(kSyncBaseKey);
    m_applying = applying;
    setPhase(Phase::off);
}
