// The 802.1X library bound at run time: one table entry per export.
#pragma once

#include <optional>
#include <string>

#include "platform/library_binding.h"
#include "security/dot1x_abi.h"

namespace wlan {

struct Dot1xLibrary {
#define WLAN_TABLE_ENTRY(ret, name, params) PFN_##name name = nullptr;
  WLAN_DOT1X_EXPORTS(WLAN_TABLE_ENTRY)
#undef WLAN_TABLE_ENTRY
};

#ifdef _WIN32
inline constexpr const char* kDot1xLibraryFile = "dot1x_dll.dll";
#else
inline constexpr const char* kDot1xLibraryFile = "libdot1x_dll.so";
#endif

std::optional<BoundLibrary<Dot1xLibrary>> LoadDot1xLibrary(const std::string& path, std::string& error);

}  // namespace wlan
