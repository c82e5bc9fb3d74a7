/*
 * Finds the engine installations on disk, ranks them, and keeps the record of how their starts
 * went. The static installations() runs read() on each numbered folder and on the bundle, and what
 * passes becomes the sorted candidate list. The start record lives in marker files beside each
 * installed Frameworks folder rather than in memory, so it outlasts a crash. One marker takes a
 * folder out of later lists; the other holds a count, raised before a start and removed by
 * clearStarting().
 */
#include "CChromium/ExplorerRuntime.h"

#include "CChromium/PropertyList.h"
#include "Platform/AppPaths.h"
#include "Platform/WholeFile.h"

#include <ORVOChromium.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Beside an installation's Frameworks folder: it failed to start once, and it is starting.
const QString kStartFailedMarker = QStringLiteral("StartFailed");
const QString kStartingMarker = QStringLiteral("Starting");

// Opening for writing is enough to create the file: its presence is the whole message and it stays
// empty. A failure to create it goes unreported.
void writeMarker(const QString &path)
{
    QFile marker(path);
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
}

// lstat describes a link itself rather than its target, so a link to a directory gives false here.
bool isRealDirectory(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Turns a folder name into its build number: "120" gives 120, while a name such as ".stage-x"
// gives nothing. The range is tested on 64 bits before the value is narrowed to int.
std::optional<int> folderBuild(const QString &name)
{
    bool ok = false;
    const qint64 value = name.toLongLong(&ok, 10);
    if (!ok || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

std::optional<ExplorerRuntime> ExplorerRuntime::read(const QString &frameworks)
{
    QFile file(frameworks + QStringLiteral("/ExplorerRuntime.plist"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > PropertyList::maxBytes)
        return std::nullopt;
    // Asks for one byte beyond the limit, so a file that grew after the size test is still refused
    // by parse() rather than cut off and read as if whole.
    const auto parsed = PropertyList::parse(file.read(PropertyList::maxBytes + 1));
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap plist = parsed->toMap();
    // The types are compared exactly because QVariant converts freely: the string "1" would
    // otherwise pass for the integer 1. A missing key yields an invalid QVariant, which fails
    // these tests too.
    const auto isInteger = [](const QVariant &v) { return v.typeId() == QMetaType::LongLong; };
    const auto isString = [](const QVariant &v) { return v.typeId() == QMetaType::QString; };
    const QVariant abi = plist.value(QStringLiteral("ABI"));
    const QVariant architecture = plist.value(QStringLiteral("Architecture"));
    const QVariant build = plist.value(QStringLiteral("Build"));
    const QVariant version = plist.value(QStringLiteral("Version"));
    const QVariant qtVersion = plist.value(QStringLiteral("QtVersion"));
    if (!isInteger(abi) || abi.toLongLong() != ORVOChromiumABI)
        return std::nullopt;
    if (!isString(architecture) || architecture.toString() != ExplorerRuntime::architecture())
        return std::nullopt;
    // The upper bound keeps the later cast to int exact.
    if (!isInteger(build) || build.toLongLong() < 1 || build.toLongLong() > INT_MAX)
        return std::nullopt;
    if (!isString(version))
        return std::nullopt;
    // The library shares Qt's classes with the program, so it must have been built with this Qt.
    if (!isString(qtVersion) || qtVersion.toString() != QLatin1String(QT_VERSION_STR))
        return std::nullopt;
    // The last field, installed, starts as false; installations() sets it for folders of the
    // engines directory.
    return ExplorerRuntime{frameworks, int(build.toLongLong()), version.toString(), false};
}

QString ExplorerRuntime::architecture()
{
    return QSysInfo::buildCpuArchitecture();
}

QString ExplorerRuntime::directory()
{
    return AppPaths::supportDir() + QStringLiteral("/Explorer/Engines/") + QString::number(ORVOChromiumABI) + u'/'
        + architecture();
}

QString ExplorerRuntime::bundleFrameworks()
{
    // Read from the kernel rather than the application object, which does not exist yet when
    // the engine is prepared.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString dir = QFileInfo(executable).absolutePath();
    const QString name = QStringLiteral("OrvoOS_OrvoOS.bundle/Frameworks");
    // The first folder that exists wins. For a program in /usr/bin, /usr/share/OrvoOS is tried
    // before /usr/bin itself.
    for (const QString &candidate :
         {QString(dir + QStringLiteral("/../share/OrvoOS/") + name), QString(dir + u'/' + name)}) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    // With neither folder present a path is still returned; read() then finds no plist there and
    // the bundle adds no candidate.
    return QDir::cleanPath(dir + u'/' + name);
}

QList<ExplorerRuntime> ExplorerRuntime::installations(const QString &enginesDir, const QString &bundleFrameworks)
{
    QList<ExplorerRuntime> found;
    QDir dir(enginesDir);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                            QDir::Name);
    for (const QString &name : names) {
        const auto number = folderBuild(name);
        if (!number)
            continue;
        const QString folder = enginesDir + u'/' + name;
        const QString frameworks = folder + QStringLiteral("/Frameworks");
        // Code is opened only from folders of the engines folder itself, never through a link.
        if (!isRealDirectory(folder) || !isRealDirectory(frameworks))
            continue;
        if (QFileInfo::exists(folder + u'/' + kStartFailedMarker))
            continue;
        auto runtime = read(frameworks);
        // The folder's name and its plist must agree: a folder named 120 whose plist says Build
        // 119 is passed over.
        if (!runtime || runtime->build != *number)
            continue;
        runtime->installed = true;
        found.append(*runtime);
    }
    if (!bundleFrameworks.isEmpty()) {
        if (auto bundled = read(bundleFrameworks))
            found.append(*bundled);
    }
    // The bundle was appended last and a stable sort keeps the order of equals, which is what puts
    // an installed engine before a bundled one of the same build. Installed 118 and 120 with a
    // bundled 120 give installed 120, bundled 120, installed 118.
    std::stable_sort(found.begin(), found.end(),
                     [](const ExplorerRuntime &a, const ExplorerRuntime &b) { return a.build > b.build; });
    return found;
}

void ExplorerRuntime::markStartFailed() const
{
    if (installed)
        writeMarker(QFileInfo(frameworks).absolutePath() + u'/' + kStartFailedMarker);
}

// Has to run before the engine starts, or a crash would leave no trace. With no marker it writes
// 1; if that start never reaches clearStarting(), the next call reads 1 and writes 2.
void ExplorerRuntime::markStarting() const
{
    if (!installed)
        return;
    // A count the disk refuses leaves the last one whole: the start is then not counted.
    WholeFile::write(QFileInfo(frameworks).absolutePath() + u'/' + kStartingMarker,
                     QByteArray::number(startsCutShort() + 1));
}

void ExplorerRuntime::clearStarting() const
{
    if (installed)
        QFile::remove(QFileInfo(frameworks).absolutePath() + u'/' + kStartingMarker);
}

int ExplorerRuntime::startsCutShort() const
{
    if (!installed)
        return 0;
    QFile marker(QFileInfo(frameworks).absolutePath() + u'/' + kStartingMarker);
    if (!marker.open(QIODevice::ReadOnly))
        return 0;
    // A mark that does not read as a count still tells of one start cut short.
    bool ok = false;
    // Sixteen bytes are ample for an int. A "3" counts as 3, while "0", "-2" or an empty file
    // counts as 1.
    const int count = marker.read(16).trimmed().toInt(&ok);
    return ok && count > 0 ? count : 1;
}
