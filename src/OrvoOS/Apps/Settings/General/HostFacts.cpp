/*
 * Reads facts about the running computer from Qt, sysconf and HostFs and words them for display.
 * Byte counts are written in the locale of the preferences passed in, or in Qt's default locale
 * when there are none. Nothing is kept between calls.
 */
#include "Apps/Settings/General/HostFacts.h"

#include "Core/Localization/ByteCountText.h"
#include "Core/Localization/Localization.h"
#include "Model/SystemState/Preferences.h"
#include "Platform/HostFs.h"

#include <QSysInfo>

#include <algorithm>

#include <unistd.h>

namespace {

QLocale formatsLocale(Preferences *preferences)
{
    return preferences ? preferences->formats().locale().qlocale() : QLocale();
}

} // namespace

QString HostFacts::hostName()
{
    const QString name = QSysInfo::machineHostName().trimmed();
    return name.isEmpty() ? L(QStringLiteral("Computer")) : name;
}

QString HostFacts::systemName()
{
    return QSysInfo::prettyProductName();
}

QString HostFacts::memory(Preferences *preferences)
{
    return memoryStyle(physicalMemory(), formatsLocale(preferences));
}

QString HostFacts::fileBytes(Preferences *preferences, qint64 bytes)
{
    return fileStyle(bytes, formatsLocale(preferences));
}

QString HostFacts::diskName()
{
    return HostFs::displayName(QStringLiteral("/"));
}

double HostFacts::usedShare(qint64 total, qint64 free)
{
    // The floor of 1 prevents a division by zero, and the clamp covers a free count above the
    // total. A total of 500 with 125 free gives 375 / 500 = 0.75.
    return std::clamp(double(total - free) / double(std::max<qint64>(total, 1)), 0.0, 1.0);
}

QString HostFacts::fileStyle(qint64 bytes, const QLocale &locale)
{
    return byteCountText(locale, bytes);
}

QString HostFacts::memoryStyle(qint64 bytes, const QLocale &locale)
{
    return byteCountText(locale, bytes, 0, QLocale::DataSizeTraditionalFormat);
}

qint64 HostFacts::physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot tell, hence the checks; the cast makes the product 64
    // bits wide even where long has 32.
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

#include "moc_HostFacts.cpp"
