#pragma once

#include "Model/Music/Lookup/Web/MusicWeb.h"

#include "LoopbackHttpServer.h"
#include "ManualClock.h"

#include <QTest>

#include <functional>
#include <future>

// The music lookups' web with every service on one loopback server and a manual clock that moves
// only when every lookup thread sleeps on it, and then straight to the earliest wake-up.
struct MusicWebRig
{
    // adjust may change the loopback endpoints before the web is made (keys, say).
    explicit MusicWebRig(const std::function<void(MusicWebEndpoints &)> &adjust = {});
    ~MusicWebRig();

    LoopbackHttpServer server;
    ManualClock clock;
    MusicWeb web;

    LookupCall call(bool urgent = false, const CancelFlag &cancel = {}) { return LookupCall{web, urgent, cancel}; }

    // Runs until done(), moving the clock whenever all running() workers sleep on it; false when
    // they stop without sleeping or the clock passes limitMs.
    bool runUntil(const std::function<bool()> &done, const std::function<int()> &running, qint64 limitMs = 600000);

    // Runs fn on a thread of its own (lookups refuse the GUI thread) while driving the clock.
    template<typename Fn>
    auto run(Fn fn)
    {
        auto future = std::async(std::launch::async, fn);
        const bool finished = runUntil(
            [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, [] { return 1; });
        if (!finished)
            web.shutDown();
        return future.get();
    }
};
