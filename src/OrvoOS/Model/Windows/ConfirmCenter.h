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
    // The picture: "info" shows the Files icon, "page" the Explorer icon (a web page asks),
    // anything else the Trash; "trash.slash" adds a warning badge.
    QString icon;
    bool cancellable = true;
    std::optional<QString> secondTitle;
    // Runs on the second button, when present.
    std::function<void()> secondAction;
    // Runs on confirm.
    std::function<void()> action;
    // A text field under the message, holding this text at first; none shows no field. Confirming
    // a request with a field runs fieldAction with the field's text instead of action.
    std::optional<QString> field;
    std::function<void(const QString &)> fieldAction;

    // A plain "do it or not" question: its confirm button is drawn red.
    bool destructive() const { return cancellable && !secondTitle; }
    // Information shows the Files icon, a page's question the Explorer icon; every other
    // question the Trash.
    bool showsAppIcon() const { return icon == QLatin1String("info") || icon == QLatin1String("page"); }
    QString appIcon() const { return icon == QLatin1String("page") ? QStringLiteral("explorer") : QStringLiteral("files"); }
    bool showsWarningBadge() const { return icon == QLatin1String("trash.slash"); }
    // Empty when the dialog has no second button.
    QString secondButtonTitle() const;
};

// A pending confirm dialog: the system's one (the desktop's dialog layer shows it) or the one a
// browser tab shows over its page. A new request replaces a pending one, whose actions then never
// run; an answer clears the request before its action runs, so the action may ask again.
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
    // request enters as a new card), title, message, confirm, appIcon, app (the app whose icon shows),
    // warningBadge, destructive, secondButton (empty when there is none) and, with a text field,
    // field (its first text). Texts are keys, for L.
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
    Q_INVOKABLE void inform(const QString &title, const QString &message);

    // The dialog's answer, true for the confirm button, with the text of its field: clears the
    // request, then runs its action or its second action. Clearing first lets the action post a
    // new request that stays up.
    Q_INVOKABLE void answer(bool confirmed, const QString &text = QString());

Q_SIGNALS:
    void requestChanged();

private:
    std::optional<ConfirmRequest> m_request;
};
