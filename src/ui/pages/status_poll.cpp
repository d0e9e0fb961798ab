/*
 * Runs the program's polling loop. Each Tick first handles exit and wake-up requests left in the
 * profile, then opens or watches the adapter through AdapterDiscovery and tracks whether the
 * system's service or this program controls it. It then gives an owed live record again and fills
 * the status boxes, meters, graphs and tray tip through StatusPollView. Tick does nothing until
 * Start has made the discovery object. The free functions turn raw adapter readings into the shown
 * figures, while the poll keeps the sample rings, frame counters and rotation timing between
 * ticks.
 */
#include "ui/pages/status_poll.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "adapter/apply.h"
#include "app/main_window.h"
#include "resources/resource_ids.h"
#include "resources/status_template.h"
#include "store/hex_text.h"
#include "store/value_schema.h"

namespace wlan {
namespace {

constexpr char kDisconnecting[] = "Disconnecting.....";
constexpr int kMinStrengthDbm = -105;
constexpr int kMaxStrengthDbm = -40;
constexpr int kStrengthSpanDbm = kMaxStrengthDbm - kMinStrengthDbm;
constexpr int kOsOlderThanXp = 6;
constexpr int kOsXp = 7;
constexpr int kOsVista = 8;
constexpr size_t kSSIDBuffer = 64;  // the library writes at most 32 bytes and a terminator into 50

// snprintf returns the untruncated length, hence the clamp: output longer than the buffer is cut
// to 63 characters, and a negative (error) result gives an empty string.
std::string Format(const char* format, auto... values) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, format, values...);
  return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

std::string AddressText(std::span<const uint8_t> bytes) {
  return BytesToHexText(bytes, true);
}

}  // namespace

// Regions 0x00, 0x10 and 0x20 end at channel 11 and region 0x30 at 13, while any other region
// passes the channel through. For example, channel 13 reads 1 in region 0x10 but stays 13 in
// region 0x30.
int ChannelForRegion(int channel, int region_code) {
  switch (region_code) {
    case 0x00:
    case 0x10:
    case 0x20:
      return channel > 11 ? 1 : channel;
    case 0x30:
      return channel > 13 ? 1 : channel;
    default:
      return channel;
  }
}

// Whole megabits print without a decimal and others with one: 54000 gives "54" and 5500 gives
// "5.5".
std::string RateText(int kbps, std::string_view unit) {
  std::string text =
      kbps % 1000 == 0 ? Format("%d", kbps / 1000) : Format("%.1f", static_cast<double>(kbps) * 0.001);
  return text + " " + std::string(unit);
}

// The two codes map independently, so an unknown authentication with a known cipher still reads,
// for example, "Unknow-AES".
std::string SecurityText(int authentication_mode, int wep_status) {
  const char* authentication = "Unknow";
  switch (authentication_mode) {
    case kAuthOpen:
      authentication = "Open";
      break;
    case kAuthShared:
      authentication = "Shared";
      break;
    case kAuthAuto:
      authentication = "Auto";
      break;
    case kAuthWpa:
      authentication = "WPA";
      break;
    case kAuthWpaPsk:
      authentication = "WPAPSK";
      break;
    case kAuthWpa2:
      authentication = "WPA2";
      break;
    case kAuthWpa2Psk:
      authentication = "WPA2PSK";
      break;
    default:
      break;
  }
  const char* cipher = "Unknow";
  switch (wep_status) {
    case kWepOn:
      cipher = "WEP";
      break;
    case kWepOff:
      cipher = "None";
      break;
    case kWepTkip:
      cipher = "TKIP";
      break;
    case kWepAes:
      cipher = "AES";
      break;
    default:
      break;
  }
  return std::string(authentication) + "-" + cipher;
}

std::string SSIDText(std::span<const uint8_t> buffer, int length) {
  // The length is clamped to zero below and to both the SSID maximum and the buffer size above, so
  // a negative or oversized length never reads past the buffer; the copy also stops early at a
  // zero byte.
  size_t n = std::min({static_cast<size_t>(std::max(length, 0)), kMaxSSIDLength, buffer.size()});
  std::string text;
  for (size_t i = 0; i < n && buffer[i] != 0; ++i) {
    uint8_t byte = buffer[i];
    text += (byte < 0x20 || byte == 0x7F) ? '?' : static_cast<char>(byte);
  }
  return text;
}

// The sum covers all six slots but the divisor is the sample count, so a slot whose reading failed
// keeps its old value (0 after EmptyRings) and still counts. Example: samples -60 and -80 with two
// samples average -70, and (-70 + 105) * 100 / 65 = 53.
int StrengthPercent(std::span<const int, kSampleRing> ring, int samples) {
  if (samples <= 0) return 0;
  int average = std::accumulate(ring.begin(), ring.end(), 0) / samples;
  return (average - kMinStrengthDbm) * 100 / kStrengthSpanDbm;
}

// Same averaging with no rescaling, since quality samples are stored already clamped to 0..100.
int QualityPercent(std::span<const int, kSampleRing> ring, int samples) {
  if (samples <= 0) return 0;
  return std::accumulate(ring.begin(), ring.end(), 0) / samples;
}

// A count of 1000 or more goes to the next whole thousand above it, so 2500 and 2999 give 3000,
// and exactly 2000 also gives 3000. Counts of 101..999 give 1000, and counts up to 100 keep the
// default of 100.
FrameScale ScaleForFrames(uint64_t frames) {
  if (frames / 1000 >= 1) {
    uint64_t thousands = frames / 1000 + 1;
    return FrameScale{thousands * 1000, std::to_string(thousands) + "000"};
  }
  if (frames > 100) return FrameScale{1000, "1000"};
  return FrameScale{};
}

// Example: 2500 frames on a 3000 scale give 83. The result is capped at kGraphMax, and a zero
// scale gives 0 rather than dividing by zero.
int GraphSample(uint64_t frames, uint64_t scale) {
  if (scale == 0) return 0;
  uint64_t percent = frames * 100 / scale;
  return static_cast<int>(std::min<uint64_t>(percent, kGraphMax));
}

// Registers the poll in the shared context. The destructor clears that pointer only while it still
// names this poll, so a poll registered later is kept.
StatusPoll::StatusPoll(AppContext& context, StatusPollView& view) : ctx_(context), view_(view) {
  context.status = this;
}

StatusPoll::~StatusPoll() {
  if (ctx_.status == this) ctx_.status = nullptr;
}

void StatusPoll::Start() {
  // coexistence_ at -1 differs from every controller reading, so the first refresh applies
  // whichever it finds.
  coexistence_ = -1;
  ctx_.operating_mode = kStationMode;
  // The discovery object is made once and reused by later starts.
  if (!discovery_)
    discovery_.emplace(ctx_.Access(), ctx_.discovery, ctx_.ports.machine, ctx_.config.MatchingDeviceId,
                       *this);
  DiscoveryState& state = discovery_->State();
  state.adapter_open = false;
  state.pcmcia_wait_state = 0;
  // usb_mode is set to 2 for the discovery run and then replaced by the adapter's answer.
  state.usb_mode = 2;
  EmptyRings();
  discovery_->Discover();
  state.usb_mode = discovery_->QueryUSBMode();
}

void StatusPoll::SetAdapterFound(bool found) {
  ctx_.adapter_found = found ? 1 : 0;
}

void StatusPoll::NoMatchingCard() {
  view_.ShowNoCard();
}

// Forgetting the last state first makes the refresh send the OID setting even when the controller
// has not changed. The caller gets the controller found, or -1 when the read was not 0, 1 or 2.
int StatusPoll::RefreshCoexistence() {
  coexistence_ = -1;
  RefreshCoexistenceState();
  return coexistence_;
}

// Controller 1 or 2 turns the KVXOid use off and controller 0 restores the configured KVXOidMode.
// Each is sent only when the state changes, and any other reading leaves coexistence_ as it was.
void StatusPoll::RefreshCoexistenceState() {
  int controller = Reads().ServiceControlState();
  if ((controller == 1 || controller == 2) && coexistence_ != controller) {
    coexistence_ = controller;
    Lib().SetWL_KVUseKVXOidState(Handle(), 0);
  } else if (controller == 0 && coexistence_ != 0) {
    coexistence_ = 0;
    Lib().SetWL_KVUseKVXOidState(Handle(), ctx_.config.KVXOidMode);
  }
}

// The channel and transmit power are applied only when the access-point repair changes the stored
// value.
void StatusPoll::CheckAccessPointSettings() {
  AdapterAccess& access = ctx_.Access();
  ProfileStore& store = ctx_.store;
  // A stored value the adapter could not take is replaced, as applying the record would.
  auto out_of_range = [&](IntegerValue value, int& repaired) {
    int stored = store.ReadLive(value);
    repaired = Describe(value).RepairedForApply(kAccessPointMode, stored);
    return repaired != stored;
  };
  int repaired = 0;
  if (out_of_range(stored::kChannel, repaired)) ApplyChannel(access, repaired);
  if (store.ReadLive(access.Mode(), stored::kSSID).empty()) {
    static constexpr uint8_t kDefaultSSID[] = {'W', 'L', 'A', 'N', '_', 'A', 'P'};
    ApplySSID(access, kDefaultSSID);
  }
  if (store.ReadLive(stored::kWEPStatus) != 0) ApplyWEPStatus(access, 1);
  if (out_of_range(stored::kTxPowerLevel, repaired)) ApplyTxPowerLevel(access, repaired);
}

void StatusPoll::ShowLinkStatus(std::string_view text) {
  boxes_.link = std::string(text);
  view_.SetControlText(status_ids::kLinkStatus, boxes_.link);
}

// Without a main window nothing is posted. Each post moves to the next of eight slots, so a tip's
// pointer stays valid until the eighth later post overwrites it.
void StatusPoll::PostTray(std::string text, int kind) {
  if (!Main()) return;
  message_slot_ = (message_slot_ + 1) % message_texts_.size();
  message_texts_[message_slot_] = std::move(text);
  view_.PostTrayUpdate(message_texts_[message_slot_].c_str(), kind);
}

void StatusPoll::Tick() {
  if (!discovery_) return;
  ctx_.language.Refresh();
  ctx_.ports.secrets.ReleaseIdle(ctx_.ports.clock.NowMs());
  // Kept modulo 60 for the rotation timing, which compares seconds within a minute.
  current_second_ = static_cast<int>(ctx_.ports.clock.UtcSecond() % 60);

  // Each request is reset in the profile before it is handled, so the next tick does not handle it
  // again. An exit request wins over a wake-up, and either ends the tick.
  if (ctx_.profile.GetProfileInt("", kExitValue, 0) == 1) {
    ctx_.profile.WriteProfileInt("", kExitValue, 0);
    ExitProcedure();
    return;
  }
  if (ctx_.profile.GetProfileInt("", kWakeUpValue, 0) == 1) {
    ctx_.profile.WriteProfileInt("", kWakeUpValue, 0);
    WakeUpProcedure();
    return;
  }
  if (ctx_.hide_on_first_tick) {
    view_.HideMainWindow();
    ctx_.hide_on_first_tick = false;
  }

  // Either branch may end the tick. Only a tick that gets past both the adapter steps and the
  // coexistence steps pays an owed record, shows access point frames and updates the status.
  if (discovery_->State().adapter_open) {
    if (AdapterPresentSteps() == TickEnd::kEnd) return;
  } else {
    if (AdapterAbsentSteps() == TickEnd::kEnd) return;
  }
  if (CoexistenceSteps() == TickEnd::kEnd) return;
  PayOwedLiveRecord();
  if (ctx_.operating_mode == kAccessPointMode) AccessPointFrames();
  StatusUpdate();
}

StatusPoll::TickEnd StatusPoll::AdapterPresentSteps() {
  DiscoveryState& state = discovery_->State();
  // A usb_mode of -1 is unknown and is asked again. Setting it to 2 keeps the warning from
  // returning on later ticks. The warning is skipped while the service controls the adapter, while
  // the window is hidden, or when the profile value is 0, which CUSBWarningDlg writes when its box
  // is checked.
  if (state.usb_mode == -1) state.usb_mode = discovery_->QueryUSBMode();
  if (state.usb_mode == 0 && coexistence_ != 1 && view_.IsShown() &&
      ctx_.profile.GetProfileInt("", kUSBWarningValue, 1) == 1) {
    state.usb_mode = 2;
    view_.ShowUSBWarning();
  }
  // Every absent tick sets show_on_arrival_ to 1, so the window is shown once on the first present
  // tick afterwards and then marked 2.
  if (show_on_arrival_ == 1) {
    if (MainWindow* main = Main()) main->ShowProcedure();
    show_on_arrival_ = 2;
  }
  // A driver version of -1 counts as the adapter gone.
  if (Reads().DriverVersion() == -1) {
    AdapterLostProcedure();
    discovery_->CloseAdapter();
    return TickEnd::kEnd;
  }
  discovery_->RecheckOperationMode();
  MainWindow* main = Main();
  // A missing tray icon is added back, and the sheet returns to the status page.
  if (main && !main->TrayIconPresent()) {
    main->TrayIcon(ctx_.title, res::kIconProgram, TrayAction::kAdd);
    if (main->ActivePagePosition() != kStatusPageIndex) main->SetActivePagePosition(kStatusPageIndex);
  }
  return TickEnd::kGoOn;
}

StatusPoll::TickEnd StatusPoll::AdapterAbsentSteps() {
  show_on_arrival_ = 1;
  // While PCMCIA waiting lasts the tick ends. If discovery opens the adapter during this tick, the
  // radio choice is applied and the tick goes on to the coexistence steps.
  if (discovery_->PcmciaWaitTick()) return TickEnd::kEnd;
  view_.HideMainWindow();
  if (discovery_->Discover() == AdapterDiscovery::Result::kPcmciaWait) return TickEnd::kEnd;
  if (!discovery_->State().adapter_open) {
    MainWindow* main = Main();
    if (main && main->TrayIconPresent()) main->TrayIcon("", res::kIconSignalRed, TrayAction::kDelete);
    return TickEnd::kEnd;
  }
  if (MainWindow* main = Main()) main->ApplyRadioChoice();
  return TickEnd::kGoOn;
}

StatusPoll::TickEnd StatusPoll::CoexistenceSteps() {
  const AdapterLibrary& lib = Lib();
  // A state of 1 from an earlier tick means the service held the adapter. The refresh then
  // decides: 0 gives it back to the program (OID state restored and the live record applied), 1
  // keeps it with the service (window hidden, tick ended), and 2 has the record applied again.
  if (coexistence_ == 1) {
    RefreshCoexistenceState();
    switch (coexistence_) {
      case 0:
        lib.SetWL_KVUseKVXOidState(Handle(), ctx_.config.KVXOidMode);
        Reads().OidMode();
        ApplyLiveRecord(ctx_.Access());
        return TickEnd::kGoOn;
      case 1:
        if (view_.IsShown()) view_.HideMainWindow();
        return TickEnd::kEnd;
      case 2:
        ApplyLiveRecord(ctx_.Access());
        return TickEnd::kGoOn;
      default:
        return TickEnd::kGoOn;
    }
  }
  // From here the program held the adapter, and only a change to 1 goes on below.
  RefreshCoexistenceState();
  if (coexistence_ != 1) return TickEnd::kGoOn;

  // The system's service has just taken the adapter over: the tray no longer shows a link, as after the
  // menu's switch.
  AdapterLostProcedure();
  if (MainWindow* main = Main()) main->TrayIcon(ctx_.title, res::kIconProgram, TrayAction::kModify);
  lib.SetWL_KVUseKVXOidState(Handle(), 0);
  Reads().OidMode();
  // On the Vista code only the service is started. Otherwise a desired_zero_config of 0 or 1 is
  // sent as it is, and any other value becomes 1 on XP.
  if (Reads().OSVersion() == kOsVista) {
    lib.KVStartWZCService();
    return TickEnd::kEnd;
  }
  int& desired = ctx_.desired_zero_config;
  if (desired == 0 || desired == 1) {
    lib.SetWL_WZCStatus(Handle(), desired);
  } else if (Reads().OSVersion() == kOsXp) {
    desired = 1;
    lib.SetWL_WZCStatus(Handle(), 1);
  }
  // On XP the send is repeated when the service's reported state still differs from the desired
  // one.
  if (Reads().OSVersion() == kOsXp && Reads().ServiceControlState() != desired)
    lib.SetWL_WZCStatus(Handle(), desired);
  return TickEnd::kEnd;
}

// The live record the adapter was not given whole (a refused value, an adapter that answered nothing) is
// given again on the next tick, while the adapter is not on the live network: a passing fault is mended at
// once. Should it be refused again, the next attempt waits 1, 2, 4 ... up to 64 ticks, so an adapter that
// never takes some value is not made to drop and restart its association every second. A radio switched off
// gets the record when switched on again.
void StatusPoll::PayOwedLiveRecord() {
  AdapterAccess& access = ctx_.Access();
  if (!access.live_record_owed || (Main() && !Main()->RadioOn())) {
    owed_wait_ = owed_backoff_ = 0;
    return;
  }
  if (owed_wait_ > 0) {
    --owed_wait_;
    return;
  }
  std::array<uint8_t, kSSIDBuffer> ssid{};
  // When not connected, length is -1, so the record is always given again. When connected to the
  // stored SSID, the method returns without applying and leaves the wait as it was.
  const int length = Reads().ConnectState() == 0 ? Reads().SSID(ssid) : -1;
  if (length >= 0 && SSIDText(ssid, length) == ctx_.store.ReadLive(access.Mode(), stored::kSSID)) return;
  ApplyLiveRecord(access);
  // Trace: refusals set the backoff to 1, then 2, 4 and so on up to 64, where it stays, while a
  // full apply resets it to 0. With a wait of 1, the next tick only counts down and the one after
  // applies.
  owed_backoff_ = access.live_record_owed ? std::min(owed_backoff_ == 0 ? 1 : owed_backoff_ * 2, 64) : 0;
  owed_wait_ = owed_backoff_;
}

void StatusPoll::AccessPointFrames() {
  // Access point mode shows the raw cumulative counters, unlike the per-tick deltas of
  // UpdateFrames.
  const std::optional<std::pair<uint32_t, uint32_t>> counts = Reads().FrameCounts();
  if (!counts) return;
  const auto [sent, received] = *counts;
  view_.SetControlText(status_ids::kTxFrames, Format("%lu", static_cast<unsigned long>(sent)));
  view_.SetControlText(status_ids::kRxFrames, Format("%lu", static_cast<unsigned long>(received)));
}

void StatusPoll::StatusUpdate() {
  // The boxes are read from the controls first, so boxes this tick leaves alone keep the controls'
  // text when ShowBoxes writes them back. A return on a -1 reading skips that write-back.
  view_.ReadBoxes();
  const bool radio_off = Main() && !Main()->RadioOn();
  // A radio switched off reads as not connected (1).
  connect_state_ = radio_off ? 1 : Reads().ConnectState();
  if (connect_state_ == -1) return;

  LinkUpdate();

  int network_type = Reads().NetworkType();
  if (network_type == -1) return;
  switch (network_type) {
    case kNetworkAdHoc:
      boxes_.network_type = ctx_.Text("MP_STA_Curr_Net_Type_Ad_Hoc", "Ad-Hoc");
      break;
    case kNetworkInfrastructure:
      boxes_.network_type = ctx_.Text("MP_STA_Curr_Net_Type_Infra", "Infrastructure");
      break;
    case kNetworkWds:
      boxes_.network_type = ctx_.Text("MP_STA_Curr_Net_Type_WDS", "WDS");
      break;
    case kNetworkPseudoIbss:
      boxes_.network_type = ctx_.Text("MP_STA_Curr_Net_Type_PIBSS", "Pseudo IBSS");
      break;
    default:
      boxes_.network_type = ctx_.Text("MP_STA_Curr_Net_Type_Unknown", "Unknown type") + "(" +
                            std::to_string(network_type) + ")";
      break;
  }

  const int mode = ctx_.operating_mode;
  int channel = Reads().Channel();
  if (channel < 0) {
    boxes_.channel = "no action";
  } else {
    channel = ChannelForRegion(channel, Reads().OperationRegionCode());
    // The region-corrected channel is written to the live store only when it differs from the
    // stored one.
    if (channel != ctx_.store.ReadLive(stored::kChannel))
      ctx_.store.WriteLive(mode, stored::kChannel, channel);
    boxes_.channel = std::to_string(channel);
  }

  std::array<uint8_t, kSSIDBuffer> ssid{};
  int length = 0;
  // When connected, the SSID comes from the adapter. Otherwise only the stored SSID's length is
  // taken, clamped to the buffer. A zero length shows the localized "any" text, and a negative one
  // leaves the SSID box and the survey SSID unchanged.
  if (connect_state_ == 0)
    length = Reads().SSID(ssid);
  else
    length = static_cast<int>(std::min<size_t>(ctx_.store.ReadLive(mode, stored::kSSID).size(), kSSIDBuffer));
  if (length >= 0) {
    boxes_.ssid = length == 0 ? ctx_.Text("MP_STA_SSID_any", "OSTREL") : SSIDText(ssid, length);
    ctx_.survey_current_ssid = boxes_.ssid;
  }

  std::string profile = boxes_.ssid;
  // The profile table ends at its first empty name. The last entry with a matching SSID wins, and
  // with no match the SSID itself is shown.
  for (const ProfileTableEntry& entry : ctx_.profile_table) {
    if (entry.name.empty()) break;
    if (entry.ssid == boxes_.ssid) profile = entry.name;
  }
  boxes_.profile = profile;

  int kbps = Reads().CurrentLinkSpeed();
  // A failed speed read leaves the previous rate text.
  if (kbps != -1) boxes_.rate = RateText(kbps, ctx_.Text("BS_G_TxRate_Value_Unit", "Mbps"));

  int authentication = ctx_.store.ReadLive(stored::kAuthenticationMode);
  int wep_status = ctx_.store.ReadLive(stored::kWEPStatus);
  // Cleared once, not rewritten every tick: a write of the idle program's is a registry round trip.
  if (authentication < 3 && !ctx_.store.ReadLive(mode, stored::kDot1xPassphrase).empty())
    ctx_.store.WriteLive(mode, stored::kDot1xPassphrase, "");
  boxes_.security = SecurityText(authentication, wep_status);

  // Runs before ShowBoxes and matches against the rate text set just above.
  DesiredRateFollowUp();
  view_.ShowBoxes();
}

void StatusPoll::LinkUpdate() {
  const bool radio_off = Main() && !Main()->RadioOn();
  int connect_state = radio_off ? 1 : Reads().ConnectState();
  int network_type = Reads().NetworkType();
  // A -1 reading, or a connect state other than 0 or 1, leaves the link text, meters and frames
  // untouched this tick.
  if (connect_state == -1 || network_type == -1) return;

  std::string text;
  if (connect_state == 1) {
    PostTray(ctx_.ui.Localize(kDisconnecting), kTrayNotConnected);
    if (network_type != 0) {
      text = ctx_.Text("MP_STA_Link_Status_Connecting", "Connecting...");
      // dots_ runs from 0 to kMaxDots and then wraps, adding three dots per step, so at most 54
      // extra dots follow the text.
      for (int i = 0; i < dots_; ++i) text += "...";
      dots_ = dots_ >= kMaxDots ? 0 : dots_ + 1;
    } else {
      text = ctx_.Text("MP_STA_Link_Status_In_Ad_Hoc", "In Ad-Hoc Mode.");
    }
  } else if (connect_state == 0) {
    // A link restarts the rotation anchor at the current second and clears the dots and the
    // roaming suppression. A failed BSSID read shows as all zeros.
    rotation_anchor_ = current_second_;
    dots_ = 0;
    ctx_.roaming_suppressed = 0;
    const std::array<uint8_t, 6> bssid = Reads().BSSID().value_or(std::array<uint8_t, 6>{});
    bool known = true;
    if (network_type == 1) {
      text = ctx_.Text("MP_STA_Link_Status_Con_AP", "Connected to Access Point.");
    } else if (network_type == 0) {
      text = ctx_.Text("MP_STA_Link_Status_Con_Ad_Hoc", "Connected to Ad-Hoc.");
    } else if (network_type == 3 && ctx_.config.PseudoIBSSSupport == 1) {
      text = ctx_.Text("MP_STA_Link_Status_Con_PIBSS", "Connected to Pseudo IBSS.");
    } else {
      text = "Unknown";
      known = false;
    }
    if (known && ctx_.config.Show_BSSID != 0) text += " BSSID=" + AddressText(bssid);
  } else {
    return;
  }
  ShowLinkStatus(text);

  // Only a disconnected tick counts towards rotation. The meters update either way, and the frames
  // only while connected.
  if (connect_state == 1) RotationTiming(connect_state, network_type);
  UpdateMeters(connect_state == 0);
  if (connect_state == 0) UpdateFrames();
}

void StatusPoll::RotationTiming(int connect_state, int network_type) {
  if (connect_state != 1 || network_type != 1 || ctx_.roaming_suppressed != 0) return;
  // An anchor of 0 counts as unset: it is taken as |second - 1| and the tick ends. For example,
  // second 15 gives anchor 14, and the profile rotates on the first tick that falls on second 34,
  // 54 or 14; the anchor is then cleared and taken afresh.
  if (rotation_anchor_ == 0) {
    rotation_anchor_ = std::abs(current_second_ - 1);
    return;
  }
  if (std::abs(current_second_ - rotation_anchor_) % kRotationSeconds == 0) {
    rotation_anchor_ = 0;
    RotateProfile();
  }
}

void StatusPoll::EmptyRings() {
  quality_ring_.fill(0);
  strength_ring_.fill(0);
  ring_index_ = 0;
  samples_ = 0;
}

void StatusPoll::UpdateMeters(bool connected) {
  if (!connected) {
    view_.SetMeter(status_ids::kQualityMeter, 0);
    view_.SetMeter(status_ids::kStrengthMeter, 0);
    EmptyRings();
    return;
  }
  const size_t slot = static_cast<size_t>(ring_index_);
  int rssi = Reads().Rssi();
  // A failed reading leaves the slot's old value, yet the sample still counts. ring_index_ cycles
  // from 0 to 5 and samples_ stops at 6.
  if (rssi != -1) strength_ring_[slot] = std::clamp(rssi, kMinStrengthDbm, kMaxStrengthDbm);
  int comm_quality = Reads().CommQuality();
  if (comm_quality != -1) quality_ring_[slot] = std::clamp(comm_quality, 0, 100);
  ring_index_ = ring_index_ >= kSampleRing - 1 ? 0 : ring_index_ + 1;
  samples_ = std::min(samples_ + 1, kSampleRing);

  int strength_percent = StrengthPercent(strength_ring_, samples_);
  view_.SetMeter(status_ids::kStrengthMeter, strength_percent);

  int os = Reads().OSVersion();
  std::string tip = ctx_.ui.Localize("Connect to:") + " " + boxes_.ssid;
  // On the older and XP codes the strength goes on a second line; on the others it goes in
  // parentheses after the SSID.
  tip += (os == kOsOlderThanXp || os == kOsXp) ? "\n" : " (";
  tip += ctx_.ui.Localize("Signal Strength:") + " ";
  tip += std::to_string(strength_percent);
  if (os != kOsOlderThanXp && os != kOsXp) tip += ")";
  // Successive posts alternate the even and odd kinds, and the counter wraps to 0 after
  // kMaxTickCounter.
  PostTray(std::move(tip), tick_counter_ % 2 == 0 ? kTrayConnectedEven : kTrayConnectedOdd);
  tick_counter_ = tick_counter_ >= kMaxTickCounter ? 0 : tick_counter_ + 1;

  view_.SetMeter(status_ids::kQualityMeter, QualityPercent(quality_ring_, samples_));
}

void StatusPoll::UpdateFrames() {
  const std::optional<std::pair<uint32_t, uint32_t>> counts = Reads().FrameCounts();
  if (!counts) return;
  const auto [sent, received] = *counts;
  // A counter below the previous one started again (the adapter was plugged in anew): it counts as a first
  // sample rather than as four thousand million frames.
  auto frames = [](uint32_t counter, uint32_t& previous, bool& sampled) {
    if (!sampled || counter < previous) previous = counter;
    sampled = true;
    uint32_t delta = counter - previous;
    previous = counter;
    return delta;
  };
  // The first sample of each counter gives 0. Both graphs use the scale of the larger delta, so
  // their heights compare, and the scale label is shown beside them.
  uint32_t tx = frames(sent, previous_tx_, tx_sampled_);
  uint32_t rx = frames(received, previous_rx_, rx_sampled_);
  FrameScale scale = ScaleForFrames(std::max(tx, rx));
  view_.SetControlText(status_ids::kGraphScale, scale.label);
  boxes_.tx_frames = Format("%lu", static_cast<unsigned long>(tx));
  boxes_.rx_frames = Format("%lu", static_cast<unsigned long>(rx));
  view_.AddGraphSamples(GraphSample(tx, scale.scale), GraphSample(rx, scale.scale));
}

void StatusPoll::RotateProfile() {
  view_.ReadBoxes();
  ProfileStore& store = ctx_.store;
  std::vector<std::string> names;
  std::string name;
  // Collects at most kRotationNames names; the store returns 0 while it finds another profile.
  for (int found = store.FirstProfile(name); found == 0 && names.size() < kRotationNames;
       found = store.NextProfile(name))
    names.push_back(name);
  if (names.empty()) return;
  // An index past the end, whether after the last increment or after profiles were removed, wraps
  // to 0.
  if (rotation_index_ < 0 || static_cast<size_t>(rotation_index_) >= names.size()) rotation_index_ = 0;
  const std::string& candidate = names[static_cast<size_t>(rotation_index_)];
  // A candidate equal to the current profile is skipped but still advances the index. If the
  // profile cannot be found, the method returns before advancing, so the same name is tried again
  // on the next rotation.
  if (candidate != boxes_.profile) {
    if (store.FindProfile(candidate) != 0) return;
    ctx_.Supplicant().StopSupplicantWorker();
    ProfileSettings record;
    // The supplicant worker is stopped first, and the record is applied only when it reads back
    // with 0.
    if (store.ReadProfileToApply(record) == 0) ApplyRecord(ctx_.Access(), record);
  }
  ++rotation_index_;
  view_.ShowBoxes();
}

void StatusPoll::DesiredRateFollowUp() {
  GeneralRateView* general = ctx_.general_rates;
  // Acts only while the general rate view is shown.
  if (!general || !general->IsShown()) return;
  std::vector<std::string> entries = general->RateEntryTexts();
  std::vector<uint8_t> supported = general->SupportedRateSet();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] != boxes_.rate) continue;
    std::array<uint8_t, kRateSetBytes> rates{};
    // Entry 0 stands for the whole supported set, cut to kRateSetBytes. Entry i stands for the
    // single rate supported[i - 1], with the other bytes zero. Every matching entry writes, so the
    // last one wins.
    if (i == 0) {
      std::copy_n(supported.begin(), std::min(supported.size(), rates.size()), rates.begin());
    } else if (i <= supported.size()) {
      rates[0] = supported[i - 1];
    } else {
      continue;  // an entry beyond the rate set names no rate
    }
    ctx_.store.WriteLive(ctx_.operating_mode, stored::kDesiredRate, BytesToHexText(rates, true));
  }
}

void StatusPoll::ExitProcedure() {
  // The OID use is turned off even when there is no main window to end.
  Lib().SetWL_KVUseKVXOidState(Handle(), 0);
  MainWindow* main = Main();
  if (!main) return;
  main->EndPagesDownTo(kSiteSurveyPageIndex, view_.Page());
  // Ending the first page ends the sheet, and with it the program.
  main->End();
}

void StatusPoll::AdapterLostProcedure() {
  // The window stays, hidden, on the status page: the poll goes on and shows it again when an adapter
  // arrives.
  if (MainWindow* main = Main()) {
    main->EndPagesDownTo(kSiteSurveyPageIndex, view_.Page());
    main->ReturnToStatusPage();
  }
  view_.HideMainWindow();
  // The context's active page is set back to status as well.
  ctx_.active_page = kStatusPageIndex;
}

void StatusPoll::WakeUpProcedure() {
  // The timer stays stopped while the take-over question may be open. While the service controls
  // the adapter, the status page is shown only if the adapter is taken over; otherwise it is shown
  // at once.
  view_.StopTimer();
  if (MainWindow* main = Main()) {
    bool show = coexistence_ != 1 ||
                main->AskToTakeOver(kZeroConfigQuestionDudivo, false) == MainWindow::TakeOver::kTaken;
    if (show) main->ShowStatusPage();
  }
  view_.StartTimer();
}

}  // namespace wlan
