/*
 * Sends counts from 0 up to the unit size to the string tables and the rest, negatives included,
 * to Qt: 1000 is Qt's in a 1000-based format, the tables' in a 1024-based one.
 */
#include "Core/Localization/ByteCountText.h"

#include "Core/Localization/Localization.h"

QString byteCountText(const QLocale &locale, qint64 bytes, int precision, QLocale::DataSizeFormats format)
{
    const qint64 multiple = format.testFlag(QLocale::DataSizeBase1000) ? 1000 : 1024;
    if (bytes >= 0 && bytes < multiple)
        return bytes == 1 ? L(QStringLiteral("1 byte")) : LF(QStringLiteral("%lld bytes"), {bytes});
    return locale.formattedDataSize(bytes, precision, format);
}
