#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

// A question the system asks in its confirm dialog.
struct ConfirmRequest
{
    QUuid id;
    QString title;
    QString message;
    // The confirm button's text.
    QString confirm;
    // A symbol name.
    QString icon;
    bool cancellable = true;
    std::optional<QString> secondTitle;
    // Runs on cancel, when present.
    std::function<void()> secondAction;
    // Runs on confirm.
    std::function<void()> action;
};

// The one pending confirm dialog of the process. A new request replaces a pending one, whose
// actions then never run; an answer clears the request before its action runs, so the action may
// ask again.
class ConfirmCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool hasRequest READ hasRequest NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)
    Q_PROPERTY(QString message READ message NOTIFY requestChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY requestChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY requestChanged)
    Q_PROPERTY(bool cancellable READ cancellable NOTIFY requestChanged)
    // Empty when the request has no second button.
    Q_PROPERTY(QString secondTitle READ secondTitle NOTIFY requestChanged)

public:
    static ConfirmCenter &shared();
    static ConfirmCenter *create(QQmlEngine *, QJSEngine *);

    const std::optional<ConfirmRequest> &request() const { return m_request; }
    void setRequest(std::optional<ConfirmRequest> request);

    bool hasRequest() const { return m_request.has_value(); }
    QString title() const { return m_request ? m_request->title : QString(); }
    QString message() const { return m_request ? m_request->message : QString(); }
    QString confirmTitle() const { return m_request ? m_request->confirm : QString(); }
    QString icon() const { return m_request ? m_request->icon : QString(); }
    bool cancellable() const { return m_request && m_request->cancellable; }
    QString secondTitle() const;

    // Reports a failure: one "OK" button, the Files picture, nothing runs.
    void inform(const QString &title, const QString &message);

    // The dialog's answers: clear the request, then run its action or its second action.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void requestChanged();

private:
    ConfirmCenter() = default;

    std::optional<ConfirmRequest> m_request;
};
