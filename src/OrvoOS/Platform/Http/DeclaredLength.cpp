#include "Platform/Http/DeclaredLength.h"

#include <optional>

bool bodyShorterThanDeclared(const QList<QPair<QByteArray, QByteArray>> &headers, qint64 bodyBytes)
{
    std::optional<qint64> declared;
    for (const auto &[name, value] : headers) {
        if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0
            || name.compare("Content-Encoding", Qt::CaseInsensitive) == 0)
            return false;
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 length = value.trimmed().toLongLong(&ok);
            // Two lengths, or one that is not a number, declare nothing to hold the body to.
            if (!ok || declared)
                return false;
            declared = length;
        }
    }
    return declared && bodyBytes < *declared;
}
