/*
 * Fills the library table by binding each export in WLAN_ADAPTER_EXPORTS under its own name.
 */
#include "adapter/adapter_library.h"

namespace wlan {

std::optional<BoundLibrary<AdapterLibrary>> LoadAdapterLibrary(const std::string& path, std::string& error) {
  return LoadBoundLibrary<AdapterLibrary>(path, error, [](ExportBinder& binder, AdapterLibrary& table) {
// #name turns each entry into its export's symbol string.
#define WLAN_BIND_ENTRY(ret, name, params) binder.Bind(table.name, #name);
    WLAN_ADAPTER_EXPORTS(WLAN_BIND_ENTRY)
#undef WLAN_BIND_ENTRY
  });
}

}  // namespace wlan
