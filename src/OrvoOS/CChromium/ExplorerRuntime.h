#pragma once

#include <QList>
#include <QString>

#include <optional>

// One engine installation: a Frameworks folder holding libWebdeck.so and ExplorerRuntime.plist.
// The program's bundle carries one, which ships with the program and is trusted; the updater adds
// newer ones to the engines folder, where each must verify against its signed manifest before its
// library is opened.
struct ExplorerRuntime
{
    QString frameworks;
    int build = 0;
    QString version;
    // In the user-writable engines folder rather than the program's bundle.
    bool installed = false;

    bool operator==(const ExplorerRuntime &) const = default;

    // The folder's ExplorerRuntime.plist: an XML property list whose dictionary holds ABI (the
    // interface version, 1), Architecture (this build's processor architecture), Build (1 or
    // more), Version and QtVersion (the Qt the library was built with, which must be this
    // program's). Nothing when the file is missing, over 64 KiB, binary, or any key is missing, of
    // the wrong type or out of range.
    static std::optional<ExplorerRuntime> read(const QString &frameworks);

    // The processor architecture that names the engines folder and the plist's Architecture.
    static QString architecture();
    // supportDir/Explorer/Engines/<ABI>/<architecture>: one folder per installed build, named by
    // its number, each holding a Frameworks folder; the updater's ".stage-" folders lie beside.
    static QString directory();
    // The bundle's own Frameworks folder, beside the program's executable.
    static QString bundleFrameworks();

    // The candidates, best first: each numbered folder of enginesDir whose Frameworks folder reads
    // as an installation of that build (links to elsewhere and installations that failed to start
    // are passed over), then the bundle's; sorted by build, highest first, and on equal builds
    // the installed one first.
    static QList<ExplorerRuntime> installations(const QString &enginesDir, const QString &bundleFrameworks);

    // Remembers that this installed engine failed to start, so that later launches pass it over.
    // The bundle's engine is never marked: it is the last resort.
    void markStartFailed() const;
    // A mark beside an installed engine while it starts, counting the starts in a row that ended
    // the program (a crash, a power cut) before the engine came up: one left over from an earlier
    // launch says how many there were.
    void markStarting() const;
    void clearStarting() const;
    int startsCutShort() const;
};
