// The status poll: the program's main loop without its window. Each tick answers a second start's requests,
// finds and opens the adapter, follows who controls it, polls the link, fills the status boxes, feeds the
// tray and tries the stored profiles in turn while an infrastructure link stays down. What it shows goes
// through StatusPollView, which the status page implements.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "adapter/discovery.h"
#include "app/app_context.h"
#include "app/page_links.h"

namespace wlan {

class CPropertyPage;
class MainWindow;

inline constexpr uint32_t kStatusTimer = 254;
inline constexpr int kSampleRing = 6;
inline constexpr int kGraphMax = 105;
inline constexpr int kMaxDots = 18;
inline constexpr int kMaxTickCounter = 244;
inline constexpr int kRotationSeconds = 20;
inline constexpr size_t kRotationNames = 50;

// The figures and texts of one tick, apart from the poll so they can be checked alone.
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

// The texts of the status boxes, as the page binds its controls to them.
struct StatusBoxes {
  std::string profile;
  std::string ssid;
  std::string link;
  std::string network_type;
  std::string security;
  std::string channel;
  std::string rate;
  std::string tx_frames;
  std::string rx_frames;
};

// What the poll shows and asks of its page.
class StatusPollView {
 public:
  virtual ~StatusPollView() = default;
  // The boxes from the controls, and back to them.
  virtual void ReadBoxes() = 0;
  virtual void ShowBoxes() = 0;
  // One control's text at once, apart from the other boxes.
  virtual void SetControlText(int id, std::string_view text) = 0;
  virtual void SetMeter(int id, int percent) = 0;
  virtual void AddGraphSamples(int transmit, int receive) = 0;
  // The page and its window are visible.
  virtual bool IsShown() const = 0;
  virtual void HideMainWindow() = 0;
  // A tray update for the main window; the tip must outlive the posted message.
  virtual void PostTrayUpdate(const char* tip, int kind) = 0;
  // The "no card" tray state, and the main window hidden.
  virtual void ShowNoCard() = 0;
  virtual void ShowUSBWarning() = 0;
  virtual void StartTimer() = 0;
  virtual void StopTimer() = 0;
  // The page itself, which the poll never ends with the other pages.
  virtual const CPropertyPage* Page() const = 0;
};

class StatusPoll : public DiscoveryEvents, public StatusView {
 public:
  StatusPoll(AppContext& context, StatusPollView& view);
  ~StatusPoll() override;

  // The page's initialisation: the first discovery.
  void Start();
  // One run of the main loop, as timer 254 runs it.
  void Tick();

  StatusBoxes& Boxes() { return boxes_; }

  // DiscoveryEvents.
  void SetAdapterFound(bool found) override;
  void NoMatchingCard() override;
  int RefreshCoexistence() override;
  void CheckAccessPointSettings() override;

  // StatusView.
  int LinkConnectState() const override { return connect_state_; }
  std::string ProfileText() const override { return boxes_.profile; }
  void ShowLinkStatus(std::string_view text) override;
  int CoexistenceState() const override { return coexistence_; }
  void ResetConnectingDots() override { dots_ = 0; }
  void EmptySignalRings() override { EmptyRings(); }

  int ShowOnArrival() const { return show_on_arrival_; }
  int RotationIndex() const { return rotation_index_; }
  const DiscoveryState* Discovery() const { return discovery_ ? &discovery_->State() : nullptr; }

 private:
  enum class TickEnd { kGoOn, kEnd };

  MainWindow* Main() const { return ctx_.main_window; }
  const AdapterLibrary& Lib() const { return ctx_.Lib(); }
  AdapterReads Reads() { return ctx_.Reads(); }
  AdapterHandle* Handle() { return &ctx_.handle; }
  void PostTray(std::string text, int kind);

  TickEnd AdapterPresentSteps();
  TickEnd AdapterAbsentSteps();
  TickEnd CoexistenceSteps();
  void PayOwedLiveRecord();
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

  AppContext& ctx_;
  StatusPollView& view_;
  std::optional<AdapterDiscovery> discovery_;
  StatusBoxes boxes_;

  int tick_counter_ = 0;
  int connect_state_ = -1;
  int rotation_index_ = 0;
  int current_second_ = 0;
  int rotation_anchor_ = 0;
  int dots_ = 0;
  int coexistence_ = -1;
  int show_on_arrival_ = 0;
  // Ticks until the owed live record is given again, and the wait after the next refusal.
  int owed_wait_ = 0;
  int owed_backoff_ = 0;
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
