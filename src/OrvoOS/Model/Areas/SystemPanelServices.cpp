/*
 * Builds the services one by one, each over only the clock or host part it needs, and keeps them
 * until the area goes. None is handed another, so their order here carries no dependency.
 */
#include "Model/Areas/SystemPanelServices.h"

#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Hardware/BatteryMonitor.h"
#include "Model/Hardware/NetworkMonitor.h"
#include "Model/Music/SoundFX.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/Wifi/WifiManager.h"

SystemPanelServices::SystemPanelServices(const Setup &setup)
{
    m_battery = std::make_unique<BatteryMonitor>(setup.power, setup.clock);
    m_network = std::make_unique<NetworkMonitor>(setup.network);
    m_wifi = std::make_unique<WifiManager>(setup.wifi, setup.clock);
    m_sounds = std::make_unique<SoundFX>(setup.clock, setup.audio);
    m_clipboard = std::make_unique<ClipboardHistory>(setup.pasteboard, setup.clock);
    m_weather = std::make_unique<WeatherModel>(setup.location, setup.clock, setup.weather);
    m_search = std::make_unique<SearchResultsModel>();
}

// Defined here because unique_ptr needs the complete types to delete them.
SystemPanelServices::~SystemPanelServices() = default;
