/*
 * Turns a file's path into a short id that depends on nothing else.
 */
#include "Model/Music/Library/TrackIdentity.h"

#include <QList>

QString trackID(const QString &path)
{
    quint64 h = 5381;
    for (char32_t c : path.toUcs4())
        h = h * 33 + c;
    QString digits;
    // The body runs once even for a hash of 0, which gives "0".
    do {
        const int digit = int(h % 36);
        digits.prepend(QChar(digit < 10 ? u'0' + digit : u'a' + digit - 10));
        h /= 36;
    } while (h);
    return QStringLiteral("file-") + digits;
}
