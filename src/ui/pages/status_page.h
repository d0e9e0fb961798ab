// The status page: the program's main loop (timer 254) and the link status it shows. It finds and opens the
// adapter, answers a second start's requests, follows who controls the adapter, polls the link, feeds the
// tray and tries the stored profiles in turn while an infrastructure link stays down.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/discovery.h"
#include "resources/resource_ids.h"
#include "resources/status_template.h"
#include "ui/framework/controls.h"
#include "ui/pages/program_page.h"

namespace wlan {

class MainWindow;

inline constexpr uint32_t kStatusTimer = 254;
inline constexpr int kSampleRing = 6;
inline constexpr int kGraphMax = 105;
inline constexpr int kMaxDots = 18;
inline constexpr int kMaxTickCounter = 244;
inline constexpr int kRotationSeconds = 20;
inline constexpr size_t kRotationNames = 50;

// The figures and texts of one tick, apart from the page so they can be checked alone.
// A channel as the region allows it: beyond the region's last channel it counts as 1.
int ChannelForRegion(int channel, int region_code);
// "54 Mbps", "5.5 Mbps".
std::string RateText(int kbps, std::string_view unit);
// "WPA2PSK-AES"; unknown codes read "Unknow".
std::string SecurityText(int authentication_mode, int wep_status);
// The shown SSID of length bytes of a query buffer: at most 32 bytes, up to the first zero byte, control
// characters as '?'.
std::string SSIDText(std::span<const uint8_t> buffer, int length);
// Percent of the averaged signal of the samples taken (slots not yet written hold 0 and count).
int StrengthPercent(std::span<const int, kSampleRing> ring, int samples);
int QualityPercent(std::span<const int, kSampleRing> ring, int samples);
// The scale of the frame graphs for the larger of the two frame counts, and its label.
struct FrameScale {
  uint64_t scale = 100;
  std::string label = "100";
};
FrameScale ScaleForFrames(uint64_t frames);
// A graph sample: frames as percent of the scale, truncated.
int GraphSample(uint64_t frames, uint64_t scale);

class CStatusPage : public CProgramPage, public DiscoveryEvents, public StatusView {
 public:
  explicit CStatusPage(AppContext& context);
  ~CStatusPage() override;

  bool OnInitDialog() override;
  bool OnSetActive() override;

  // DiscoveryEvents.
  void SetAdapterFound(bool found) override;
  void NoMatchingCard() override;
  int RefreshCoexistence() override;
  void CheckAccessPointSettings() override;

  // StatusView.
  int LinkConnectState() const override { return connect_state_; }
  std::string ProfileText() const override { return profile_text_; }
  void ShowLinkStatus(std::string_view text) override;

  // What tests and the tray read of the poll.
  int CoexistenceState() const { return coexistence_; }
  int ShowOnArrival() const { return show_on_arrival_; }
  int RotationIndex() const { return rotation_index_; }
  const DiscoveryState* Discovery() const { return discovery_ ? &discovery_->State() : nullptr; }
  const CHistoryGraph& TransmitGraph() const { return tx_graph_; }
  const CHistoryGraph& ReceiveGraph() const { return rx_graph_; }

  // One run of the main loop, as timer 254 runs it.
  void Tick();

 protected:
  void OnTimer(uint32_t id) override;

 private:
  enum class TickEnd { kGoOn, kEnd };

  MainWindow* Main() const;
  // The window the page hides and posts to: the main window, or the sheet the page is on without one.
  CWnd* MainWnd() const;
  const AdapterLibrary& Lib() const { return ctx_.Lib(); }
  AdapterHandle* Handle() { return &ctx_.handle; }
  void StartTimer();
  void HideMainWindow();
  bool StatusPageVisible() const { return IsWindow() && IsWindowVisible(); }
  void PostTray(std::string text, int kind);

  TickEnd AdapterPresentSteps();
  TickEnd AdapterAbsentSteps();
  TickEnd CoexistenceSteps();
  void RefreshCoexistenceState();
  void AccessPointFrames();
  void StatusUpdate();
  // The link part of the status update: link text, tray, rotation, meters and frames.
  void LinkUpdate();
  void UpdateMeters(bool connected);
  void UpdateFrames();
  void RotationTiming(int connect_state, int network_type);
  void RotateProfile();
  void DesiredRateFollowUp();
  void EmptyRings();

  void ExitProcedure();
  void AdapterLostProcedure();
  void WakeUpProcedure();

  std::optional<AdapterDiscovery> discovery_;
  CHistoryGraph tx_graph_;
  CHistoryGraph rx_graph_;

  // Bound to the boxes.
  std::string profile_text_;
  std::string ssid_text_;
  std::string link_text_;
  std::string network_type_text_;
  std::string security_text_;
  std::string channel_text_;
  std::string rate_text_;
  std::string tx_frames_text_;
  std::string rx_frames_text_;

  int tick_counter_ = 0;
  uint32_t timer_id_ = 0;
  int connect_state_ = -1;
  int rotation_index_ = 0;
  int current_second_ = 0;
  int rotation_anchor_ = 0;
  int dots_ = 0;
  int coexistence_ = -1;
  int show_on_arrival_ = 0;
  uint32_t previous_tx_ = 0;
  uint32_t previous_rx_ = 0;
  bool tx_sampled_ = false;
  bool rx_sampled_ = false;
  std::array<int, kSampleRing> quality_ring_{};
  std::array<int, kSampleRing> strength_ring_{};
  int ring_index_ = 0;
  int samples_ = 0;
  // Tooltips travel by pointer with the posted tray updates: each keeps its slot until several later posts.
  std::array<std::string, 8> message_texts_;
  size_t message_slot_ = 0;
};

}  // namespace wlan
