#pragma once

#include <QString>

#include <memory>

class AppLifecycle;
class Clock;
class HostPressure;
class Localization;
class UserDefaults;
class WorkScheduler;

// What every other area stands on: the clock, the defaults store, the string table, the work
// scheduler and the program's lifecycle. While the base lives its string table is the one L() and
// LF() read; the table installed before comes back when it goes.
class BaseServices
{
public:
    // The clock and the pressure outlive the base.
    struct Setup
    {
        Clock &clock;
        QString defaultsPath;
        const HostPressure &pressure;
    };

    explicit BaseServices(const Setup &setup);
    ~BaseServices();
    BaseServices(const BaseServices &) = delete;
    BaseServices &operator=(const BaseServices &) = delete;

    Clock &clock() const { return m_clock; }
    UserDefaults &defaults() const { return *m_defaults; }
    Localization &localization() const { return *m_localization; }
    WorkScheduler &scheduler() const { return *m_scheduler; }
    AppLifecycle &lifecycle() const { return *m_lifecycle; }

private:
    Clock &m_clock;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<Localization> m_localization;
    const Localization *m_previousLocalization;
    std::unique_ptr<WorkScheduler> m_scheduler;
    std::unique_ptr<AppLifecycle> m_lifecycle;
};
