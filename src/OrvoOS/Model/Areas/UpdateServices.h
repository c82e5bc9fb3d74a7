#pragma once

#include "Model/Update/SoftwareUpdate.h"

#include <memory>

class CalderwickID;
class Clock;
class Localization;
class UpdateAlert;
class UpdateProgressPanel;
class UserDefaults;

// The program's own software update: the service over its own network access, the alert it
// offers a release in and the progress window's state. It asks the account's API with the
// account's token. The clock, defaults, account and string table outlive it.
class UpdateServices
{
public:
    struct Setup
    {
        Clock &clock;
        UserDefaults &defaults;
        Localization &localization;
        CalderwickID &account;
        SoftwareUpdate::Setup update;
    };

    explicit UpdateServices(const Setup &setup);
    ~UpdateServices();
    UpdateServices(const UpdateServices &) = delete;
    UpdateServices &operator=(const UpdateServices &) = delete;

    SoftwareUpdate &update() const { return *m_update; }
    UpdateAlert &alert() const { return *m_alert; }
    UpdateProgressPanel &panel() const { return *m_panel; }

private:
    std::unique_ptr<UpdateAlert> m_alert;
    std::unique_ptr<UpdateProgressPanel> m_panel;
    std::unique_ptr<SoftwareUpdate> m_update;
};
