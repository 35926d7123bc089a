#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/configuration.h"

namespace engine {

// What the game asks of the device: opening addresses, quitting, its package identifier and whether
// the internet can be reached. Lines go to the current app's log.
class Application {
public:
    explicit Application(Configuration configuration = Configuration::defaults());

    // Records and logs the address ("Opening address: <address>"). Only web and store addresses
    // ("http://", "https://", "market://") are accepted; others give an error line and return false.
    // With the system opener switched on an accepted address is handed to xdg-open as its one argument.
    bool openAddress(std::string_view address);
    // Every address asked for, accepted or not, in order.
    const std::vector<std::string>& openedAddresses() const { return openedAddresses_; }

    // Off by default, so tests and headless runs never start a browser.
    void setSystemOpener(bool on) { systemOpener_ = on; }
    bool systemOpener() const { return systemOpener_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    std::string packageIdentifier() const { return configuration_.get("packageIdentifier"); }
    const Configuration& configuration() const { return configuration_; }
    Configuration& configuration() { return configuration_; }

    // A switch the runner controls; true by default.
    bool internetReachable() const { return internetReachable_; }
    void setInternetReachable(bool reachable) { internetReachable_ = reachable; }

private:
    Configuration configuration_;
    std::vector<std::string> openedAddresses_;
    bool systemOpener_ = false;
    bool quitRequested_ = false;
    bool internetReachable_ = true;
};

}  // namespace engine
