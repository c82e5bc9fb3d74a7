#pragma once

#include "Model/Weather/WeatherModel.h"
#include "Platform/Audio/AudioOutput.h"

#include <memory>

class BatteryMonitor;
class ClipboardHistory;
class Clock;
class GeneralPasteboard;
class LocationSource;
class NetworkMonitor;
class NetworkReachability;
class PowerSource;
class SearchResultsModel;
class SoundFX;
class WifiBackend;
class WifiManager;

// The services behind the menu bar's panels and the system's sounds: battery, network, Wi-Fi,
// sound effects, clipboard history, weather and search, each over the host part it is given.
class SystemPanelServices
{
public:
    // The clock and the host parts outlive the area.
    struct Setup
    {
        Clock &clock;
        PowerSource &power;
        NetworkReachability &network;
        WifiBackend &wifi;
        AudioOutput::Factory audio;
        GeneralPasteboard &pasteboard;
        LocationSource &location;
        WeatherEndpoints weather;
    };

    explicit SystemPanelServices(const Setup &setup);
    ~SystemPanelServices();
    SystemPanelServices(const SystemPanelServices &) = delete;
    SystemPanelServices &operator=(const SystemPanelServices &) = delete;

    BatteryMonitor &battery() const { return *m_battery; }
    NetworkMonitor &network() const { return *m_network; }
    WifiManager &wifi() const { return *m_wifi; }
    SoundFX &sounds() const { return *m_sounds; }
    ClipboardHistory &clipboard() const { return *m_clipboard; }
    WeatherModel &weather() const { return *m_weather; }
    SearchResultsModel &search() const { return *m_search; }

private:
    std::unique_ptr<BatteryMonitor> m_battery;
    std::unique_ptr<NetworkMonitor> m_network;
    std::unique_ptr<WifiManager> m_wifi;
    std::unique_ptr<SoundFX> m_sounds;
    std::unique_ptr<ClipboardHistory> m_clipboard;
    std::unique_ptr<WeatherModel> m_weather;
    std::unique_ptr<SearchResultsModel> m_search;
};
