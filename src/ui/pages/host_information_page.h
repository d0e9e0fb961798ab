// The host information page: the computer's host name and the IP address, mask and gateway of the adapter's
// network interface, refreshed once a second while shown, and the lease's release and renewal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/shell.h"
#include "resources/host_information_template.h"
#include "resources/resource_ids.h"
#include "ui/pages/program_page.h"

namespace wlan {

inline constexpr uint32_t kHostRefreshTimer = 260;
inline constexpr uint32_t kHostRefreshMs = 1000;
// The first interface whose description holds description (the adapter's, by the configuration; a longer
// description holding it also matches), or null.
const HostInterface* FindAdapterInterface(std::span<const HostInterface> interfaces,
                                          std::string_view description);
// "a.b.c.d" as one number, the first field in the high byte; nullopt for any other text.
std::optional<uint32_t> DottedAddress(std::string_view text);
// The address tool's parameter: the platform numbers 6 and 7 take the one-interface forms.
std::string LeaseParameter(bool renew, int os_version);

class CStatisticsPage : public CProgramPage {
 public:
  explicit CStatisticsPage(AppContext& context);

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;

  void Refresh();

 protected:
  void OnTimer(uint32_t id) override;

 private:
  void RunLeaseCommand(bool renew);
  void ShowAddress(int id, const std::string& text);

  std::string host_name_;
  // Set while a refresh runs: a timer tick inside its warning's modal loop does not start another.
  bool refreshing_ = false;
};

}  // namespace wlan
