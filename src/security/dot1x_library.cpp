/*
 * Loads the 802.1X library at path and binds every export listed in WLAN_DOT1X_EXPORTS to the
 * table entry of the same name.
 */
#include "security/dot1x_library.h"

namespace wlan {

std::optional<BoundLibrary<Dot1xLibrary>> LoadDot1xLibrary(const std::string& path, std::string& error) {
  return LoadBoundLibrary<Dot1xLibrary>(path, error, [](ExportBinder& binder, Dot1xLibrary& table) {
#define WLAN_BIND_ENTRY(ret, name, params) binder.Bind(table.name, #name);
    WLAN_DOT1X_EXPORTS(WLAN_BIND_ENTRY)
#undef WLAN_BIND_ENTRY
  });
}

}  // namespace wlan
