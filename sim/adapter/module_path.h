// Where the stand-in library itself was loaded from.
#pragma once

#include <string>

namespace wlan::sim {

// The folder of the library file, without a trailing separator; empty when it cannot be told.
std::string ModuleDirectory();

}  // namespace wlan::sim
