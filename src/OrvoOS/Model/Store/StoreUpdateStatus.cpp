/*
 * Turns the updater's phase into the text, symbol and version to show, from the arguments alone,
 * so the same phase and values give the same answer.
 */
#include "Model/Store/StoreUpdateStatus.h"

#include "Core/Localization/Localization.h"

namespace StoreUpdateStatus {

Status status(ExplorerUpdate::Phase phase, const QString &failureMessage)
{
    using Phase = ExplorerUpdate::Phase;
    const QString pending = QStringLiteral("arrow.down.circle");
    const QString done = QStringLiteral("checkmark.circle.fill");
    switch (phase) {
    case Phase::idle:
    case Phase::available: return {L(QStringLiteral("Updates")), pending};
    case Phase::checking: return {L(QStringLiteral("Checking for updates…")), QStringLiteral("arrow.triangle.2.circlepath")};
    case Phase::current: return {L(QStringLiteral("All apps are up to date")), done};
    case Phase::downloading: return {L(QStringLiteral("Downloading update…")), pending};
    case Phase::installing: return {L(QStringLiteral("Installing update…")), pending};
    case Phase::pendingRestart: return {L(QStringLiteral("Installed")), done};
    // The one phase that reads failureMessage; the caller may pass anything, or nothing, for the
    // others.
    case Phase::failed: return {L(failureMessage), QStringLiteral("exclamationmark.circle")};
    }
    return {};
}

std::optional<Version> version(ExplorerUpdate::Phase phase, const std::optional<Version> &offered,
                               const std::optional<Version> &running)
{
    // With 1.0 (5) running and 1.1 (6) offered, this phase shows 1.1 (6); downloading, installing
    // and pendingRestart show 1.0 (5), the engine still loaded.
    if (phase == ExplorerUpdate::Phase::available && offered)
        return offered;
    return running;
}

} // namespace StoreUpdateStatus
