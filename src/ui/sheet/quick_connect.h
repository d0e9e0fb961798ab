// Quick connect: PC->PC joins the fixed ad hoc network, PC->AP tries the open access points in range,
// strongest first, one every ten seconds on the main sheet's timer 256, until the link comes up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/page_links.h"
#include "store/profile_settings.h"
#include "survey/scan_buffer.h"

namespace wlan {

inline constexpr char kPeerNetworkName[] = "OSTREL";
inline constexpr size_t kCandidateTableEntries = 40;
// One entry of the table marks its end.
inline constexpr size_t kMaxCandidates = kCandidateTableEntries - 1;
inline constexpr size_t kMaxGatheredNetworks = 100;
inline constexpr uint32_t kCycleFirstMs = 10;
inline constexpr uint32_t kCycleMs = 10000;
inline constexpr uint32_t kScanSettleMs = 100;
inline constexpr char kCycleRunningWarning[] = "Attempt to connect.... \nPlease don't press again.";
inline constexpr char kNoAccessPointWarning[] =
    "No access point is in range yet. Please wait a moment and press again.";

struct QuickCandidate {
  int signal = 0;  // percent, 0..100
  int channel = 0;
  bool encrypted = false;
  std::string ssid;  // the network's name bytes, up to 32

  bool operator==(const QuickCandidate&) const = default;
};

// The two templates, filled with their fixed values.
ProfileSettings PeerTemplate();
ProfileSettings AccessPointTemplate();

// The signal percentage of an RSSI in dBm, bounded to 0..100.
int SignalOfRssi(int32_t rssi_dbm);
// Candidates from the site survey list's rows: SSID, security ("None" is open), channel and signal columns.
std::vector<QuickCandidate> CandidatesFromList(const SurveyListView& list);
// Candidates from a scan's result buffer.
std::vector<QuickCandidate> CandidatesFromScan(std::span<const uint8_t> buffer);
// Strongest first; equal signals keep their order.
void SortStrongestFirst(std::vector<QuickCandidate>& candidates);

// The table the cycle walks: at most 39 candidates; the index is the next entry to try.
class CandidateTable {
 public:
  void Clear();
  // Takes the first 39 of candidates.
  void Fill(std::span<const QuickCandidate> candidates);
  size_t Count() const { return count_; }
  const QuickCandidate& At(size_t index) const { return entries_[index]; }
  size_t index = 0;

 private:
  std::array<QuickCandidate, kMaxCandidates> entries_{};
  size_t count_ = 0;
};

// The outcome of one tick of the cycle, for the caller to act on.
enum class CycleStep {
  kApply,      // apply the template with the candidate at Tried()
  kSkip,       // an encrypted entry cost this tick
  kConnected,  // the link is up: the cycle ends
  kExhausted,  // every candidate is encrypted: the cycle ends
};

// The decision of one tick, without the adapter: the table, the link state and the index.
CycleStep NextCycleStep(CandidateTable& table, bool link_connected, size_t& tried);

class CQuickConnect final : public QuickConnect {
 public:
  explicit CQuickConnect(AppContext& context) : ctx_(context) {}

  void ConnectToPeer() override;
  void ConnectToAccessPoint() override;
  void CycleTick() override;
  void StopCycle() override;

  // Forgets the candidates (when the main sheet is made).
  void Reset() { table_.Clear(); }
  const CandidateTable& Table() const { return table_; }

 private:
  std::optional<std::vector<QuickCandidate>> Gather();
  void SetCycleTimer(uint32_t period_ms);
  void ShowStatusPage();

  AppContext& ctx_;
  CandidateTable table_;
};

}  // namespace wlan
