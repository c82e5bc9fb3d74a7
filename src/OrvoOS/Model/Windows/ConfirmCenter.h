#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <optional>

// A question the system asks in its confirm dialog.
struct ConfirmRequest
{
    QUuid id;
    QString title;
    QString message;
    // The confirm button's text.
    QString confirm;
    // The picture: "info" shows the Files icon, anything else the Trash; "trash.slash" adds a
    // warning badge.
    QString icon;
    bool cancellable = true;
    std::optional<QString> secondTitle;
    // Runs on the second button, when present.
    std::function<void()> secondAction;
    // Runs on confirm.
    std::function<void()> action;

    // A plain "do it or not" question: its confirm button is drawn red.
    bool destructive() const { return cancellable && !secondTitle; }
    // Information shows the Files icon; every question the Trash.
    bool showsAppIcon() const { return icon == QLatin1String("info"); }
    bool showsWarningBadge() const { return icon == QLatin1String("trash.slash"); }
    // Empty when the dialog has no second button.
    QString secondButtonTitle() const;
};

// The one pending confirm dialog of the process. A new request replaces a pending one, whose
// actions then never run; an answer clears the request before its action runs, so the action may
// ask again.
class ConfirmCenter : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasRequest READ hasRequest NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)
    Q_PROPERTY(QString message READ message NOTIFY requestChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY requestChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY requestChanged)
    Q_PROPERTY(bool cancellable READ cancellable NOTIFY requestChanged)
    // Empty when the request has no second button.
    Q_PROPERTY(QString secondTitle READ secondTitle NOTIFY requestChanged)
    // What the dialog's card shows, empty without a request: cardId (the card's identity, so a new
    // request enters as a new card), title, message, confirm, appIcon, warningBadge, destructive and
    // secondButton (empty when there is none). Texts are keys, for L.
    Q_PROPERTY(QVariantMap card READ card NOTIFY requestChanged)

public:
    explicit ConfirmCenter(QObject *parent = nullptr);

    const std::optional<ConfirmRequest> &request() const { return m_request; }
    void setRequest(std::optional<ConfirmRequest> request);

    bool hasRequest() const { return m_request.has_value(); }
    QString title() const { return m_request ? m_request->title : QString(); }
    QString message() const { return m_request ? m_request->message : QString(); }
    QString confirmTitle() const { return m_request ? m_request->confirm : QString(); }
    QString icon() const { return m_request ? m_request->icon : QString(); }
    bool cancellable() const { return m_request && m_request->cancellable; }
    QString secondTitle() const;
    QVariantMap card() const;

    // Reports a failure: one "OK" button, the Files picture, nothing runs.
    void inform(const QString &title, const QString &message);

    // The dialog's answer, true for the confirm button: clears the request, then runs its action
    // or its second action. Clearing first lets the action post a new request that stays up.
    Q_INVOKABLE void answer(bool confirmed);

Q_SIGNALS:
    void requestChanged();

private:
    std::optional<ConfirmRequest> m_request;
};
