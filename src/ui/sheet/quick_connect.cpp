#include "ui/sheet/quick_connect.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>

#include "adapter/apply.h"
#include "app/main_window.h"
#include "ui/pages/general_values.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan {
namespace {

constexpr int kSsidColumn = 2;
constexpr int kSecurityColumn = 3;
constexpr int kChannelColumn = 4;
constexpr int kSignalColumn = 6;

// Quick connect's networks start from a new record's defaults.
ProfileSettings CommonTemplate() {
  ProfileSettings r;
  ResetToDefaults(r);
  return r;
}

int LeadingNumber(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

ProfileSettings PeerTemplate() {
  ProfileSettings r = CommonTemplate();
  r.SSID = kPeerNetworkName;
  r.NetworkType = 0;
  return r;
}

ProfileSettings AccessPointTemplate() {
  ProfileSettings r = CommonTemplate();
  r.NetworkType = 1;
  return r;
}

int SignalOfRssi(int32_t rssi_dbm) {
  // The adapter's range is -105..-40 dBm; an RSSI outside it would make a percentage beyond 0..100.
  int64_t percent = (static_cast<int64_t>(rssi_dbm) + 105) * 100 / 65;
  return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

std::vector<QuickCandidate> CandidatesFromList(const SurveyListView& list) {
  std::vector<QuickCandidate> out;
  const int rows = list.RowCount();
  for (int row = 0; row < rows && out.size() < kMaxGatheredNetworks; ++row) {
    QuickCandidate c;
    c.ssid = list.CellText(row, kSsidColumn).substr(0, kMaxSsidBytes);
    c.encrypted = list.CellText(row, kSecurityColumn) != "None";
    c.channel = LeadingNumber(list.CellText(row, kChannelColumn));
    c.signal = std::clamp(LeadingNumber(list.CellText(row, kSignalColumn)), 0, 100);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<QuickCandidate> CandidatesFromScan(std::span<const uint8_t> buffer) {
  std::vector<QuickCandidate> out;
  for (const ScanEntry& entry : DecodeScanEntries(buffer)) {
    if (out.size() >= kMaxGatheredNetworks) break;
    QuickCandidate c;
    c.ssid = entry.ssid.substr(0, kMaxSsidBytes);
    c.encrypted = entry.privacy;
    c.signal = SignalOfRssi(entry.rssi);
    c.channel = ChannelOfFrequency(entry.frequency);
    out.push_back(std::move(c));
  }
  return out;
}

void SortStrongestFirst(std::vector<QuickCandidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const QuickCandidate& a, const QuickCandidate& b) { return a.signal > b.signal; });
}

void CandidateTable::Clear() {
  entries_.fill(QuickCandidate{});
  count_ = 0;
  index = 0;
}

void CandidateTable::Fill(std::span<const QuickCandidate> candidates) {
  Clear();
  count_ = std::min(candidates.size(), entries_.size());
  std::copy_n(candidates.begin(), count_, entries_.begin());
}

CycleStep NextCycleStep(CandidateTable& table, bool link_connected, size_t& tried) {
  if (table.index >= 1 && link_connected) {
    table.index = 0;
    return CycleStep::kConnected;
  }
  // The end of the list starts it again; the count, not an empty entry, marks the end, so a hidden network
  // in the middle of the list ends nothing.
  if (table.index >= table.Count()) table.index = 0;
  if (table.Count() == 0) return CycleStep::kExhausted;
  if (table.At(table.index).encrypted) {
    if (table.index != 0) {
      ++table.index;
      return CycleStep::kSkip;
    }
    // At the start: the first open entry after it, wrapping round once.
    std::optional<size_t> open;
    for (size_t step = 1; step <= table.Count(); ++step) {
      size_t at = step % table.Count();
      if (!table.At(at).encrypted) {
        open = at;
        break;
      }
    }
    if (!open) return CycleStep::kExhausted;
    table.index = *open;
  }
  tried = table.index;
  ++table.index;
  return CycleStep::kApply;
}

void CQuickConnect::ShowStatusPage() {
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(kStatusPageIndex);
}

void CQuickConnect::SetCycleTimer(uint32_t period_ms) {
  if (ctx_.main_window) ctx_.main_window->Window().SetTimer(kQuickConnectTimer, period_ms);
}

void CQuickConnect::StopCycle() {
  if (ctx_.main_window && ctx_.main_window->Window().IsWindow())
    ctx_.main_window->Window().KillTimer(kQuickConnectTimer);
  ctx_.roaming_suppressed = 0;
  table_.Clear();
}

void CQuickConnect::ConnectToPeer() {
  StopCycle();
  ShowStatusPage();
  ProfileSettings peer = PeerTemplate();
  ProfileStore& store = ctx_.store;
  if (store.FindProfile(kPeerNetworkName) == -1) store.AddProfile(kPeerNetworkName);
  if (store.FindProfile(kPeerNetworkName) == 0) {
    // An ad hoc profile keeps its channel counted from 0.
    ProfileSettings stored = peer;
    stored.Channel -= 1;
    store.WriteProfile(stored);
  }
  // The worker reads the live values the template replaces.
  ctx_.Supplicant().StopSupplicantWorker();
  ApplyQuickConnectRecord(ctx_.Access(), peer);
}

std::optional<std::vector<QuickCandidate>> CQuickConnect::Gather() {
  // A list whose first scan has not come back yet knows nothing: a scan of our own asks the air at once.
  if (ctx_.survey_list && ctx_.survey_list->RowCount() > 0) return CandidatesFromList(*ctx_.survey_list);
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kScanBufferSize]());
  if (!buffer) {
    if (ctx_.main_window) ctx_.main_window->Window().MessageBox("The system memory is insufficient.");
    return std::nullopt;
  }
  const AdapterLibrary& lib = ctx_.Lib();
  if (lib.WL_SiteSurveyStart(&ctx_.handle) == -1) return std::nullopt;
  ctx_.ports.clock.SleepMs(kScanSettleMs);
  if (lib.WL_RetrieveSiteSurveyData(&ctx_.handle, buffer.get(), static_cast<int32_t>(kScanBufferSize)) == -1)
    return std::nullopt;
  return CandidatesFromScan(std::span<const uint8_t>(buffer.get(), kScanBufferSize));
}

void CQuickConnect::ConnectToAccessPoint() {
  ctx_.Supplicant().StopSupplicantWorker();
  if (ctx_.roaming_suppressed == 1) {
    if (ctx_.main_window)
      ctx_.main_window->Window().MessageBox(kCycleRunningWarning, "Warning", kMbOk | kMbIconWarning);
    return;
  }
  std::optional<std::vector<QuickCandidate>> candidates = Gather();
  if (!candidates) return;
  SortStrongestFirst(*candidates);
  table_.Fill(*candidates);
  // Nothing to try: a cycle would only apply an empty name every ten seconds, and silence would look like a
  // button that does nothing.
  if (table_.Count() == 0) {
    if (ctx_.main_window)
      ctx_.main_window->Window().MessageBox(kNoAccessPointWarning, "Warning", kMbOk | kMbIconWarning);
    return;
  }
  SetCycleTimer(kCycleFirstMs);
  ctx_.roaming_suppressed = 1;
  ShowStatusPage();
}

void CQuickConnect::CycleTick() {
  ProfileSettings record = AccessPointTemplate();
  if (table_.index == 0) SetCycleTimer(kCycleMs);
  const bool connected = ctx_.status && ctx_.status->LinkConnectState() == 0;
  size_t tried = 0;
  switch (NextCycleStep(table_, connected, tried)) {
    case CycleStep::kConnected:
    case CycleStep::kExhausted:
      StopCycle();
      return;
    case CycleStep::kSkip:
      return;
    case CycleStep::kApply:
      break;
  }
  const QuickCandidate& candidate = table_.At(tried);
  record.Channel = candidate.channel;
  record.SSID = candidate.ssid;
  ApplyQuickConnectRecord(ctx_.Access(), record);
}

}  // namespace wlan
