#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The last stretch of the process, after its event loop has left: objects go, and thread pools
// among them wait for their jobs. A job stuck on a disk that never answers would keep the process
// alive for ever, its window long gone. Once armed, the process ends with its exit code at the
// limit, however far the teardown got; what had to be kept was saved as the quit went
// (AppLifecycle::willTerminate). Made before the application object, so it outlasts it.
class TeardownLimit
{
public:
    // With the quit's own waits it stays within the time a relaunch waits for this process.
    static constexpr std::chrono::milliseconds defaultLimit{3000};

    explicit TeardownLimit(std::chrono::milliseconds limit = defaultLimit);
    // A teardown that got here in time ends normally.
    ~TeardownLimit();
    TeardownLimit(const TeardownLimit &) = delete;
    TeardownLimit &operator=(const TeardownLimit &) = delete;

    // Starts the count, once the event loop has returned the code.
    void arm(int exitCode);

private:
    std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_watch;
};
