/*
 * Runs web lookups in manual time: the clock jumps from one wake-up to the next instead of waiting
 * for real. The constructor points the services at the loopback server, and runUntil alternates
 * between letting the workers run and advancing the clock.
 */
#include "MusicWebRig.h"

#include "TryWaits.h"

namespace {

MusicWebEndpoints loopbackEndpoints(const QUrl &base, const std::function<void(MusicWebEndpoints &)> &adjust)
{
    MusicWebEndpoints endpoints;
    for (QUrl *url : {&endpoints.storeSearch, &endpoints.musicBrainz, &endpoints.coverArtArchive, &endpoints.discogs,
                      &endpoints.deezer, &endpoints.audioDB, &endpoints.lrclib, &endpoints.netease,
                      &endpoints.wordTimedLyrics, &endpoints.translation})
        *url = base;
    endpoints.contact = QStringLiteral("https://example.invalid");
    // Runs last, so what it sets wins over the shared base address.
    if (adjust)
        adjust(endpoints);
    return endpoints;
}

} // namespace

MusicWebRig::MusicWebRig(const std::function<void(MusicWebEndpoints &)> &adjust)
    : web(clock, loopbackEndpoints(server.base(), adjust))
{
    clock.whenAdvanced([this] { web.wait().wake(); });
}

MusicWebRig::~MusicWebRig()
{
    web.shutDown();
}

bool MusicWebRig::runUntil(const std::function<bool()> &done, const std::function<int()> &running, qint64 limitMs)
{
    ClockWait &wait = web.wait();
    while (!done()) {
        // A wake-up already due means a worker is about to run, so the clock holds still. At 1000
        // ms with the next one due at 1500, it then advances by 500.
        const bool settled = QTest::qWaitFor(
            [&] { return done() || (wait.waiting() == running() && wait.nextDue() > clock.uptimeMs()); },
            OrvoTest::kWaitMs);
        if (!settled || clock.uptimeMs() > limitMs)
            return false;
        if (!done())
            clock.advance(wait.nextDue() - clock.uptimeMs());
    }
    return true;
}
