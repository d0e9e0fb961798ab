// The adapter-control library bound at run time: one table entry per export.
#pragma once

#include <optional>
#include <string>

#include "adapter/adapter_abi.h"
#include "platform/library_binding.h"

namespace wlan {

struct AdapterLibrary {
#define WLAN_TABLE_ENTRY(ret, name, params) PFN_##name name = nullptr;
  WLAN_ADAPTER_EXPORTS(WLAN_TABLE_ENTRY)
#undef WLAN_TABLE_ENTRY
};

// The library's file name as the program loads it from its own folder.
#ifdef _WIN32
inline constexpr const char* kAdapterLibraryFile = "DUDIVO.dll";
#else
inline constexpr const char* kAdapterLibraryFile = "libDUDIVO.so";
#endif

// Null with a reason in error when the file cannot be loaded or lacks an export.
std::optional<BoundLibrary<AdapterLibrary>> LoadAdapterLibrary(const std::string& path, std::string& error);

}  // namespace wlan
