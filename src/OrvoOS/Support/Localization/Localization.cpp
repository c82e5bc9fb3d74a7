/*
 * Returns a key as its own text and fills printf-style format keys from a list of values, through
 * one process-wide object that C++ callers and QML share.
 */
#include "Support/Localization/Localization.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QRegularExpression>

Localization &Localization::shared()
{
    static Localization *instance = new Localization;
    return *instance;
}

Localization *Localization::create(QQmlEngine *, QJSEngine *)
{
    // The engine would otherwise take ownership of the returned singleton and delete an object
    // that C++ callers still use.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

QString Localization::L(const QString &key) const
{
    return key;
}

QString Localization::LF(const QString &key, const QVariantList &arguments) const
{
    // Format keys use printf-style placeholders (%@, %d, %lld, %1$@ …), filled in order.
    static const QRegularExpression placeholder(QStringLiteral("%(?:(\\d+)\\$)?(?:@|lld|ld|d|f|\\.\\d+f|%)"));
    QString result;
    int next = 0;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(L(key));
    const QString format = L(key);
    while (it.hasNext()) {
        const auto match = it.next();
        result += format.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        if (match.captured(0) == QLatin1String("%%")) {
            result += '%';
            continue;
        }
        // A numbered placeholder leaves the running count alone: "%2$@ of %d" with [3, 7] gives "7
        // of 3". An index outside the list inserts nothing.
        const int index = match.captured(1).isEmpty() ? next++ : match.captured(1).toInt() - 1;
        result += index >= 0 && index < arguments.size() ? arguments.at(index).toString() : QString();
    }
    result += format.mid(last);
    return result;
}
