#include "App/SingleCopy.h"

#include "Core/Logging/LogCategories.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"
#include "Platform/HomeClaim.h"
#include "Platform/TeardownLimit.h"

#include <QCoreApplication>
#include <QWindow>

namespace {

// How long a later start waits: for a copy that is quitting, its longest quit and teardown; for
// one still starting on a busy machine, its time to answer, well within the rest.
constexpr int kTurnWaitMs = int(AppLifecycle::pendingWorkLimitMs + AppLifecycle::engineShutdownLimitMs
                                + TeardownLimit::defaultLimit.count() + 30000);

void comeForward(QWindow *window)
{
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

namespace SingleCopy {

std::unique_ptr<HomeClaim> claimHome(int argc, char *argv[], int *exitCode)
{
    if (std::unique_ptr<HomeClaim> claim = HomeClaim::take(AppPaths::supportDir()))
        return claim;
    HomeClaim::Turn turn;
    {
        // Asking needs an application object; it goes again before the web engine is prepared,
        // which refuses to start once one exists.
        QCoreApplication app(argc, argv);
        turn = HomeClaim::waitForTurn(AppPaths::supportDir(), kTurnWaitMs);
        if (!turn.claim && !turn.handedOver)
            qCWarning(lcLifecycle) << "OrvoOS is already running for this user's files and did not answer, so this copy ends";
    }
    *exitCode = turn.handedOver ? 0 : 1;
    return std::move(turn.claim);
}

void answerLaterStarts(HomeClaim &claim, AppLifecycle &lifecycle, QWindow *window)
{
    QObject::connect(&claim, &HomeClaim::forwardRequested, window, [window] { comeForward(window); });
    QObject::connect(&lifecycle, &AppLifecycle::quittingChanged, &claim, [&claim, &lifecycle] {
        if (lifecycle.isQuitting())
            claim.leave();
    });
    claim.listen();
}

} // namespace SingleCopy
