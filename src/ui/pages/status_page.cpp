/*
 * Drives the status page from a periodic timer. Each tick first checks profile flags for exit and
 * wake-up requests, then polls the open adapter or tries to discover one, follows the coexistence
 * state reported by the library, and at last refreshes the link boxes, meters, tray tip and frame
 * graphs. OnInitDialog builds the discovery object, graphs and sample rings and only then starts
 * the timer. The free helpers above the class turn raw adapter readings into text and percentages
 * for StatusUpdate, LinkUpdate, UpdateMeters and UpdateFrames. State that must survive between
 * ticks (coexistence_, show_on_arrival_, the rotation anchor and index, the sample rings, the
 * previous frame counters) lives in the page.
 */
#include "ui/pages/status_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "adapter/apply.h"
#include "store/hex_text.h"
#include "ui/pages/usb_warning_dlg.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan {
namespace {

// Profile flags read on each tick: a value of 1 in either of the first two requests exit or
// wake-up and is reset to 0 before acting; the third, read with a default of 1, allows the USB
// warning dialog.
constexpr char kExitValue[] = "DUDIvoExit";
constexpr char kWakeUpValue[] = "DUDIvoWakeUp";
constexpr char kUSBWarningValue[] = "USBWarningDisplay";
constexpr char kDisconnecting[] = "Disconnecting.....";
constexpr int kDefaultPeriodMs = 1000;
constexpr int kMinStrengthDbm = -105;
constexpr int kMaxStrengthDbm = -40;
constexpr int kStrengthSpanDbm = kMaxStrengthDbm - kMinStrengthDbm;
// Compared with KV_GetOSVersion's result; they choose the tray tip layout and the coexistence
// handling.
constexpr int kOsOlderThanXp = 6;
constexpr int kOsXp = 7;
constexpr int kOsVista = 8;
constexpr size_t kSSIDBuffer = 64;  // the library writes at most 32 bytes and a terminator into 50

// Pairs a dialog control id with a language key and a fallback text; RefreshLabels sets each one
// on every activation.
struct Label {
  int id;
  const char* key;
  const char* text;
};
constexpr Label kLabels[] = {
    {1062, "BS_P_Profile_Name", "Profile name:"},
    {1063, "BS_G_SSID", "SSID:"},
    {1198, "MP_STA_Link_Status", "Link Status:"},
    {1023, "BS_G_Network_Type", "Network Type:"},
    {1006, "BS_G_Channel", "Channel:"},
    {1003, "BS_G_TxRate", "TxRate:"},
    {1010, "MP_STA_Strength_Quality", "Link Quality/Signal Strength"},
    {1194, "MP_STA_Link_Quality", "Link Quality"},
    {1196, "MP_STA_Signal_Strength", "Signal Strength"},
};

// snprintf returns the length it would have written, so clamping to 0..63 keeps the copy inside
// the buffer, and a negative error result gives an empty string.
std::string Format(const char* format, auto... values) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, format, values...);
  return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

std::string AddressText(std::span<const uint8_t> bytes) {
  return BytesToHexText(bytes, true);
}

}  // namespace

// Folds channels past a region's range back to 1: codes 0x00, 0x10 and 0x20 allow up to 11 and
// 0x30 up to 13, so channel 13 under 0x10 shows as 1; other codes pass the channel through.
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

// Whole megabits print without a decimal: 54000 kbps gives "54 Mbps" and 5500 gives "5.5 Mbps".
std::string RateText(int kbps, std::string_view unit) {
  std::string text =
      kbps % 1000 == 0 ? Format("%d", kbps / 1000) : Format("%.1f", static_cast<double>(kbps) * 0.001);
  return text + " " + std::string(unit);
}

// Codes without a case, such as authentication 5, fall back to the default text; the halves are
// joined with a hyphen, so 4 and 4 give "WPAPSK-TKIP".
std::string SecurityText(int authentication_mode, int wep_status) {
  const char* authentication = "Unknow";
  switch (authentication_mode) {
    case 0:
      authentication = "Open";
      break;
    case 1:
      authentication = "Shared";
      break;
    case 2:
      authentication = "Auto";
      break;
    case 3:
      authentication = "WPA";
      break;
    case 4:
      authentication = "WPAPSK";
      break;
    case 6:
      authentication = "WPA2";
      break;
    case 7:
      authentication = "WPA2PSK";
      break;
    default:
      break;
  }
  const char* cipher = "Unknow";
  switch (wep_status) {
    case 0:
      cipher = "WEP";
      break;
    case 1:
      cipher = "None";
      break;
    case 4:
      cipher = "TKIP";
      break;
    case 6:
      cipher = "AES";
      break;
    default:
      break;
  }
  return std::string(authentication) + "-" + cipher;
}

// Reads at most the smallest of the length (negative counts as 0), kMaxSSIDLength and the buffer
// size, stopping early at a zero byte; control bytes and 0x7F are shown as '?'.
std::string SSIDText(std::span<const uint8_t> buffer, int length) {
  size_t n = std::min({static_cast<size_t>(std::max(length, 0)), kMaxSSIDLength, buffer.size()});
  std::string text;
  for (size_t i = 0; i < n && buffer[i] != 0; ++i) {
    uint8_t byte = buffer[i];
    text += (byte < 0x20 || byte == 0x7F) ? '?' : static_cast<char>(byte);
  }
  return text;
}

// Unfilled slots hold 0 and samples_ counts filled ones, so summing the whole ring gives the mean
// of the stored readings: one sample of -72 dBm gives (-72 + 105) * 100 / 65 = 50 percent.
int StrengthPercent(std::span<const int, kSampleRing> ring, int samples) {
  if (samples <= 0) return 0;
  int average = std::accumulate(ring.begin(), ring.end(), 0) / samples;
  return (average - kMinStrengthDbm) * 100 / kStrengthSpanDbm;
}

int QualityPercent(std::span<const int, kSampleRing> ring, int samples) {
  if (samples <= 0) return 0;
  return std::accumulate(ring.begin(), ring.end(), 0) / samples;
}

// Counts of 1000 or more round up past the next thousand: 2500 frames gives scale 3000 labelled
// "3000", and 2000 also gives 3000. Counts 101..999 use 1000, and 100 or fewer return FrameScale's
// default.
FrameScale ScaleForFrames(uint64_t frames) {
  if (frames / 1000 >= 1) {
    uint64_t thousands = frames / 1000 + 1;
    return FrameScale{thousands * 1000, std::to_string(thousands) + "000"};
  }
  if (frames > 100) return FrameScale{1000, "1000"};
  return FrameScale{};
}

// A zero scale yields 0 rather than dividing by zero; otherwise the percent of the scale is capped
// at kGraphMax.
int GraphSample(uint64_t frames, uint64_t scale) {
  if (scale == 0) return 0;
  uint64_t percent = frames * 100 / scale;
  return static_cast<int>(std::min<uint64_t>(percent, kGraphMax));
}

// Binds each text box to a member so UpdateData(true) and UpdateData(false) move values between
// them, and registers the page in the shared context.
CStatusPage::CStatusPage(AppContext& context) : CProgramPage(context, res::kDlgStatus, kStatusPageIndex) {
  BindText(status_ids::kProfile, profile_text_);
  BindText(status_ids::kSSID, ssid_text_);
  BindText(status_ids::kLinkStatus, link_text_);
  BindText(status_ids::kNetworkType, network_type_text_);
  BindText(status_ids::kSecurity, security_text_);
  BindText(status_ids::kChannel, channel_text_);
  BindText(status_ids::kTxRate, rate_text_);
  BindText(status_ids::kTxFrames, tx_frames_text_);
  BindText(status_ids::kRxFrames, rx_frames_text_);
  context.status = this;
}

// The registration is cleared only if it still points at this page, so a page registered later is
// left in place.
CStatusPage::~CStatusPage() {
  if (ctx_.status == this) ctx_.status = nullptr;
}

CWlanUISheet* CStatusPage::Sheet() const {
  return ctx_.main_sheet;
}

bool CStatusPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  // -1 matches no reported state, so the first RefreshCoexistenceState treats whatever it reads as
  // a change and acts on it.
  coexistence_ = -1;
  ctx_.operating_mode = kStationMode;
  // The discovery object is built once and kept across re-initialisation; its state is then reset
  // to adapter closed, no PCMCIA wait and usb_mode 2.
  if (!discovery_) discovery_.emplace(ctx_.Access(), ctx_.ports.machine, ctx_.config.MatchingDeviceId, *this);
  DiscoveryState& state = discovery_->State();
  state.adapter_open = false;
  state.pcmcia_wait_state = 0;
  state.usb_mode = 2;

  // A graph window left by an earlier init is destroyed before a new one is created over its frame
  // control's rectangle; a missing frame gives an empty rectangle.
  for (auto [graph, frame_id] :
       {std::pair{&tx_graph_, status_ids::kTxGraphFrame}, std::pair{&rx_graph_, status_ids::kRxGraphFrame}}) {
    if (graph->IsWindow()) graph->DestroyWindow();
    CWnd* frame = GetDlgItem(frame_id);
    graph->Create(kWsVisible, frame ? frame->GetWindowRect() : Rect{}, this, 0);
  }
  EmptyRings();

  // Discovery runs once here, before the first tick, and the USB mode is queried after it so it
  // reflects the adapter just found.
  discovery_->Discover();
  state.usb_mode = discovery_->QueryUSBMode();
  StartTimer();
  return true;
}

void CStatusPage::StartTimer() {
  int period = ctx_.config.Main_Page_Update_Time_ms;
  // A period the timer cannot take would stop the main loop for good.
  if (period <= 0) period = kDefaultPeriodMs;
  timer_id_ = SetTimer(kStatusTimer, static_cast<uint32_t>(period));
}

bool CStatusPage::OnSetActive() {
  ctx_.active_page = kStatusPageIndex;
  ctx_.ReloadProfileTable();
  RefreshLabels();
  return CPropertyPage::OnSetActive();
}

void CStatusPage::RefreshLabels() {
  for (const Label& label : kLabels) SetDlgItemText(label.id, ctx_.Text(label.key, label.text));
}

void CStatusPage::SetAdapterFound(bool found) {
  ctx_.adapter_found = found ? 1 : 0;
}

void CStatusPage::NoMatchingCard() {
  // Without a main sheet in the context, the sheet holding this page is used.
  CWnd* main = Sheet() ? static_cast<CWnd*>(Sheet()) : GetSheet();
  if (!main || !main->IsWindow()) return;
  // The tooltip travels as a pointer in wParam, so what it points at must stay valid until the
  // message is handled.
  main->PostMessage(kWmTrayUpdate, reinterpret_cast<WParam>(kNoCardTooltip), kTrayNoCard);
  main->ShowWindow(kSwHide);
}

// Clearing the cached state first makes the library setting be written again even when the
// reported state has not changed.
int CStatusPage::RefreshCoexistence() {
  coexistence_ = -1;
  RefreshCoexistenceState();
  return coexistence_;
}

// Only a change is acted on: states 1 and 2 turn KVX OID use off and state 0 restores the
// configured KVXOidMode; any other reading, or a repeat of the cached state, changes nothing.
void CStatusPage::RefreshCoexistenceState() {
  int controller = Lib().QueryWL_CheckWZCStatus(Handle());
  if ((controller == 1 || controller == 2) && coexistence_ != controller) {
    coexistence_ = controller;
    Lib().SetWL_KVUseKVXOidState(Handle(), 0);
  } else if (controller == 0 && coexistence_ != 0) {
    coexistence_ = 0;
    Lib().SetWL_KVUseKVXOidState(Handle(), ctx_.config.KVXOidMode);
  }
}

// Repairs the live access-point record: channel outside 0..99 becomes 6, an empty SSID gets the
// default, a non-zero WEPStatus is set to 1, and a power level outside 0..3 becomes 0.
void CStatusPage::CheckAccessPointSettings() {
  AdapterAccess& access = ctx_.Access();
  ProfileStore& store = ctx_.store;
  int channel = store.ReadLiveInt("Channel");
  if (channel >= 100 || channel < 0) ApplyChannel(access, 6);
  if (store.ReadLiveText(access.Mode(), "SSID").empty()) {
    static constexpr uint8_t kDefaultSSID[] = {'W', 'L', 'A', 'N', '_', 'A', 'P'};
    ApplySSID(access, kDefaultSSID);
  }
  if (store.ReadLiveInt("WEPStatus") != 0) ApplyWEPStatus(access, 1);
  int power = store.ReadLiveInt("TxPowerLevel");
  if (power > 3 || power < 0) ApplyTxPowerLevel(access, 0);
}

void CStatusPage::ShowLinkStatus(std::string_view text) {
  link_text_ = std::string(text);
  // The text is stored even before the window exists, so a later UpdateData(false) still shows it.
  if (IsWindow()) SetDlgItemText(status_ids::kLinkStatus, link_text_);
}

void CStatusPage::HideMainWindow() {
  CWnd* main = Sheet() ? static_cast<CWnd*>(Sheet()) : GetSheet();
  if (main && main->IsWindow()) main->ShowWindow(kSwHide);
}

void CStatusPage::PostTray(std::string text, int kind) {
  CWlanUISheet* sheet = Sheet();
  if (!sheet || !sheet->IsWindow()) return;
  // Each post goes to the next slot of message_texts_, so a posted pointer stays valid until
  // message_texts_.size() further posts have been made.
  message_slot_ = (message_slot_ + 1) % message_texts_.size();
  message_texts_[message_slot_] = std::move(text);
  sheet->PostMessage(kWmTrayUpdate, reinterpret_cast<WParam>(message_texts_[message_slot_].c_str()), kind);
}

void CStatusPage::OnTimer(uint32_t id) {
  if (id == kStatusTimer) Tick();
}

// Each step can end the tick, so StatusUpdate runs only when the exit and wake-up checks, the
// adapter steps and the coexistence steps all let it go on.
void CStatusPage::Tick() {
  if (!discovery_) return;
  ctx_.language.Refresh();
  // The second within the minute, 0..59, feeds the profile rotation timing in LinkUpdate.
  current_second_ = static_cast<int>(ctx_.ports.clock.UtcSecond() % 60);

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
    HideMainWindow();
    ctx_.hide_on_first_tick = false;
  }

  if (discovery_->State().adapter_open) {
    if (AdapterPresentSteps() == TickEnd::kEnd) return;
  } else {
    if (AdapterAbsentSteps() == TickEnd::kEnd) return;
  }
  if (CoexistenceSteps() == TickEnd::kEnd) return;
  if (ctx_.operating_mode == kAccessPointMode) AccessPointFrames();
  StatusUpdate();
}

CStatusPage::TickEnd CStatusPage::AdapterPresentSteps() {
  DiscoveryState& state = discovery_->State();
  // Showing the warning sets usb_mode to 2, so the modal dialog is not raised again on later
  // ticks.
  if (state.usb_mode == -1) state.usb_mode = discovery_->QueryUSBMode();
  if (state.usb_mode == 0 && coexistence_ != 1 && StatusPageVisible() &&
      ctx_.profile.GetProfileInt("", kUSBWarningValue, 1) == 1) {
    state.usb_mode = 2;
    CUSBWarningDlg warning(ctx_, this);
    warning.DoModal();
  }
  // show_on_arrival_ is set to 1 by every tick without an adapter; the first tick with one shows
  // the window and moves it to 2, so this happens once per arrival.
  if (show_on_arrival_ == 1) {
    if (CWlanUISheet* sheet = Sheet()) sheet->ShowProcedure();
    show_on_arrival_ = 2;
  }
  // A driver version of -1 counts as the adapter being gone: pages are ended, the window hidden
  // and the adapter closed, and the next tick takes the absent path.
  if (Lib().QueryWL_DriverVersion(Handle()) == -1) {
    AdapterLostProcedure();
    state.adapter_open = false;
    Lib().KvCloseAdapter(Handle());
    return TickEnd::kEnd;
  }
  CWlanUISheet* sheet = Sheet();
  // A missing tray icon is added again, and the sheet is brought back to the status page.
  if (sheet && !sheet->TrayIconPresent()) {
    sheet->TrayIcon(ctx_.title, res::kIconProgram, TrayAction::kAdd);
    if (sheet->GetActiveIndex() != kStatusPageIndex) sheet->SetActivePage(kStatusPageIndex);
  }
  return TickEnd::kGoOn;
}

CStatusPage::TickEnd CStatusPage::AdapterAbsentSteps() {
  show_on_arrival_ = 1;
  // While a PCMCIA wait is counting down, the tick ends without hiding the window or discovering.
  if (discovery_->PcmciaWaitTick()) return TickEnd::kEnd;
  HideMainWindow();
  if (discovery_->Discover() == AdapterDiscovery::Result::kPcmciaWait) return TickEnd::kEnd;
  // A handle of -1 after discovery means no adapter: the tray icon is removed and the tick ends.
  if (ctx_.handle.handle == -1) {
    CWlanUISheet* sheet = Sheet();
    if (sheet && sheet->TrayIconPresent()) sheet->TrayIcon("", res::kIconSignalRed, TrayAction::kDelete);
    return TickEnd::kEnd;
  }
  return TickEnd::kGoOn;
}

// While state 1 is cached, each tick re-reads it: a return to 0 restores the configured KVX OID
// mode and reapplies the live record, 2 reapplies the record, and 1 keeps the window hidden and
// ends the tick.
CStatusPage::TickEnd CStatusPage::CoexistenceSteps() {
  const AdapterLibrary& lib = Lib();
  if (coexistence_ == 1) {
    RefreshCoexistenceState();
    switch (coexistence_) {
      case 0:
        lib.SetWL_KVUseKVXOidState(Handle(), ctx_.config.KVXOidMode);
        lib.QueryWL_KVUseKVXOidState(Handle());
        ApplyLiveRecord(ctx_.Access());
        return TickEnd::kGoOn;
      case 1:
        if (StatusPageVisible()) HideMainWindow();
        return TickEnd::kEnd;
      case 2:
        ApplyLiveRecord(ctx_.Access());
        return TickEnd::kGoOn;
      default:
        return TickEnd::kGoOn;
    }
  }
  RefreshCoexistenceState();
  if (coexistence_ != 1) return TickEnd::kGoOn;

  // The system's service has just taken the adapter over.
  AdapterLostProcedure();
  lib.SetWL_KVUseKVXOidState(Handle(), 0);
  lib.QueryWL_KVUseKVXOidState(Handle());
  // On kOsVista the service is started. Elsewhere a desired value of 0 or 1 is written as is, any
  // other value becomes 1 on kOsXp and is stored back, and on kOsXp the status is checked again
  // and rewritten if it differs.
  if (lib.KV_GetOSVersion() == kOsVista) {
    lib.KVStartWZCService();
    return TickEnd::kEnd;
  }
  int& desired = ctx_.desired_zero_config;
  if (desired == 0 || desired == 1) {
    lib.SetWL_WZCStatus(Handle(), desired);
  } else if (lib.KV_GetOSVersion() == kOsXp) {
    desired = 1;
    lib.SetWL_WZCStatus(Handle(), 1);
  }
  if (lib.KV_GetOSVersion() == kOsXp && lib.QueryWL_CheckWZCStatus(Handle()) != desired)
    lib.SetWL_WZCStatus(Handle(), desired);
  return TickEnd::kEnd;
}

// Access-point mode shows the raw counters, not per-tick differences as UpdateFrames does; a
// non-zero library return leaves the boxes unchanged.
void CStatusPage::AccessPointFrames() {
  uint32_t sent = 0;
  uint32_t received = 0;
  if (Lib().GetTxRxFrameCount(Handle(), &sent, &received) != 0) return;
  SetDlgItemText(status_ids::kTxFrames, Format("%lu", static_cast<unsigned long>(sent)));
  SetDlgItemText(status_ids::kRxFrames, Format("%lu", static_cast<unsigned long>(received)));
}

void CStatusPage::StatusUpdate() {
  // The boxes are read into the members first and written back at the end; an early return on -1
  // leaves any new values unshown.
  UpdateData(true);
  const AdapterLibrary& lib = Lib();
  CWlanUISheet* sheet = Sheet();
  const bool radio_off = sheet && !sheet->RadioOn();
  // With the radio off the state is taken as 1 without asking the adapter.
  connect_state_ = radio_off ? 1 : lib.QueryWL_ConnectState(Handle());
  if (connect_state_ == -1) return;

  LinkUpdate();

  int network_type = lib.QueryWL_NetworkType(Handle());
  if (network_type == -1) return;
  switch (network_type) {
    case 0:
      network_type_text_ = ctx_.Text("MP_STA_Curr_Net_Type_Ad_Hoc", "Ad-Hoc");
      break;
    case 1:
      network_type_text_ = ctx_.Text("MP_STA_Curr_Net_Type_Infra", "Infrastructure");
      break;
    case 2:
      network_type_text_ = ctx_.Text("MP_STA_Curr_Net_Type_WDS", "WDS");
      break;
    case 3:
      network_type_text_ = ctx_.Text("MP_STA_Curr_Net_Type_PIBSS", "Pseudo IBSS");
      break;
    default:
      network_type_text_ = ctx_.Text("MP_STA_Curr_Net_Type_Unknown", "Unknown type") + "(" +
                           std::to_string(network_type) + ")";
      break;
  }

  const int mode = ctx_.operating_mode;
  int channel = lib.QueryWL_Channel(Handle());
  if (channel < 0) {
    channel_text_ = "no action";
  } else {
    channel = ChannelForRegion(channel, lib.QueryWL_OperationRegionCode(Handle()));
    // The live record is written only when the folded channel differs from it, so a steady channel
    // is not rewritten each tick.
    if (channel != ctx_.store.ReadLiveInt("Channel"))
      ctx_.store.WriteLiveText(mode, "Channel", std::to_string(channel));
    channel_text_ = std::to_string(channel);
  }

  std::array<uint8_t, kSSIDBuffer> ssid{};
  int length = 0;
  if (connect_state_ == 0)
    length = lib.QueryWL_SSID(Handle(), ssid.data());
  else
    length = static_cast<int>(std::min<size_t>(ctx_.store.ReadLiveText(mode, "SSID").size(), kSSIDBuffer));
  if (length >= 0) {
    ssid_text_ = length == 0 ? ctx_.Text("MP_STA_SSID_any", "OSTREL") : SSIDText(ssid, length);
    ctx_.survey_current_ssid = ssid_text_;
  }

  std::string profile = ssid_text_;
  // Shows the name of the last table entry whose SSID matches, stopping at the first empty name;
  // with no match the SSID itself is shown.
  for (const ProfileTableEntry& entry : ctx_.profile_table) {
    if (entry.name.empty()) break;
    if (entry.ssid == ssid_text_) profile = entry.name;
  }
  profile_text_ = profile;

  int kbps = lib.QueryWL_CurrentLinkSpeed(Handle());
  if (kbps != -1) rate_text_ = RateText(kbps, ctx_.Text("BS_G_TxRate_Value_Unit", "Mbps"));

  int authentication = ctx_.store.ReadLiveInt("AuthenticationMode");
  int wep_status = ctx_.store.ReadLiveInt("WEPStatus");
  // Authentication modes below 3 clear the stored Dot1x passphrase.
  if (authentication < 3) ctx_.store.WriteLiveText(mode, "Dot1xPassphrase", "");
  security_text_ = SecurityText(authentication, wep_status);

  DesiredRateFollowUp();
  UpdateData(false);
}

void CStatusPage::LinkUpdate() {
  const AdapterLibrary& lib = Lib();
  CWlanUISheet* sheet = Sheet();
  const bool radio_off = sheet && !sheet->RadioOn();
  int connect_state = radio_off ? 1 : lib.QueryWL_ConnectState(Handle());
  int network_type = lib.QueryWL_NetworkType(Handle());
  if (connect_state == -1 || network_type == -1) return;

  std::string text;
  if (connect_state == 1) {
    PostTray(kDisconnecting, kTrayNotConnected);
    if (network_type != 0) {
      text = ctx_.Text("MP_STA_Link_Status_Connecting", "Connecting...");
      // Each connecting tick adds one more "..." group, up to kMaxDots, then starts again from
      // none.
      for (int i = 0; i < dots_; ++i) text += "...";
      dots_ = dots_ >= kMaxDots ? 0 : dots_ + 1;
    } else {
      text = ctx_.Text("MP_STA_Link_Status_In_Ad_Hoc", "In Ad-Hoc Mode.");
    }
  } else if (connect_state == 0) {
    // A connection resets the rotation anchor to the current second, the dots and roaming
    // suppression.
    rotation_anchor_ = current_second_;
    dots_ = 0;
    ctx_.roaming_suppressed = 0;
    std::array<uint8_t, 6> bssid{};
    // A failed BSSID read is shown as all zeros.
    if (lib.QueryWL_BSSID(Handle(), bssid.data()) == -1) bssid.fill(0);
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

  if (connect_state == 1) RotationTiming(connect_state, network_type);
  UpdateMeters(connect_state == 0);
  if (connect_state == 0) UpdateFrames();
}

void CStatusPage::RotationTiming(int connect_state, int network_type) {
  // Rotation works only while connecting in infrastructure mode with roaming not suppressed. An
  // anchor of 0 means unset: the first tick stores |second - 1|; later, when the distance from the
  // anchor is a multiple of kRotationSeconds, the anchor is cleared and the next profile is tried.
  if (connect_state != 1 || network_type != 1 || ctx_.roaming_suppressed != 0) return;
  if (rotation_anchor_ == 0) {
    rotation_anchor_ = std::abs(current_second_ - 1);
    return;
  }
  if (std::abs(current_second_ - rotation_anchor_) % kRotationSeconds == 0) {
    rotation_anchor_ = 0;
    RotateProfile();
  }
}

void CStatusPage::EmptyRings() {
  quality_ring_.fill(0);
  strength_ring_.fill(0);
  ring_index_ = 0;
  samples_ = 0;
}

void CStatusPage::UpdateMeters(bool connected) {
  CMeter* quality = GetDlgItemAs<CMeter>(status_ids::kQualityMeter);
  CMeter* strength = GetDlgItemAs<CMeter>(status_ids::kStrengthMeter);
  if (!connected) {
    if (quality) quality->SetValue(0);
    if (strength) strength->SetValue(0);
    EmptyRings();
    return;
  }
  const AdapterLibrary& lib = Lib();
  // The slot at ring_index_ is written, then the index wraps at kSampleRing and samples_ stops at
  // kSampleRing; a reading of -1 leaves the slot's old value in the average.
  const size_t slot = static_cast<size_t>(ring_index_);
  int rssi = lib.QueryWL_RSSI(Handle());
  if (rssi != -1) strength_ring_[slot] = std::clamp(rssi, kMinStrengthDbm, kMaxStrengthDbm);
  int comm_quality = lib.QueryWL_CommQuality(Handle());
  if (comm_quality != -1) quality_ring_[slot] = std::clamp(comm_quality, 0, 100);
  ring_index_ = ring_index_ >= kSampleRing - 1 ? 0 : ring_index_ + 1;
  samples_ = std::min(samples_ + 1, kSampleRing);

  int strength_percent = StrengthPercent(strength_ring_, samples_);
  if (strength) strength->SetValue(strength_percent);

  int os = lib.KV_GetOSVersion();
  std::string tip = "Connect to: " + ssid_text_;
  // On kOsOlderThanXp and kOsXp the strength goes on a second line, elsewhere in parentheses after
  // the SSID.
  tip += (os == kOsOlderThanXp || os == kOsXp) ? "\nSignal Strength: " : " (Signal Strength: ";
  tip += std::to_string(strength_percent);
  if (os != kOsOlderThanXp && os != kOsXp) tip += ")";
  // The kind alternates every tick; the counter wraps to 0 after kMaxTickCounter.
  PostTray(std::move(tip), tick_counter_ % 2 == 0 ? kTrayConnectedEven : kTrayConnectedOdd);
  tick_counter_ = tick_counter_ >= kMaxTickCounter ? 0 : tick_counter_ + 1;

  if (quality) quality->SetValue(QualityPercent(quality_ring_, samples_));
}

void CStatusPage::UpdateFrames() {
  uint32_t sent = 0;
  uint32_t received = 0;
  if (Lib().GetTxRxFrameCount(Handle(), &sent, &received) != 0) return;
  // A counter below the previous one started again (the adapter was plugged in anew): it counts as a first
  // sample rather than as four thousand million frames.
  auto frames = [](uint32_t counter, uint32_t& previous, bool& sampled) {
    if (!sampled || counter < previous) previous = counter;
    sampled = true;
    uint32_t delta = counter - previous;
    previous = counter;
    return delta;
  };
  uint32_t tx = frames(sent, previous_tx_, tx_sampled_);
  uint32_t rx = frames(received, previous_rx_, rx_sampled_);
  FrameScale scale = ScaleForFrames(std::max(tx, rx));
  SetDlgItemText(status_ids::kGraphScale, scale.label);
  tx_frames_text_ = Format("%lu", static_cast<unsigned long>(tx));
  rx_frames_text_ = Format("%lu", static_cast<unsigned long>(rx));
  if (tx_graph_.IsWindow()) tx_graph_.AddSample(GraphSample(tx, scale.scale));
  if (rx_graph_.IsWindow()) rx_graph_.AddSample(GraphSample(rx, scale.scale));
}

void CStatusPage::RotateProfile() {
  UpdateData(true);
  ProfileStore& store = ctx_.store;
  std::vector<std::string> names;
  std::string name;
  // Collects up to kRotationNames profile names in the store's order; an index past the end wraps
  // to 0, so profiles are tried in turn.
  for (int found = store.FirstProfile(name); found == 0 && names.size() < kRotationNames;
       found = store.NextProfile(name))
    names.push_back(name);
  if (names.empty()) return;
  if (rotation_index_ < 0 || static_cast<size_t>(rotation_index_) >= names.size()) rotation_index_ = 0;
  const std::string& candidate = names[static_cast<size_t>(rotation_index_)];
  // The profile already shown is skipped without applying. Otherwise the supplicant worker is
  // stopped before the record is applied, and a failed FindProfile returns before the index
  // advances, so the same candidate is tried at the next rotation.
  if (candidate != profile_text_) {
    if (store.FindProfile(candidate) != 0) return;
    ctx_.Supplicant().StopSupplicantWorker();
    ProfileSettings record;
    if (store.ReadProfileToApply(record) == 0) ApplyRecord(ctx_.Access(), record);
  }
  ++rotation_index_;
  UpdateData(false);
}

// Runs only while the general rate view is shown. Each entry whose text equals the current rate is
// stored as hex: entry 0 stores the whole supported set, and entry i stores supported[i - 1] in
// the first byte with the rest zero.
void CStatusPage::DesiredRateFollowUp() {
  GeneralRateView* general = ctx_.general_rates;
  if (!general || !general->IsShown()) return;
  std::vector<std::string> entries = general->RateEntryTexts();
  std::vector<uint8_t> supported = general->SupportedRateSet();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] != rate_text_) continue;
    std::array<uint8_t, kRateSetBytes> rates{};
    if (i == 0) {
      std::copy_n(supported.begin(), std::min(supported.size(), rates.size()), rates.begin());
    } else if (i <= supported.size()) {
      rates[0] = supported[i - 1];
    } else {
      continue;  // an entry beyond the rate set names no rate
    }
    ctx_.store.WriteLiveText(ctx_.operating_mode, "DesiredRate", BytesToHexText(rates, true));
  }
}

// Ends pages from the lower of the active page index and kVersionPageIndex down to stop_index,
// leaving this page open.
void CStatusPage::EndPagesDownTo(int stop_index) {
  CWlanUISheet* sheet = Sheet();
  if (!sheet) return;
  for (int index = std::min<int>(ctx_.active_page, kVersionPageIndex); index >= stop_index; --index) {
    for (int position = 0; position < sheet->GetPageCount(); ++position) {
      auto* page = dynamic_cast<CProgramPage*>(sheet->GetPage(position));
      if (page && page->PageIndex() == index && page != this) page->EndDialog(kIdCancel);
    }
  }
}

// KVX OID use is turned off before any page closes.
void CStatusPage::ExitProcedure() {
  Lib().SetWL_KVUseKVXOidState(Handle(), 0);
  EndPagesDownTo(kSiteSurveyPageIndex);
  // Ending the first page ends the sheet, and with it the program.
  if (CWlanUISheet* sheet = Sheet()) sheet->EndDialog(kIdCancel);
}

void CStatusPage::AdapterLostProcedure() {
  EndPagesDownTo(kSiteSurveyPageIndex);
  // The window stays, hidden, on the status page: the poll goes on and shows it again when an adapter
  // arrives.
  if (CWlanUISheet* sheet = Sheet()) sheet->ReturnToStatusPage();
  HideMainWindow();
  ctx_.active_page = kStatusPageIndex;
}

void CStatusPage::WakeUpProcedure() {
  // The timer is stopped while a modal question may be open, so no tick runs under it, and is
  // started again at the end.
  KillTimer(kStatusTimer);
  CWlanUISheet* sheet = Sheet();
  if (sheet) {
    bool show = true;
    if (coexistence_ == 1) {
      show = false;
      // A question already on screen answers for this request too.
      if (ctx_.ui.FindWindow(kZeroConfigCaption) == 0 &&
          sheet->MessageBox(kZeroConfigQuestionDudivo, kZeroConfigCaption, kMbYesNo | kMbIconQuestion) ==
              kIdYes &&
          Lib().QueryWL_CheckWZCStatus(Handle()) == 1) {
        Lib().SetWL_WZCStatus(Handle(), 0);
        show = true;
      }
    }
    if (show) sheet->ShowStatusPage();
  }
  StartTimer();
}

}  // namespace wlan
