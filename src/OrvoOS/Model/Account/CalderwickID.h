#pragma once

#include "Model/Account/AccountHttp.h"
#include "Model/Account/AccountReplies.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class Clock;
class QNetworkAccessManager;
class SessionStore;
class UserDefaults;

// The one client of the maker's account service: signs in with an e-mail and a password, runs the
// two-factor code step, keeps the session token (in the session store) and the account record
// (under "calderwickAccount") across launches, refreshes the record and signs out.
//
// Every answer carries the number of the attempt or session it belongs to: an answer to a
// sign-in or code that a newer one, a sign-out or a completed sign-in has overtaken changes
// nothing, and nor does a refresh or resend answered after the session changed. The token and the
// password reach no log.
class CalderwickID : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY accountChanged)
    Q_PROPERTY(QString name READ name NOTIFY accountChanged)
    Q_PROPERTY(QString email READ email NOTIFY accountChanged)
    Q_PROPERTY(bool developer READ developer NOTIFY accountChanged)
    Q_PROPERTY(bool seed READ seed NOTIFY accountChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString phaseText READ phaseText NOTIFY phaseChanged)
    Q_PROPERTY(bool hasCodeStep READ hasCodeStep NOTIFY codeStepChanged)
    Q_PROPERTY(QString codeEmail READ codeEmail NOTIFY codeStepChanged)
    Q_PROPERTY(QDateTime resendAt READ resendAt NOTIFY resendAtChanged)
    Q_PROPERTY(bool keepsInKeyring READ keepsInKeyring NOTIFY storeChanged)

public:
    enum class Phase { idle, working, failed };
    Q_ENUM(Phase)

    struct CodeStep
    {
        QString challenge;
        QString email;
        friend bool operator==(const CodeStep &, const CodeStep &) = default;
    };

    struct Services
    {
        Clock &clock;
        UserDefaults &defaults;
        SessionStore &store;
        QNetworkAccessManager &network;
        // The account API's base and the developer website's root, both https and ending in "/".
        QUrl api;
        QUrl site;
        // The interface language's code.
        std::function<QString()> languageCode;
    };

    static constexpr qint64 kTimeoutMs = 60000;
    static constexpr qint64 kPostTimeoutMs = 20000;
    static constexpr double kDefaultResendSeconds = 60;

    // The developer website the build knows; the API's base is the build's ORVO_ACCOUNT_API.
    static QUrl standardSite();

    explicit CalderwickID(const Services &services, QObject *parent = nullptr);
    ~CalderwickID() override;

    const std::optional<CalderwickAccount> &account() const { return m_account; }
    bool isSignedIn() const { return m_account.has_value(); }
    QString name() const { return m_account ? m_account->name : QString(); }
    QString email() const { return m_account ? m_account->email : QString(); }
    bool developer() const { return m_account && m_account->developer; }
    bool seed() const { return m_account && m_account->seed; }
    Phase phase() const { return m_phase; }
    QString phaseText() const { return m_phaseText; }
    const std::optional<CodeStep> &codeStep() const { return m_codeStep; }
    bool hasCodeStep() const { return m_codeStep.has_value(); }
    QString codeEmail() const { return m_codeStep ? m_codeStep->email : QString(); }
    QDateTime resendAt() const { return m_resendAt; }
    bool keepsInKeyring() const;
    // Whether the kept session has been read at start; until then nobody is signed in.
    bool isLoaded() const { return m_loaded; }
    // The token for requests of sync and the update feed; none when signed out.
    const std::optional<QString> &token() const { return m_token; }
    AccountHttp &http() { return m_http; }

    Q_INVOKABLE void signIn(const QString &email, const QString &password);
    Q_INVOKABLE void submitCode(const QString &code);
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void refresh();
    // Leaves the code step: no step and no message. The panel's Back and its closing.
    Q_INVOKABLE void leaveCodeStep();
    // Whole seconds until another code may be asked for, rounded up; 0 once it may.
    Q_INVOKABLE int resendRemaining() const;
    // Only the digits of typed or pasted text, six at most: what the code form keeps.
    Q_INVOKABLE QString codeDigits(const QString &text) const;
    // A developer-website page, under "zh/" for a Chinese interface.
    Q_INVOKABLE QUrl page(const QString &path) const;

Q_SIGNALS:
    void accountChanged();
    void phaseChanged();
    void codeStepChanged();
    void resendAtChanged();
    void storeChanged();
    void loaded();
    // After the token and record are stored; and after every way the session ends.
    void signedIn();
    void signedOut();
    // The account's name whenever the record is stored or cleared ("" without one).
    void accountStored(const QString &name);
    // Every sign-in or code submission ends with one of these, also when its answer was dropped.
    void signInEnded();
    void codeEnded();

private:
    void setPhase(Phase phase, const QString &text = QString());
    void fail(const QString &text);
    void setCodeStep(const std::optional<CodeStep> &step);
    void setResendAt(const QDateTime &at);
    void store(const std::optional<CalderwickAccount> &account);
    bool finish(const QByteArray &body);
    void endSession();
    QByteArray lang() const;
    AccountHttp::Headers authorization() const;
    void post(const QString &path, const QJsonObject &body, const AccountHttp::Headers &headers, AccountHttp::Done done);
    void onSignIn(const AccountHttp::Answer &answer);
    void onCode(const AccountHttp::Answer &answer);
    void onResend(const AccountHttp::Answer &answer);

    Clock &m_clock;
    UserDefaults &m_defaults;
    SessionStore &m_store;
    AccountHttp m_http;
    QUrl m_site;
    std::function<QString()> m_languageCode;

    std::optional<CalderwickAccount> m_account;
    std::optional<QString> m_token;
    Phase m_phase = Phase::idle;
    QString m_phaseText;
    std::optional<CodeStep> m_codeStep;
    QDateTime m_resendAt;
    bool m_loaded = false;
    // Counts sign-ins and code submissions started, and sessions ended.
    quint64 m_attempt = 0;
    // Counts sign-ins started or completed and sessions ended.
    quint64 m_session = 0;
};
