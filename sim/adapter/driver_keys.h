// The driver keys of the network-class adapters as the registry holds them, for whoever prepares the machine
// registry that discovery reads.
#pragma once

#include <string>
#include <vector>

#include "scenario.h"

namespace wlan::sim {

// REGEDIT4 text (CRLF line ends) with one key per adapter under HKEY_LOCAL_MACHINE, in the layout of the
// system family: the NT class key, or the Windows 95 one when system.windows95 is set.
std::string DriverKeysText(const SystemSetup& system, const std::vector<AdapterSetup>& adapters);

}  // namespace wlan::sim
