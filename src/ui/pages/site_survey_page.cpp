/*
 * Implements the site survey page: the scanned-network list, the stored-profile list delegated to
 * ProfileList, and Connect. OnInitDialog builds one image list in kSurveyImageOrder for both
 * lists, sizes the columns from the list's width, registers the page as ctx_.survey_list and
 * creates the scan session with the page itself as its view. Three timers drive the page. The scan
 * timer feeds the session, and while the page is active two icon timers animate the connected
 * network's row and the active profile's row. Connect runs the profile-edit sheet for the selected
 * scan entry, applies the result to the adapter, saves it as a profile and shows the status page.
 */
#include "ui/pages/site_survey_page.h"

#include "adapter/apply.h"
#include "app/main_window.h"
#include "ui/controls/progress_dialog.h"
#include "ui/pages/general_values.h"

namespace wlan {
namespace {

using namespace survey_ids;

constexpr char kNoNetworkText[] = "You have to select one device to connect...";
constexpr char kNoNetworkCaption[] = "Warning";
// The icon counters wrap to 0 once past this; frames use the counter % 3 or % 4, so a wrap only
// restarts an animation.
constexpr int kCounterLimit = 252;
// Channel frequencies in kHz; Connect converts only a frequency inside this inclusive range to a
// channel.
constexpr uint32_t kLowestChannelKhz = 2412000;
constexpr uint32_t kHighestChannelKhz = 2484000;

// A heading has a language key of its own: a column's width holds fewer letters than the same word elsewhere.
struct ColumnSpec {
  const char* key;
  const char* heading;
  // Fraction of the network list's width given to the column; extra is pixels added after scaling.
  double share;
  int extra;
};
constexpr ColumnSpec kColumns[] = {
    {"UI_Column_Mode", "Mode", 0.10, 0},     {"UI_Column_BSSID", "BSSID", 0.35, 0},
    {"UI_Column_SSID", "SSID", 0.35, 0},     {"UI_Column_Encryption", "Encryption", 0.15, 23},
    {"UI_Column_Channel", "Ch", 0.10, 0},    {"UI_Column_Type", "Type", 0.20, 0},
    {"UI_Column_Signal", "Signal", 0.20, 0},
};

// Animation frames, indexed by network_counter_ % 3 or profile_counter_ % 4.
constexpr int kInfrastructureFrames[] = {survey_icons::kInfrastructureFrame0,
                                         survey_icons::kInfrastructureFrame1,
                                         survey_icons::kInfrastructureFrame2};
constexpr int kAdHocFrames[] = {survey_icons::kAdHoc, survey_icons::kAdHocFrame1, survey_icons::kAdHocFrame2};
constexpr int kSearchFrames[] = {survey_icons::kSearchFrame0, survey_icons::kSearchFrame1,
                                 survey_icons::kSearchFrame2, survey_icons::kSearchFrame3};

// Views the string's characters as bytes without copying, so the view is valid only while the
// string lives.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

CSiteSurveyPage::CSiteSurveyPage(AppContext& context)
    : CProgramPage(context, res::kDlgSiteSurvey, kSiteSurveyPageIndex, kSurveyLabels),
      profiles_(context, *this) {
  profiles_.stop_row_timers = [this] { StopRowTimers(); };
  HandleCommand(kRefresh, [this] { OnRefresh(); });
  HandleCommand(kConnect, [this] { Connect(); });
  HandleCommand(kNew, [this] { profiles_.NewProfile(); });
  HandleCommand(kDelete, [this] { profiles_.DeleteProfile(); });
  HandleCommand(kEdit, [this] { profiles_.EditProfile(); });
  // A double-click on empty space reports item < 0 and is ignored.
  HandleNotify(kNetworkList, kNmDblClk, [this](const NotifyInfo& info) {
    if (info.item >= 0) Connect();
  });
  HandleNotify(kProfileList, kNmDblClk, [this](const NotifyInfo& info) {
    if (info.item >= 0) profiles_.EditProfile();
  });
  HandleNotify(kProfileList, kNmClick, [this](const NotifyInfo&) { profiles_.OnClick(); });
  HandleNotify(kProfileList, kNmRClick, [this](const NotifyInfo&) { profiles_.OnRightClick(); });
}

// Clears survey_list only while it still points at this page, so another registered page is left
// alone.
CSiteSurveyPage::~CSiteSurveyPage() {
  DropHandlers();
  if (ctx_.survey_list == this) ctx_.survey_list = nullptr;
}

void CSiteSurveyPage::OnDestroy() {
  if (ctx_.survey_list == this) ctx_.survey_list = nullptr;
  // Detaches the controls so ProfileList never touches windows that are being destroyed.
  profiles_.Attach(nullptr, nullptr);
  CProgramPage::OnDestroy();
}

bool CSiteSurveyPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  CListCtrl* networks = Networks();
  auto* profiles = GetDlgItemAs<CListCtrl>(kProfileList);
  profiles_.Attach(profiles, GetDlgItem(kDelete));
  // Rebuilt from empty so image indexes match kSurveyImageOrder positions, which SurveyImageIndex
  // relies on.
  images_.DeleteImageList();
  images_.Create(16, 16);
  for (int icon : kSurveyImageOrder) images_.Add(icon);
  if (networks) {
    networks->SetExtendedStyle(kLvsExFullRowSelect | kLvsExHeaderDragDrop | kLvsExOneClickActivate);
    networks->SetImageList(&images_, kLvsilSmall);
    const double width = networks->GetWindowRect().Width();
    for (size_t i = 0; i < std::size(kColumns); ++i) {
      const ColumnSpec& column = kColumns[i];
      // Example: a 500-pixel list gives Encryption 0.15 × 500 + 23 = 98 pixels and SSID 175.
      networks->InsertColumn(static_cast<int>(i), ctx_.Text(column.key, column.heading), 0,
                             static_cast<int>(column.share * width) + column.extra);
    }
  }
  if (profiles) profiles->SetImageList(&images_, kLvsilSmall);
  ctx_.survey_list = this;
  const AppContext& ctx = ctx_;
  ScanOptions options{ctx.config.WPAMode, ctx.config.WPA2Mode, ctx.config.Show_dBm};
  // The session takes the WPA, WPA2 and dBm choices from the configuration when it is made.
  session_.emplace(ctx_.Access(), options, ctx_.language, *this);
  StartScan();
  return true;
}

void CSiteSurveyPage::StartScan(uint32_t period_ms) {
  if (!session_) return;
  // The timer is set before the scan starts, so the session's ticks follow this scan.
  SetTimer(kSurveyScanTimer, period_ms);
  session_->StartScan();
}

void CSiteSurveyPage::RestartSurvey() {
  if (!session_) return;
  if (CListCtrl* list = Networks()) list->DeleteAllItems();
  current_row_.reset();
  const AppContext& ctx = ctx_;
  ScanOptions options{ctx.config.WPAMode, ctx.config.WPA2Mode, ctx.config.Show_dBm};
  // emplace destroys the previous session before building a new one with the configuration's
  // current options.
  session_.emplace(ctx_.Access(), options, ctx_.language, *this);
  StartScan(kSurveyRestartPeriodMs);
}

bool CSiteSurveyPage::OnSetActive() {
  profiles_.Fill();
  ctx_.survey_list = this;
  // A finished countdown means results are waiting, and they are fetched before the group text is
  // chosen.
  if (session_ && session_->Countdown() <= 0) session_->RetrieveScanResults();
  CProgramPage::OnSetActive();
  const bool scanning = session_ && session_->Countdown() > 0;
  SetNetworkGroupText(scanning ? ctx_.Text("MP_STA_Available_Network_Scan", "Scanning Avaliable Network...")
                               : ctx_.Text("MP_STA_Available_Network", "Avaliable Network:"));
  // The icon timers run only while the page is active; OnKillActive and ProfileList's Active stop
  // them.
  SetTimer(kSurveyNetworkIconTimer, kSurveyNetworkIconPeriodMs);
  SetTimer(kSurveyProfileIconTimer, kSurveyProfileIconPeriodMs);
  return true;
}

bool CSiteSurveyPage::OnKillActive() {
  StopRowTimers();
  return CProgramPage::OnKillActive();
}

void CSiteSurveyPage::StopRowTimers() {
  KillTimer(kSurveyNetworkIconTimer);
  KillTimer(kSurveyProfileIconTimer);
}

void CSiteSurveyPage::OnTimer(uint32_t id) {
  switch (id) {
    case kSurveyScanTimer:
      if (session_) session_->ScanTimerTick();
      break;
    case kSurveyNetworkIconTimer:
      NetworkIconTick();
      break;
    case kSurveyProfileIconTimer:
      ProfileIconTick();
      break;
    default:
      // Timers this page does not own go to the base page.
      CProgramPage::OnTimer(id);
  }
}

void CSiteSurveyPage::SetNetworkGroupText(const std::string& text) {
  if (IsWindow()) SetDlgItemText(kNetworkGroup, text);
}

void CSiteSurveyPage::EnableNetworkList(bool enable) {
  if (CListCtrl* list = Networks()) list->EnableWindow(enable);
}

void CSiteSurveyPage::ShowNetworks(const ScanList& scan) {
  CListCtrl* list = Networks();
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < scan.rows.size(); ++i) {
    const ScanRow& row = scan.rows[i];
    const int icon =
        row.icon == NetworkIcon::kInfrastructure ? survey_icons::kInfrastructure : survey_icons::kAdHoc;
    // Column 0 shows only the icon; columns 1 to kScanColumns - 1 take the row's texts.
    const int index = list->InsertItem(static_cast<int>(i), "", SurveyImageIndex(icon));
    for (size_t column = 1; column < kScanColumns; ++column)
      list->SetItemText(index, static_cast<int>(column), row.ColumnText(column));
  }
  // A scan without a current row keeps the previous current_row_.
  if (scan.current_row) current_row_ = static_cast<int>(*scan.current_row);
}

std::string CSiteSurveyPage::CurrentSSID() {
  std::string ssid = ctx_.store.ReadLive(ctx_.operating_mode, stored::kSSID);
  // Falls back to the context's survey SSID when the live record's SSID is empty.
  return ssid.empty() ? ctx_.survey_current_ssid : ssid;
}

int CSiteSurveyPage::RowCount() const {
  CListCtrl* list = Networks();
  return list ? list->GetItemCount() : 0;
}

std::string CSiteSurveyPage::CellText(int row, int column) const {
  CListCtrl* list = Networks();
  return list ? list->GetItemText(row, column) : std::string();
}

void CSiteSurveyPage::NetworkIconTick() {
  CListCtrl* list = Networks();
  if (!list || !session_) return;
  const NetworkRowTable& table = session_->Rows();
  for (int row = 0; row < list->GetItemCount(); ++row) {
    // Every row first gets its static icon, so a row that stopped being current stops animating.
    const bool infrastructure = table.InfrastructureMode(static_cast<size_t>(row)) == kInfrastructureMode;
    list->SetItemImage(
        row, SurveyImageIndex(infrastructure ? survey_icons::kInfrastructure : survey_icons::kAdHoc));
  }
  current_ssid_ = CurrentSSID();
  // Animates only while the remembered row's SSID column (2) still shows the current SSID.
  // Example: network_counter_ 4 gives frame 1; after 253 it wraps to 0.
  if (current_row_ && *current_row_ < list->GetItemCount() &&
      list->GetItemText(*current_row_, 2) == current_ssid_) {
    const int row = *current_row_;
    const size_t frame = static_cast<size_t>(network_counter_ % 3);
    const bool infrastructure = table.InfrastructureMode(static_cast<size_t>(row)) == kInfrastructureMode;
    list->SetItemImage(row,
                       SurveyImageIndex(infrastructure ? kInfrastructureFrames[frame] : kAdHocFrames[frame]));
    if (++network_counter_ > kCounterLimit) network_counter_ = 0;
    return;
  }
  // Otherwise the row is found again by SSID, to be animated from the next tick.
  if (auto found = table.FindSsidRow(current_ssid_)) current_row_ = static_cast<int>(*found);
}

void CSiteSurveyPage::ProfileIconTick() {
  auto* list = GetDlgItemAs<CListCtrl>(kProfileList);
  if (!list) return;
  const int state = ctx_.Reads().ConnectState();
  // A state of -1 leaves every icon as it is.
  if (state == -1) return;
  const std::string active = ctx_.status ? ctx_.status->ProfileText() : std::string();
  for (int row = 0; row < list->GetItemCount(); ++row) {
    int icon = survey_icons::kProfile;
    if (list->GetItemText(row, 0) == active) {
      // State 0 alternates the profile and connected icons on each tick; any other state cycles
      // four search frames. Example: counter 5 with state 0 gives kProfileConnected, and with
      // another state frame 1.
      icon = state == 0
                 ? (profile_counter_ % 2 == 0 ? survey_icons::kProfile : survey_icons::kProfileConnected)
                 : kSearchFrames[static_cast<size_t>(profile_counter_ % 4)];
      ++profile_counter_;
    }
    list->SetItemImage(row, SurveyImageIndex(icon));
  }
  if (profile_counter_ > kCounterLimit) profile_counter_ = 0;
}

void CSiteSurveyPage::OnRefresh() {
  // Restarts the scan timer at the scan period, disables and empties the list, then blocks in the
  // progress dialog until it closes.
  SetTimer(kSurveyScanTimer, kSurveyScanPeriodMs);
  EnableNetworkList(false);
  if (session_) session_->StartScan();
  if (CListCtrl* list = Networks()) list->DeleteAllItems();
  CProgressDlg progress(this);
  progress.DoModal();
}

void CSiteSurveyPage::StopConnect() {
  // Connect stops the supplicant, so every abandoned path starts it again when the live record
  // needs it.
  StartSupplicantIfLiveNeeds(ctx_);
}

void CSiteSurveyPage::Connect() {
  ctx_.EndQuickConnectCycle();
  // Only station mode connects, and coexistence state 1 returns before anything is stopped.
  if (ctx_.operating_mode != kStationMode) return;
  ctx_.snapshots.Clear(0);
  StatusView* status = ctx_.status;
  if (status && status->CoexistenceState() == 1) return;
  if (status) status->ShowLinkStatus(ctx_.Text("MP_STA_Link_Status_Disconnecting", "Disconnecting..."));
  ctx_.Supplicant().StopSupplicantWorker();
  if (status) status->ResetConnectingDots();

  CListCtrl* list = Networks();
  const int row = list ? list->GetNextItem(-1, kLvniSelected) : -1;
  // A row the last scan's buffer holds no entry for is no network to go to.
  std::optional<ScanEntry> entry;
  // ScanEntryAt gives nullopt for a row the buffer has no entry for.
  if (row >= 0 && session_) entry = ScanEntryAt(session_->Buffer(), static_cast<size_t>(row));
  if (!entry) {
    MessageBox(kNoNetworkText, kNoNetworkCaption, kMbOk);
    StopConnect();
    return;
  }
  if (status) status->EmptySignalRings();
  // The entry is passed by pointer, so later steps use any change the General page makes to it.
  const ProfileSheetOutcome sheet = profiles_.run_sheet(&*entry, EditKind::kConnectScanned);
  // This combination of shown Encryption page, authentication 3 and no configuration abandons the
  // connection, as a cancel does.
  if (sheet.encryption_shown && sheet.encryption_authentication == 3 && !sheet.encryption_configured) {
    StopConnect();
    return;
  }
  if (sheet.result != kIdOk) {
    StopConnect();
    return;
  }

  AdapterAccess& access = ctx_.Access();
  SendVendorCommand80(access);
  ctx_.ports.clock.SleepMs(50);
  if (entry->infrastructure_mode < 5) ApplyNetworkType(access, entry->infrastructure_mode);
  if (entry->frequency >= kLowestChannelKhz && entry->frequency <= kHighestChannelKhz)
    ApplyChannel(access, ChannelOfFrequency(entry->frequency));
  // The BSSID entry point is optional in the library and is called only when present.
  if (ctx_.Lib().SetWL_BSSID) ctx_.Lib().SetWL_BSSID(&ctx_.handle, entry->bssid.data());
  ApplySSID(access, Bytes(entry->ssid));
  // Without the Encryption page, fixed encryption values are applied and the live WEP keys are
  // reset.
  if (!sheet.encryption_shown) {
    ApplyWEPStatus(access, 1);
    ApplyAuthenticationMode(access, 2);
    ResetLiveWEPKeys(access);
    RecordKeyFormat(access, 0);
  }
  if (!sheet.advanced_shown) {
    // Without the Advanced page, each threshold takes its range's repair value.
    ApplyFragmentationThreshold(access, kFragmentationRange.repair);
    ApplyRTSThreshold(access, kRTSRange.repair);
    ApplyPowerSaveMode(access, 0);
    ApplyPreambleMode(access, 2);
    ApplyTxPowerCommand(access, 0);
  }

  // The connection as a profile: a profile holding this SSID takes the live record; a new SSID is saved
  // under the name typed on the General page, or under the SSID. A hidden network is not saved.
  ProfileStore& store = ctx_.store;
  // list is non-null here, because a valid entry needs row >= 0, which needs a list.
  const std::string shown_ssid = list->GetItemText(row, 2);
  std::string name = TrimmedBlanks(shown_ssid);
  if (!name.empty()) {
    bool named = true;
    // A profile already named after the SSID is overwritten. Otherwise the General page's typed
    // name is used. Example: SSID "Cafe" not stored, typed "Home": "Home" is checked, added and
    // written.
    if (store.FindProfile(name) != 0) {
      if (!sheet.general_profile_name.empty()) name = sheet.general_profile_name;
      if (auto problem = ProfileNameMessage(ctx_, CheckProfileName(name))) {
        MessageBox(problem->text, problem->caption, kMbOk | kMbIconWarning);
        named = false;
      } else if (store.FindProfile(name) != 0 && store.AddProfile(name) != 0) {
        ProfileMessage limit = ProfileLimitMessage(ctx_);
        MessageBox(limit.text, limit.caption, kMbOk | kMbIconWarning);
        named = false;
      }
    }
    if (named && store.FindProfile(name) == 0) {
      ProfileSettings record;
      store.ReadLiveRecord(record);
      WriteProfileStoredForm(store, record);
      // Lists the saved name first and drops a row showing the SSID text, so "Home" replaces
      // "Cafe".
      profiles_.Rebuild(name, shown_ssid);
    }
  }
  ProfileSettings live;
  store.ReadLiveRecord(live);
  // The supplicant starts when the stored live record's values call for it, read after everything
  // was applied.
  if (live.AuthenticationMode > 2 || live.Dot1xRC4WEP == 1) ctx_.Supplicant().StartSupplicantWorker();
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(kStatusPageIndex);
}

}  // namespace wlan
