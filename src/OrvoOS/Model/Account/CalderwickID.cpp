/*
 * Runs the account session as a small state machine driven by HTTP answers. A sign-in either
 * completes at once through finish() or opens a code step, whose submission ends in the same
 * finish(). Two counters decide which answers still count: a request captures one of them when it
 * starts, and its answer is applied only while the number is unchanged. finish() and endSession()
 * raise both, so whatever was in flight before them is dropped. The token goes to the session
 * store and the record to the defaults, and signals tell the interface what changed.
 */
#include "Model/Account/CalderwickID.h"

#include "Core/Clock/Clock.h"
#include "Core/Localization/Localization.h"
#include "Platform/Secrets/SessionStore.h"
#include "Platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Read at start and written by store(). With another key, records kept by earlier runs would no
// longer be found.
const QString kAccountRecordKey = QStringLiteral("calderwickAccount");

// What the phase shows, as the string tables key it.
const QString kSaysNoConnection = QStringLiteral("Couldn’t connect to Calderwick ID. Check your internet connection.");
const QString kSaysUnavailable = QStringLiteral("Calderwick ID isn’t available right now. Try again later.");
const QString kSaysBadCredentials = QStringLiteral("Your Calderwick ID or password is incorrect.");
const QString kSaysTooManySignIns = QStringLiteral("Too many attempts. Try again in a minute.");
// The %@ is the place LF() fills with the number of seconds.
const QString kSaysCodeJustSent = QStringLiteral("A code was just sent. You can ask for another in %@ seconds.");
const QString kSaysCannotSendCode = QStringLiteral("We couldn’t send the verification code. Try again later.");
const QString kSaysWrongCode = QStringLiteral("That code isn’t right. Check the latest email and try again.");
const QString kSaysCodeExpired = QStringLiteral("This code has expired. Sign in again to get a new one.");
const QString kSaysTooManyCodes = QStringLiteral("Too many attempts. Try again later.");
const QString kSaysCodeSent = QStringLiteral("A new code is on its way.");
const QString kSaysAskAgainIn = QStringLiteral("You can ask for another code in %@ seconds.");
const QString kSaysAskAgainLater = QStringLiteral("Wait a moment before asking for another code.");

// Works in milliseconds to keep fractions of a second: 1.5 adds 1500 ms, and anything below a
// millisecond is cut off.
QDateTime secondsFrom(const QDateTime &now, double seconds)
{
    return now.addMSecs(qint64(seconds * 1000));
}

} // namespace

CalderwickID::CalderwickID(const Services &services, QObject *parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_defaults(services.defaults)
    , m_store(services.store)
    , m_http(services.network, services.clock, services.api)
    , m_site(services.site)
    , m_languageCode(services.languageCode)
{
    connect(&m_store, &SessionStore::kindChanged, this, &CalderwickID::storeChanged);
    // Taken before the store is read, so the answer can be compared with the session as it was at
    // the start.
    const quint64 session = m_session;
    m_store.load(this, [this, session](const std::optional<QString> &token) {
        m_loaded = true;
        // A sign-in or sign-out while the store was read has said what the session is.
        if (session == m_session && token) {
            // The token is kept even when the record is missing or unreadable. isSignedIn() then
            // stays false, as it looks at the account, but refresh() needs the token alone and can
            // fetch the record again.
            m_token = token;
            if (const std::optional<QByteArray> record = m_defaults.dataValue(kAccountRecordKey)) {
                if (const std::optional<CalderwickAccount> account = AccountReplies::account(*record)) {
                    m_account = account;
                    Q_EMIT accountChanged();
                    Q_EMIT accountStored(account->name);
                }
            }
        }
        // Sent whether or not a token was found, because those waiting for the start-up read need
        // to hear that it is over.
        Q_EMIT loaded();
    });
}

CalderwickID::~CalderwickID() = default;

QUrl CalderwickID::standardSite()
{
    return QUrl(QStringLiteral("https://calderwick.dev/"));
}

bool CalderwickID::keepsInKeyring() const
{
    return m_store.kind() == SessionStore::Kind::keyring;
}

QUrl CalderwickID::page(const QString &path) const
{
    const bool chinese = m_languageCode && m_languageCode().startsWith(QLatin1String("zh"));
    // The path is resolved against the site's root: with a language code of "zh-Hans", "help"
    // leads to "zh/help", and with any code not starting with "zh" to "help".
    return m_site.resolved(QUrl((chinese ? QStringLiteral("zh/") : QString()) + path));
}

void CalderwickID::setPhase(Phase phase, const QString &text)
{
    // The text defaults to empty, so moving to another phase without one also removes the previous
    // message. Setting the same phase and text again sends no signal.
    if (m_phase == phase && m_phaseText == text)
        return;
    m_phase = phase;
    m_phaseText = text;
    Q_EMIT phaseChanged();
}

void CalderwickID::fail(const QString &text)
{
    setPhase(Phase::failed, text);
}

void CalderwickID::setCodeStep(const std::optional<CodeStep> &step)
{
    if (m_codeStep == step)
        return;
    m_codeStep = step;
    Q_EMIT codeStepChanged();
}

void CalderwickID::setResendAt(const QDateTime &at)
{
    if (m_resendAt == at)
        return;
    m_resendAt = at;
    Q_EMIT resendAtChanged();
}

int CalderwickID::resendRemaining() const
{
    if (!m_resendAt.isValid())
        return 0;
    const qint64 ms = m_clock.now().msecsTo(m_resendAt);
    // Adding 999 before the division rounds up: 1500 ms left gives 2499 / 1000 = 2, and 1 ms gives
    // 1. The count therefore reaches 0 only when the time has really come.
    return ms > 0 ? int((ms + 999) / 1000) : 0;
}

QString CalderwickID::codeDigits(const QString &text) const
{
    QString digits;
    for (const QChar c : text) {
        if (digits.size() == 6)
            break;
        // digitValue() maps decimal digits of other scripts to ASCII, so an Arabic-Indic three
        // becomes "3". Other characters are skipped: "12 34-567" gives "123456", the seventh digit
        // being left out.
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    }
    return digits;
}

void CalderwickID::leaveCodeStep()
{
    setCodeStep(std::nullopt);
    setPhase(Phase::idle);
}

QByteArray CalderwickID::lang() const
{
    // The request bodies carry one of two codes; every language that does not start with "zh" is
    // sent as "en".
    return m_languageCode && m_languageCode().startsWith(QLatin1String("zh")) ? "zh" : "en";
}

AccountHttp::Headers CalderwickID::authorization() const
{
    // Without a token there is no header at all, rather than a Bearer with nothing after it.
    if (!m_token)
        return {};
    return {{"Authorization", "Bearer " + m_token->toUtf8()}};
}

void CalderwickID::post(const QString &path, const QJsonObject &body, const AccountHttp::Headers &headers,
                        AccountHttp::Done done)
{
    AccountHttp::Headers all = headers;
    all.emplaceBack("Content-Type", "application/json");
    // With this object as the context, an answer that arrives after its destruction does not call
    // back into it.
    m_http.send("POST", path, all, QJsonDocument(body).toJson(QJsonDocument::Compact), kPostTimeoutMs, this,
                std::move(done));
}

void CalderwickID::signIn(const QString &email, const QString &password)
{
    // Raising both counters drops the answers to an earlier sign-in, a code, a resend and a
    // refresh, and also a stored token that is still being read at start.
    const quint64 attempt = ++m_attempt;
    ++m_session;
    setPhase(Phase::working);
    const QString language = m_languageCode ? m_languageCode() : QStringLiteral("en");
    const QJsonObject body{{QStringLiteral("email"), email},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("lang"), QString::fromLatin1(lang())}};
    post(QStringLiteral("auth/sign-in"), body, {{"Accept-Language", language.toUtf8()}},
         [this, attempt](const AccountHttp::Answer &answer) {
             // Only the newest attempt may change state, but the end is signalled for an overtaken
             // one too, so whoever waits for it is not left hanging.
             if (attempt == m_attempt)
                 onSignIn(answer);
             Q_EMIT signInEnded();
         });
}

void CalderwickID::onSignIn(const AccountHttp::Answer &answer)
{
    if (!answer.reached)
        return fail(L(kSaysNoConnection));
    switch (answer.status) {
    // A 200 whose body cannot be read is shown like a lost connection. finish() has changed
    // nothing in that case.
    case 200:
        if (!finish(answer.body))
            fail(L(kSaysNoConnection));
        return;
    // The service wants a code before it gives a token. The phase returns to idle because it is
    // now the user's turn; the open step is what shows that the sign-in is unfinished.
    case 202: {
        const std::optional<AccountReplies::Challenge> step = AccountReplies::challenge(answer.body);
        if (!step)
            return fail(L(kSaysNoConnection));
        setCodeStep(CodeStep{step->challenge, step->email});
        setResendAt(secondsFrom(m_clock.now(), step->wait.value_or(kDefaultResendSeconds)));
        return setPhase(Phase::idle);
    }
    case 401:
        return fail(L(kSaysBadCredentials));
    // The service may send its own wording for a refusal, which is preferred to the general text
    // when refusal() accepts the body.
    case 403:
        if (const std::optional<QString> message = AccountReplies::refusal(answer.body))
            return fail(L(*message));
        return fail(L(kSaysUnavailable));
    case 429:
        // A usable wait selects the message with a number, so 12.3 is shown as 13 seconds; without
        // one the general message is used.
        if (const std::optional<double> wait = AccountReplies::wait(answer.body))
            return fail(LF(kSaysCodeJustSent, {AccountReplies::wholeSeconds(*wait)}));
        return fail(L(kSaysTooManySignIns));
    case 503:
        return fail(L(kSaysCannotSendCode));
    default:
        return fail(L(kSaysUnavailable));
    }
}

void CalderwickID::submitCode(const QString &code)
{
    // There is nothing to submit without a step, yet codeEnded is still sent, as every submission
    // must end with it.
    if (!m_codeStep) {
        Q_EMIT codeEnded();
        return;
    }
    // Only the attempt counter rises. The session stays the same, so a resend already under way
    // may still report its result.
    const quint64 attempt = ++m_attempt;
    setPhase(Phase::working);
    const QJsonObject body{{QStringLiteral("challenge"), m_codeStep->challenge}, {QStringLiteral("code"), code}};
    post(QStringLiteral("auth/code"), body, {}, [this, attempt](const AccountHttp::Answer &answer) {
        if (attempt == m_attempt)
            onCode(answer);
        Q_EMIT codeEnded();
    });
}

void CalderwickID::onCode(const AccountHttp::Answer &answer)
{
    if (!answer.reached)
        return fail(L(kSaysNoConnection));
    switch (answer.status) {
    case 200:
        if (!finish(answer.body))
            fail(L(kSaysNoConnection));
        return;
    // A wrong code keeps the step, so the user can type another against the same challenge.
    case 401:
        return fail(L(kSaysWrongCode));
    // The challenge is spent, so the step goes first and the message then stands over the sign-in,
    // where a new code starts.
    case 410:
        setCodeStep(std::nullopt);
        return fail(L(kSaysCodeExpired));
    case 429:
        return fail(L(kSaysTooManyCodes));
    default:
        return fail(L(kSaysUnavailable));
    }
}

void CalderwickID::resendCode()
{
    if (!m_codeStep)
        return;
    // Guarded by the session and not by the attempt: asking for another code does not overtake a
    // code being checked, nor is it overtaken by one. The phase is left alone until the answer
    // comes.
    const quint64 session = m_session;
    const QJsonObject body{{QStringLiteral("challenge"), m_codeStep->challenge},
                           {QStringLiteral("lang"), QString::fromLatin1(lang())}};
    post(QStringLiteral("auth/code/resend"), body, {}, [this, session](const AccountHttp::Answer &answer) {
        if (session == m_session)
            onResend(answer);
    });
}

void CalderwickID::onResend(const AccountHttp::Answer &answer)
{
    if (!answer.reached)
        return fail(L(kSaysNoConnection));
    const std::optional<double> wait = AccountReplies::wait(answer.body);
    switch (answer.status) {
    // The confirmation is shown through fail() as well, since that is the way to set a text; the
    // phase reads failed although the code was sent.
    case 202:
        setResendAt(secondsFrom(m_clock.now(), wait.value_or(kDefaultResendSeconds)));
        return fail(L(kSaysCodeSent));
    case 429:
        if (!wait)
            return fail(L(kSaysAskAgainLater));
        // The rounded number is used for both the countdown and the message so that they agree: a
        // wait of 12.3 gives 13 in each.
        setResendAt(secondsFrom(m_clock.now(), AccountReplies::wholeSeconds(*wait)));
        return fail(LF(kSaysAskAgainIn, {AccountReplies::wholeSeconds(*wait)}));
    case 410:
        setCodeStep(std::nullopt);
        return fail(L(kSaysCodeExpired));
    default:
        return fail(L(kSaysCannotSendCode));
    }
}

bool CalderwickID::finish(const QByteArray &body)
{
    // Everything is checked before any state changes, so false means the session is just as it
    // was.
    const std::optional<AccountReplies::Success> success = AccountReplies::success(body);
    if (!success)
        return false;
    // Answers to anything started before this sign-in completed no longer apply.
    ++m_attempt;
    ++m_session;
    // The token is in place before store() signals the account change, so a listener that makes a
    // request in response already has it. signedIn comes last, when token, record and phase are
    // all settled.
    m_token = success->token;
    m_store.save(success->token);
    setCodeStep(std::nullopt);
    store(success->account);
    setPhase(Phase::idle);
    Q_EMIT signedIn();
    return true;
}

void CalderwickID::store(const std::optional<CalderwickAccount> &account)
{
    // accountChanged is sent only for a real difference, whereas the record is written and
    // accountStored sent on each call, even when a refresh brings the same data.
    if (m_account != account) {
        m_account = account;
        Q_EMIT accountChanged();
    }
    if (account)
        m_defaults.set(kAccountRecordKey, AccountReplies::encoded(*account));
    else
        m_defaults.remove(kAccountRecordKey);
    Q_EMIT accountStored(account ? account->name : QString());
}

void CalderwickID::signOut()
{
    // The request has to be built before endSession(), which resets the token that authorization()
    // reads.
    if (m_token) {
        // Told, not awaited: the session ends here whatever the service answers.
        m_http.send("POST", QStringLiteral("auth/sign-out"), authorization(), QByteArray(""), kTimeoutMs, this,
                    [](const AccountHttp::Answer &) {});
    }
    endSession();
}

// The one way a session ends: by the user, or when the service no longer knows the token.
void CalderwickID::endSession()
{
    ++m_attempt;
    ++m_session;
    // Cleared before store() sends its signals, so listeners find no token once the account is
    // gone.
    m_token.reset();
    m_store.clear();
    store(std::nullopt);
    // An attempt in flight was overtaken and will not end the work itself.
    if (m_phase == Phase::working)
        setPhase(Phase::idle);
    Q_EMIT signedOut();
}

void CalderwickID::refresh()
{
    if (!m_token)
        return;
    const quint64 session = m_session;
    m_http.send("GET", QStringLiteral("account"), authorization(), QByteArray(), kTimeoutMs, this,
                [this, session](const AccountHttp::Answer &answer) {
                    // Being offline must not sign the user out: without an answer the kept record
                    // stays as it is.
                    if (session != m_session || !answer.reached)
                        return;
                    // Only a 401 ends the session. Any other status besides 200 leaves both the
                    // token and the record untouched.
                    if (answer.status == 401)
                        return endSession();
                    if (answer.status != 200)
                        return;
                    // A 200 with an unreadable record is ignored, so the last good record is kept.
                    if (const std::optional<CalderwickAccount> account = AccountReplies::account(answer.body))
                        store(account);
                });
}
