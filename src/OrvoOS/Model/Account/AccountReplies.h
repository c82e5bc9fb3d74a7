#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The account service's records and answers, read strictly: a field of another JSON type, or a
// body that is not the expected object, reads as none.
struct CalderwickAccount
{
    QString id;
    QString name;
    QString email;
    bool developer = false;
    bool seed = false;

    friend bool operator==(const CalderwickAccount &, const CalderwickAccount &) = default;
};

namespace AccountReplies {

// Longest token taken from the service; it travels in a header, so it must be printable ASCII.
constexpr qsizetype kMaxTokenLength = 8192;

std::optional<CalderwickAccount> account(const QJsonObject &object);
std::optional<CalderwickAccount> account(const QByteArray &body);
// The record as the defaults keep it: an object with all five keys.
QByteArray encoded(const CalderwickAccount &account);

struct Success
{
    QString token;
    CalderwickAccount account;
};
std::optional<Success> success(const QByteArray &body);

struct Challenge
{
    QString challenge;
    QString email;
    std::optional<double> wait;
};
std::optional<Challenge> challenge(const QByteArray &body);

// "wait" in seconds as sent: none when absent, not a number, negative, or too large to count in
// whole seconds.
std::optional<double> wait(const QByteArray &body);
// Seconds rounded up, as the messages show them.
int wholeSeconds(double seconds);

// A 403's "message", only when the body is an object whose values are all strings.
std::optional<QString> refusal(const QByteArray &body);

} // namespace AccountReplies
