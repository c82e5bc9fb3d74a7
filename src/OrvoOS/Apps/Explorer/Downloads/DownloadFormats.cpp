/*
 * Turns byte counts into the size texts of a download and the reach of its ring, and keeps the
 * texts current for one bound item. The static functions work from plain numbers and a locale. The
 * getters feed them the item's sizes and the preferred locale, computed anew at each read, so
 * nothing is cached and textsChanged alone tells readers to ask again.
 */
#include "Apps/Explorer/Downloads/DownloadFormats.h"

#include "Core/Localization/Localization.h"
#include "Model/Browser/DownloadItem.h"
#include "Model/SystemState/SystemState.h"

#include <algorithm>
#include <array>
#include <cmath>

DownloadFormats::DownloadFormats(QObject *parent)
    : QObject(parent)
{
}

QString DownloadFormats::byteCount(qint64 bytes, const QLocale &locale)
{
    // A negative count is shown as 0 bytes, and 999 is the last count written in bytes.
    if (bytes < 1000) {
        const qint64 shown = std::max<qint64>(bytes, 0);
        return shown == 1 ? L(QStringLiteral("1 byte"))
                          : LF(QStringLiteral("%@ bytes"), {locale.toString(shown)});
    }
    struct Unit
    {
        const char *name;
        int decimals;
    };
    static constexpr std::array<Unit, 5> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}}};
    double value = double(bytes);
    std::size_t index = 0;
    value /= 1000;
    // Moves up a unit when rounding would show 1000 of this one.
    while (index + 1 < units.size()) {
        // The test uses the rounded value: 999,950 bytes is 999.95 KB, which would print as 1000
        // KB, so it becomes 1.0 MB, while 999,499 stays 999 KB. At PB the loop ends, and larger
        // values keep that unit.
        const double scale = std::pow(10.0, units[index].decimals);
        if (std::round(value * scale) / scale < 1000)
            break;
        value /= 1000;
        ++index;
    }
    return locale.toString(value, 'f', units[index].decimals) + QLatin1Char(' ') + QLatin1String(units[index].name);
}

QString DownloadFormats::sizeText(qint64 received, qint64 total, const QLocale &locale)
{
    const QString arrived = byteCount(received, locale);
    return total >= 1 ? arrived + L(QStringLiteral(" of ")) + byteCount(total, locale) : arrived;
}

QString DownloadFormats::finishedText(qint64 received, qint64 total, const QLocale &locale)
{
    return byteCount(std::max(received, total), locale);
}

double DownloadFormats::ringEnd(double overallProgress)
{
    return std::max(overallProgress, 0.03);
}

void DownloadFormats::setItem(DownloadItem *item)
{
    if (m_item == item)
        return;
    // Without this the previous item would go on emitting textsChanged through this object.
    if (m_item)
        m_item->disconnect(this);
    m_item = item;
    if (m_item) {
        connect(m_item, &DownloadItem::receivedBytesChanged, this, &DownloadFormats::textsChanged);
        connect(m_item, &DownloadItem::totalBytesChanged, this, &DownloadFormats::textsChanged);
    }
    Q_EMIT itemChanged();
    Q_EMIT textsChanged();
}

QString DownloadFormats::runningText() const
{
    return m_item ? sizeText(m_item->receivedBytes(), m_item->totalBytes(), locale()) : QString();
}

QString DownloadFormats::finishedText() const
{
    return m_item ? finishedText(m_item->receivedBytes(), m_item->totalBytes(), locale()) : QString();
}

QLocale DownloadFormats::locale() const
{
    const SystemState *system = m_system.of(this);
    return system ? system->preferences().formats().locale().qlocale() : QLocale();
}

#include "moc_DownloadFormats.cpp"
