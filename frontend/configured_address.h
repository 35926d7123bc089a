#pragma once

#include <string_view>

namespace commando {

// Opens the address the configuration holds under name (privacyPolicyAddress, rateUsAddress, ...)
// in the device's browser or store; the result is not checked.
void openConfiguredAddress(std::string_view name);

}  // namespace commando
