/*
 * Holds at most one pending question, gives the dialog its values as a map and runs the callback
 * that fits the answer. Replacing and clearing both go through setRequest, so views hear of either
 * by the same signal.
 */
#include "Model/Windows/ConfirmCenter.h"

#include "Core/Localization/Localization.h"

ConfirmCenter::ConfirmCenter(QObject *parent)
    : QObject(parent)
{
}

void ConfirmCenter::setRequest(std::optional<ConfirmRequest> request)
{
    if (!request && !m_request)
        return;
    m_request = std::move(request);
    Q_EMIT requestChanged();
}

QString ConfirmRequest::secondButtonTitle() const
{
    if (!cancellable)
        return QString();
    return secondTitle.value_or(QStringLiteral("Cancel"));
}

QString ConfirmCenter::secondTitle() const
{
    // Gives only a title that was set: a cancellable request without one is empty here, while
    // secondButtonTitle falls back to "Cancel".
    return m_request && m_request->secondTitle ? *m_request->secondTitle : QString();
}

QVariantMap ConfirmCenter::card() const
{
    if (!m_request)
        return {};
    QVariantMap card{
        {QStringLiteral("cardId"), m_request->id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("title"), m_request->title},
        {QStringLiteral("message"), m_request->message},
        {QStringLiteral("confirm"), m_request->confirm},
        {QStringLiteral("appIcon"), m_request->showsAppIcon()},
        {QStringLiteral("app"), m_request->appIcon()},
        {QStringLiteral("warningBadge"), m_request->showsWarningBadge()},
        {QStringLiteral("destructive"), m_request->destructive()},
        {QStringLiteral("secondButton"), m_request->secondButtonTitle()},
    };
    // The key is left out without a field, so an empty first text still differs from no field.
    if (m_request->field)
        card.insert(QStringLiteral("field"), *m_request->field);
    return card;
}

void ConfirmCenter::inform(const QString &title, const QString &message)
{
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = title;
    request.message = message;
    request.confirm = L(QStringLiteral("OK"));
    request.icon = QStringLiteral("info");
    request.cancellable = false;
    request.action = [] {};
    setRequest(std::move(request));
}

void ConfirmCenter::answer(bool confirmed, const QString &text)
{
    if (!m_request)
        return;
    // Taken out first because clearing destroys the stored callbacks. The moved-from optional
    // still counts as holding a value, so setRequest does not return early and the signal is sent.
    const ConfirmRequest taken = std::move(*m_request);
    setRequest(std::nullopt);
    // With a field, action is not run on confirm, even when fieldAction is unset; declining still
    // runs secondAction.
    if (confirmed && taken.field) {
        if (taken.fieldAction)
            taken.fieldAction(text);
        return;
    }
    const std::function<void()> &run = confirmed ? taken.action : taken.secondAction;
    if (run)
        run();
}

#include "moc_ConfirmCenter.cpp"
