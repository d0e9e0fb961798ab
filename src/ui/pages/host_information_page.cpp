/*
 * Backs the host information page. While the page is active, a timer refreshes the host name and
 * the address, mask and gateway of the interface whose description contains the configured adapter
 * text. Two buttons run ipconfig to release or renew leases without waiting for it to finish. The
 * free functions do the matching, the dotted-address parsing and the choice of parameter, so the
 * page only moves their results into controls.
 */
#include "ui/pages/host_information_page.h"

#include <charconv>

namespace wlan {

const HostInterface* FindAdapterInterface(std::span<const HostInterface> interfaces,
                                          std::string_view description) {
  for (const HostInterface& one : interfaces) {
    // The first interface whose description contains the text wins; an empty text matches the
    // first interface.
    if (one.description.find(description) != std::string::npos) return &one;
  }
  return nullptr;
}

std::optional<uint32_t> DottedAddress(std::string_view text) {
  uint32_t address = 0;
  for (int field = 0; field < 4; ++field) {
    if (field > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || value > 255) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    address = (address << 8) | value;
  }
  if (!text.empty()) return std::nullopt;
  return address;
}

std::string LeaseParameter(bool renew, int os_version) {
  // OS versions 6 and 7 get plain /renew or /release; any other version gets the _all form.
  bool one_interface_form = os_version == 6 || os_version == 7;
  std::string parameter = renew ? "/renew" : "/release";
  if (!one_interface_form) parameter += "_all";
  return parameter;
}

CStatisticsPage::CStatisticsPage(AppContext& context)
    : CProgramPage(context, res::kDlgHostInformation, kHostInformationPageIndex) {
  BindText(host_ids::kHostName, host_name_);
  HandleCommand(host_ids::kRelease, [this] { RunLeaseCommand(false); });
  HandleCommand(host_ids::kRenew, [this] { RunLeaseCommand(true); });
}

bool CStatisticsPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  ctx_.active_page = kHostInformationPageIndex;
  if (CFlatButton* release = GetDlgItemAs<CFlatButton>(host_ids::kRelease))
    release->SetBitmap(res::kIconRelease);
  if (CFlatButton* renew = GetDlgItemAs<CFlatButton>(host_ids::kRenew)) renew->SetBitmap(res::kIconRenew);
  return true;
}

bool CStatisticsPage::OnSetActive() {
  // Refreshes run only while the page is active: the timer starts here and stops in OnKillActive.
  SetTimer(kHostRefreshTimer, kHostRefreshMs);
  return CProgramPage::OnSetActive();
}

bool CStatisticsPage::OnKillActive() {
  KillTimer(kHostRefreshTimer);
  return CProgramPage::OnKillActive();
}

void CStatisticsPage::OnTimer(uint32_t id) {
  if (id == kHostRefreshTimer) Refresh();
}

void CStatisticsPage::Refresh() {
  // The flag stops a second refresh from starting while one is still running, for example while
  // its warning box is open.
  if (refreshing_ || !IsWindow()) return;
  refreshing_ = true;
  Shell& shell = ctx_.ports.shell;
  std::string name;
  if (shell.HostName(name) == HostNameResult::kFailed)
    MessageBox("Warning! Can't get host name", "Warning", kMbOk | kMbIconWarning);
  // The name is stored even when the lookup reported failure.
  host_name_ = name;
  if (std::optional<std::vector<HostInterface>> interfaces = shell.Interfaces()) {
    if (const HostInterface* adapter =
            FindAdapterInterface(*interfaces, ctx_.config.Host_Interface_Description)) {
      ShowAddress(host_ids::kAddress, adapter->address);
      ShowAddress(host_ids::kMask, adapter->mask);
      // The system lists an interface without a gateway with an empty or an all-zero one.
      ShowAddress(host_ids::kGateway, adapter->gateway == "0.0.0.0" ? std::string() : adapter->gateway);
    }
  }
  // The page may have gone while its warning was open.
  if (IsWindow()) UpdateData(false);
  refreshing_ = false;
}

void CStatisticsPage::ShowAddress(int id, const std::string& text) {
  CIPAddressCtrl* control = GetDlgItemAs<CIPAddressCtrl>(id);
  if (!control) return;
  std::optional<uint32_t> address = DottedAddress(text);
  // Text that does not parse, including an empty gateway, clears the control.
  if (address)
    control->SetAddress(*address);
  else
    control->ClearAddress();
}

void CStatisticsPage::RunLeaseCommand(bool renew) {
  std::string parameter = LeaseParameter(renew, ctx_.Reads().OSVersion());
  // Nothing waits for the command: the next refreshes show its result.
  ctx_.ports.shell.Execute(ShellRequest{"open", "ipconfig", parameter, kSwHide});
}

}  // namespace wlan
