/*
 * Drives the General settings page in one of two roles set by its target. In the main sheet it
 * shows and applies the adapter's live SSID, network type, channel and rate, and lets a stored
 * profile be activated. In a profile sheet it edits a new or existing profile record, or a scanned
 * network, and writes to the adapter only on OK. Values move between controls and fields through
 * UpdateData, so each handler reads the controls first and writes them back last. Channel and rate
 * indices are positions in channels_ and rates_, which the fill methods rebuild from adapter
 * queries before the loaders compute those indices.
 */
#include "ui/pages/general_page.h"

#include <algorithm>

#include "adapter/apply.h"
#include "app/main_window.h"
#include "store/hex_text.h"
#include "ui/pages/profile_list.h"

namespace wlan {
namespace {

using namespace general_ids;

// Mode list positions: entry 0 is ad hoc and entry 1 is infrastructure. A mode_index_ of -1 stands
// for a stored network type the list does not show.
constexpr int kAdHocIndex = 0;
constexpr int kInfrastructureIndex = 1;
// Rate entries shown after Auto: ad hoc offers the first 4 supported rates, and infrastructure
// offers up to the whole 16-byte table.
constexpr size_t kAdHocRates = 4;
constexpr size_t kAllRates = 16;
constexpr int kTextLimit = 32;
constexpr char kEmptySSIDText[] = "The SSID can not be empty!";
constexpr char kNoProfileText[] = "None Profile";
constexpr char kSelectProfileText[] = "Profile Select";
constexpr char kNewProfileText[] = "OSTREL";
// The stored desired-rate hex text is cut to this many characters before it is converted to bytes.
constexpr size_t kDesiredRateChars = 99;

// Views the string's characters as bytes without copying them, so the span is valid only while
// text's storage lives.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Binds the edit and combo controls to the fields that UpdateData moves. Mode and
// profile-selection changes and the Apply button are routed to their handlers.
CGeneralPage::CGeneralPage(AppContext& context, SettingsTarget target)
    : CProgramPage(context, res::kDlgGeneral, kGeneralPageIndex, kGeneralLabels, target) {
  BindComboIndex(kMode, mode_index_);
  BindText(kSSID, ssid_text_);
  BindComboIndex(kRate, rate_index_);
  BindComboIndex(kChannel, channel_index_);
  BindText(kProfileName, profile_text_);
  HandleCommand(kMode, kCbnSelChange, [this] { OnModeChange(); });
  HandleCommand(kProfileSelection, kCbnSelChange, [this] { OnProfileSelection(); });
  HandleCommand(kApply, [this] { OnApplyButton(); });
}

CGeneralPage::~CGeneralPage() {
  DropHandlers();
  // Clears the context's rate view only if it still points here, so a newer General page that
  // registered itself stays registered.
  if (ctx_.general_rates == this) ctx_.general_rates = nullptr;
}

void CGeneralPage::EnableChannelList(bool enable) {
  if (CWnd* list = GetDlgItem(kChannel)) list->EnableWindow(enable);
}

void CGeneralPage::Warn(const std::string& text) {
  MessageBox(text, std::nullopt, kMbOk | kMbIconWarning);
}

bool CGeneralPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  loaded_once_ = false;
  // Both edits accept at most 32 characters.
  for (int id : {kSSID, kProfileName}) {
    if (auto* edit = GetDlgItemAs<CEdit>(id)) edit->LimitText(kTextLimit);
  }
  if (auto* modes = GetDlgItemAs<CComboBox>(kMode)) {
    modes->ResetContent();
    // The mode names arrive as one localized string with one entry per line; the built-in text is
    // used when the lookup gives nothing. Lines become entries in order, so that order must match
    // kAdHocIndex and kInfrastructureIndex. A trailing newline adds no empty entry: for "A\nB\n",
    // start reaches the size after B and the loop stops.
    std::string lines = ctx_.ui.LoadString(kStrWirelessModes);
    if (lines.empty()) lines = kWirelessModesText;
    for (size_t start = 0; start < lines.size();) {
      size_t end = lines.find('\n', start);
      if (end == std::string::npos) end = lines.size();
      modes->AddString(lines.substr(start, end - start));
      start = end + 1;
    }
    modes->SetCurSel(0);
  }
  const bool profile_sheet = InProfileSheet();
  // The Apply and Cancel buttons, the rate list and the profile selection belong to the main sheet
  // only. The profile name edit shows only in the profile sheet.
  for (int id : {kApply, kCancel, kRateLabel, kRate, kProfileSelection, kProfileSelectionLabel}) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(profile_sheet ? kSwHide : kSwShow);
  }
  for (int id : {kProfileName, kProfileNameLabel}) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(profile_sheet ? kSwShow : kSwHide);
  }
  if (profile_sheet) {
    // The rates are not a profile's: the sheet's OK gives the adapter the whole supported set.
    if (CWnd* control = GetDlgItem(kRate)) control->ShowWindow(kSwHide);
  } else {
    // Only the main sheet's page serves as the rate view that other code reads through
    // ctx_.general_rates.
    ctx_.general_rates = this;
  }
  ctx_.active_page = kGeneralPageIndex;
  active_ = true;
  int remembered = 0;
  // The rate list is refilled with all rates but keeps the position it had before the refill.
  if (auto* rates = GetDlgItemAs<CComboBox>(kRate)) remembered = rates->GetCurSel();
  FillRateList(kAllRates);
  if (auto* rates = GetDlgItemAs<CComboBox>(kRate)) rates->SetCurSel(remembered);
  UpdateData(false);
  return true;
}

bool CGeneralPage::OnSetActive() {
  active_ = true;
  if (!InProfileSheet()) ctx_.general_rates = this;
  UpdateData(true);
  if (!InProfileSheet()) FillProfileSelection();
  FillChannelList();
  if (InProfileSheet())
    LoadForEditing();
  else
    LoadLive();
  UpdateData(false);
  ctx_.EndQuickConnectCycle();
  auto* modes = GetDlgItemAs<CComboBox>(kMode);
  // The mode field follows the list's selection. With no selection or no control it counts as
  // infrastructure, which disables the channel list.
  mode_index_ = modes && modes->GetCurSel() >= 0 ? modes->GetCurSel() : kInfrastructureIndex;
  EnableChannelList(mode_index_ != kInfrastructureIndex);
  return CProgramPage::OnSetActive();
}

bool CGeneralPage::OnKillActive() {
  active_ = false;
  // In the profile sheet the edited values go to the snapshot on leaving the page, so switching
  // pages and back keeps them. The main sheet only refreshes its controls.
  if (InProfileSheet()) {
    UpdateData(true);
    SaveSnapshot();
  } else {
    UpdateData(false);
  }
  return CProgramPage::OnKillActive();
}

void CGeneralPage::FillProfileSelection() {
  auto* list = GetDlgItemAs<CComboBox>(kProfileSelection);
  if (!list) return;
  ProfileStore& store = ctx_.store;
  // The live SSID decides which stored profile is preselected.
  const std::string live = store.ReadLive(ctx_.operating_mode, stored::kSSID);
  list->ResetContent();
  std::string name;
  // A nonzero result means there is no first profile, so the list holds only the "None Profile"
  // entry.
  if (store.FirstProfile(name) != 0) {
    list->SetCurSel(list->AddString(ctx_.ui.Localize(kNoProfileText)));
    return;
  }
  bool matched = false;
  size_t count = 0;
  // Walks the profiles until NextProfile returns nonzero or kMaxProfiles names are added. The
  // first entry is selected by default, and each profile whose stored SSID equals the live one
  // takes the selection, so the last match wins. With no match, a "Profile Select" entry is
  // appended and selected.
  for (int found = 0; found == 0 && count < kMaxProfiles; found = store.NextProfile(name), ++count) {
    int index = list->AddString(name);
    if (index == 0) list->SetCurSel(0);
    // Only the SSID is read: the whole record would decrypt every key of every profile.
    if (store.ReadNamedProfile(name, stored::kSSID) == live) {
      list->SetCurSel(index);
      matched = true;
    }
  }
  if (!matched) list->SetCurSel(list->AddString(ctx_.ui.Localize(kSelectProfileText)));
}

void CGeneralPage::FillChannelList() {
  std::array<uint8_t, kChannelTableSize> buffer{};
  int32_t count = 0;
  // When the query fails or reports no channels, ChannelTableFrom falls back to 1..14. Combo
  // entries follow the table's order, so channel_index_ is a position in channels_.
  const int32_t result = ctx_.Reads().SupportChannels(buffer, count);
  channels_ = ChannelTableFrom(result, buffer, count);
  auto* list = GetDlgItemAs<CComboBox>(kChannel);
  if (!list) return;
  list->ResetContent();
  for (uint8_t channel : channels_) list->AddString(std::to_string(channel));
}

void CGeneralPage::FillRateList(size_t entries) {
  auto* list = GetDlgItemAs<CComboBox>(kRate);
  if (list) {
    list->ResetContent();
    // Auto is always entry 0, so rate entry i (i ≥ 1) shows rates_[i-1].
    list->AddString(ctx_.Text("BS_G_TxRate_Value_Auto", "Auto"));
  }
  const std::optional<RateTable> queried = ctx_.Reads().SupportedRates();
  // If the adapter reports no rates, rates_ keeps its earlier contents and the list shows only
  // Auto. With entries 0 the table is refreshed but no rate texts are added. TakeRateTexts clears
  // the top bit of each byte it shows, in rates_ itself.
  if (!queried) return;
  rates_ = *queried;
  if (entries == 0) return;
  for (const std::string& text :
       TakeRateTexts(rates_, entries, ctx_.Text("BS_G_TxRate_Value_Unit", "Mbps"))) {
    if (list) list->AddString(text);
  }
}

std::vector<std::string> CGeneralPage::RateEntryTexts() const {
  std::vector<std::string> texts;
  if (auto* list = GetDlgItemAs<CComboBox>(kRate)) {
    // Auto is included as entry 0. The result is empty when the control does not exist.
    for (int i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetLBText(i));
  }
  return texts;
}

std::string CGeneralPage::ProfileNameOfSSID(const std::string& ssid) const {
  std::string name = ssid;
  // Scans up to the first entry with an empty name, and later entries with the same SSID override
  // earlier ones.
  for (const ProfileTableEntry& entry : ctx_.profile_table) {
    if (entry.name.empty()) break;
    if (entry.ssid == ssid) name = entry.name;
  }
  return name;
}

void CGeneralPage::LoadLive() {
  ProfileStore& store = ctx_.store;
  const int mode = ctx_.operating_mode;
  int type = store.ReadLive(stored::kNetworkType);
  if (type < 0) type = 0;  // nothing stored
  // Stored type 0 (or nothing stored) selects ad hoc, and 3 selects no entry (-1, which leaves the
  // channel list enabled). Any other value selects infrastructure.
  mode_index_ = type == 0 ? kAdHocIndex : type == 3 ? -1 : kInfrastructureIndex;
  EnableChannelList(mode_index_ != kInfrastructureIndex);
  int channel = store.ReadLive(stored::kChannel);
  // A channel that is zero, negative or not in the table shows the first listed channel.
  channel_index_ = ChannelIndexOf(channels_, channel <= 0 ? 0 : channel);
  ssid_text_ = store.ReadLive(mode, stored::kSSID).substr(0, kMaxSSIDLength);
  // With no live SSID, the status page's profile text is shown instead.
  if (ssid_text_.empty() && ctx_.status) ssid_text_ = ctx_.status->ProfileText();
  profile_text_ = ProfileNameOfSSID(ssid_text_);
  std::array<uint8_t, kRateTableSize> stored{};
  // The hex text fills a zeroed 16-byte table. RateIndexForStored picks a single rate only when
  // exactly one stored rate is offered; otherwise it picks Auto.
  HexTextToBytes(store.ReadLive(mode, stored::kDesiredRate).substr(0, kDesiredRateChars), stored);
  const size_t entries = mode_index_ == kAdHocIndex ? kAdHocRates : kAllRates;
  // The rate list is refilled for the mode before the index is computed, because both use rates_
  // and the same entry limit.
  FillRateList(entries);
  rate_index_ = RateIndexForStored(stored, rates_, entries);
  UpdateData(false);
}

void CGeneralPage::LoadForEditing() {
  switch (Target().Kind()) {
    case EditKind::kNewProfile:
      // Each case fills the fields only on the first activation, so later activations keep the
      // user's edits. The edit case re-checks the channel index and the name every time.
      if (loaded_once_) break;
      UpdateData(true);
      mode_index_ = kInfrastructureIndex;
      channel_index_ = 0;
      ssid_text_ = kNewProfileText;
      profile_text_ = kNewProfileText;
      rate_index_ = 0;
      EnableChannelList(false);
      UpdateData(false);
      break;
    case EditKind::kEditProfile: {
      const ProfileSettings& record = ctx_.edit_record;
      if (!loaded_once_) {
        // Stored type 0 is ad hoc; any other value is infrastructure.
        mode_index_ = record.NetworkType == 0 ? kAdHocIndex : kInfrastructureIndex;
        ssid_text_ = record.SSID.substr(0, kMaxSSIDLength);
        profile_text_ = record.ProfileName;
        // The record holds the stored form (number minus one), so a stored 5 maps to the list
        // position of channel 6.
        channel_index_ = IndexOfStoredChannel(channels_, StoredChannel(record));
      }
      // Keeps the index inside channels_, which is rebuilt on each activation.
      if (channel_index_ < 0 || static_cast<size_t>(channel_index_) >= channels_.size()) channel_index_ = 0;
      if (profile_text_.empty()) profile_text_ = ctx_.edit_profile_name;
      // Rates are not edited per profile, so the list stays at Auto.
      rate_index_ = 0;
      EnableChannelList(mode_index_ != kInfrastructureIndex);
      UpdateData(false);
      break;
    }
    case EditKind::kConnectScanned: {
      const ScanEntry* network = Target().Network();
      if (loaded_once_ || !network) break;
      // infrastructure_mode 1 means infrastructure and any other value ad hoc. A frequency of
      // 2437000 kHz becomes channel 6 and then its list position.
      mode_index_ = network->infrastructure_mode == 1 ? kInfrastructureIndex : kAdHocIndex;
      EnableChannelList(mode_index_ != kInfrastructureIndex);
      channel_index_ = ChannelIndexOf(channels_, ChannelOfFrequency(network->frequency));
      ssid_text_ = network->ssid.substr(0, kMaxSSIDLength);
      profile_text_ = ProfileNameOfSSID(ssid_text_);
      UpdateData(false);
      break;
    }
    case EditKind::kLive:
      break;
  }
  loaded_once_ = true;
}

std::optional<bool> CGeneralPage::ShowsAdHoc() const {
  // Prefers the live combo selection over the field, which may be stale until UpdateData(true)
  // runs.
  if (!IsWindow()) return std::nullopt;
  auto* modes = GetDlgItemAs<CComboBox>(kMode);
  return (modes ? modes->GetCurSel() : mode_index_) == kAdHocIndex;
}

void CGeneralPage::OnModeChange() {
  auto* modes = GetDlgItemAs<CComboBox>(kMode);
  const bool ad_hoc = modes && modes->GetCurSel() == kAdHocIndex;
  EnableChannelList(ad_hoc);
  // Switching mode rebuilds the rate list with that mode's limit and resets it to Auto, since the
  // old index may lie past the new list's end.
  FillRateList(ad_hoc ? kAdHocRates : kAllRates);
  if (auto* rates = GetDlgItemAs<CComboBox>(kRate)) rates->SetCurSel(0);
}

void CGeneralPage::OnProfileSelection() {
  auto* list = GetDlgItemAs<CComboBox>(kProfileSelection);
  if (!list || list->GetCurSel() < 0) return;
  const std::string name = list->GetLBText(list->GetCurSel());
  ProfileStore& store = ctx_.store;
  // A name the store does not find stops here, so the placeholder entries do nothing unless a
  // profile carries that name.
  if (store.FindProfile(name) != 0) return;
  ProfileSettings record;
  store.ReadProfileToApply(record);
  Clock& clock = ctx_.ports.clock;
  clock.SleepMs(10);
  MainWindow* main = ctx_.main_window;
  if (!main) return;
  // The record is applied only once the status page has become active. The sleeps give the switch
  // time, and if another page is still active nothing is applied.
  main->SetActivePagePosition(kStatusPageIndex);
  clock.SleepMs(50);
  if (main->ActivePagePosition() != kStatusPageIndex) return;
  // The worker reads the live record the apply rewrites; the apply starts it again when the record needs it.
  ctx_.Supplicant().StopSupplicantWorker();
  ApplyRecord(ctx_.Access(), record);
}

void CGeneralPage::OnApplyButton() {
  AdapterAccess& access = ctx_.Access();
  SendVendorCommand80(access);
  ctx_.ports.clock.SleepMs(50);
  UpdateData(true);
  // Blanks are trimmed before the empty check, so an all-blank SSID is refused before anything
  // reaches the adapter.
  std::string ssid = TrimmedBlanks(ssid_text_);
  if (ssid.empty()) {
    Warn(kEmptySSIDText);
    return;
  }
  // Everything below changes what the worker reads: it stops first and starts again by the live record.
  ctx_.Supplicant().StopSupplicantWorker();
  // Ad hoc is written as type 0, and infrastructure or -1 as 1. An out-of-range channel index
  // falls back to the first listed channel.
  ApplyNetworkType(access, mode_index_ == kAdHocIndex ? 0 : 1);
  ApplyChannel(access, ChannelAt(channels_, channel_index_));
  if (ssid.size() > kMaxSSIDLength) ssid.resize(kMaxSSIDLength);
  SendThrowAwaySSID(access);
  ApplySSID(access, Bytes(ssid));
  // Rate index 0 (Auto) gives the whole supported table. Index n gives the single rate rates_[n-1]
  // followed by zero bytes.
  RateTable rates = RateSetFor(rate_index_, rates_);
  // A rate set the adapter never reported would leave it without any rate.
  if (!IsEmptyRateSet(rates)) ApplyDesiredRate(access, rates);
  // The profile is saved and then updated with the applied values. The supplicant restarts only
  // after both, since it reads the live record.
  SaveAsProfile();
  UpdateProfile();
  StartSupplicantIfLiveNeeds(ctx_);
  if (mode_index_ != kAdHocIndex) {
    // The site survey page makes its list when first shown.
    if (!ctx_.survey_list && ctx_.main_window) ctx_.main_window->SetActivePagePosition(kSiteSurveyPageIndex);
    if (ctx_.survey_list) ctx_.survey_list->RefillProfileList();
  }
  if (ctx_.main_window) ctx_.main_window->ForgetPresharedKey();
  UpdateData(false);
  // Ends on the status page whatever mode was applied.
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(kStatusPageIndex);
}

void CGeneralPage::SaveAsProfile() {
  UpdateData(true);
  // The profile name of this sheet is no control the user sees: it names the profile of the SSID shown when
  // the page loaded. Applying another SSID must not overwrite that profile, so the name follows the SSID.
  profile_text_ = ProfileNameOfSSID(ssid_text_);
  UpdateData(false);
  ProfileStore& store = ctx_.store;
  // b is the trimmed name to save under. a is the name of the first table entry holding the
  // current SSID; entry 0 is checked even if its name is empty, and the scan stops at the next
  // empty name.
  const std::string b = TrimmedBlanks(profile_text_);
  std::string a;
  for (size_t i = 0; i < ctx_.profile_table.size(); ++i) {
    const ProfileTableEntry& entry = ctx_.profile_table[i];
    if (i > 0 && entry.name.empty()) break;
    if (entry.ssid == ssid_text_) {
      a = entry.name;
      break;
    }
  }
  // A refused name shows its message, and nothing is saved.
  if (auto problem = ProfileNameMessage(ctx_, CheckProfileName(b))) {
    MessageBox(problem->text, problem->caption, kMbOk | kMbIconWarning);
    return;
  }
  ProfileSettings record;
  // With no stored profile for the SSID, a default record gets the current SSID, the stored
  // channel form (channel 6 stored as 5) and the type, with -1 saved as infrastructure. Otherwise
  // the existing record is read and its old name removed, so it can be written again under b.
  if (a.empty() || store.FindProfile(a) != 0) {
    ResetToDefaults(record);
    record.SSID = ssid_text_;
    record.Channel = StoredChannelAt(channels_, channel_index_);
    record.NetworkType = mode_index_ < 0 ? kInfrastructureIndex : mode_index_;
  } else {
    store.ReadProfile(record);
    if (store.UnlinkProfile(a) != 0) {
      ProfileMessage message = ProfileNotFoundMessage(ctx_, a);
      MessageBox(message.text, message.caption, kMbOk | kMbIconWarning);
    }
    store.DeleteProfileKey(a);
  }
  // b is added only if it does not exist yet. If adding fails, the limit message is shown, and the
  // record is written only if b is found afterwards.
  if (store.FindProfile(b) != 0 && store.AddProfile(b) != 0) {
    ProfileMessage message = ProfileLimitMessage(ctx_);
    MessageBox(message.text, message.caption, kMbOk | kMbIconWarning);
  }
  if (store.FindProfile(b) == 0) store.WriteProfile(record);
  // Reloads the table so that later lookups by SSID see the change.
  ctx_.ReloadProfileTable();
}

void CGeneralPage::UpdateProfile() {
  ProfileStore& store = ctx_.store;
  // Only an existing profile under the trimmed name is updated. Its other settings are kept, and
  // the SSID, stored channel and type are replaced.
  if (store.FindProfile(TrimmedBlanks(profile_text_)) != 0) return;
  ProfileSettings record;
  store.ReadProfile(record);
  record.SSID = ssid_text_;
  record.Channel = StoredChannelAt(channels_, channel_index_);
  record.NetworkType = mode_index_ < 0 ? kInfrastructureIndex : mode_index_;
  store.WriteProfile(record);
}

bool CGeneralPage::OnApply() {
  // The main sheet's OK goes straight to the base class; the checks below belong to the profile
  // sheet.
  if (!InProfileSheet()) return CProgramPage::OnApply();
  if (Target().Sheet() && Target().Sheet()->PresharedKeyRefused()) return false;
  // Controls exist only if the page was shown; otherwise the fields hold what loading or a
  // snapshot left in them.
  if (IsWindow()) UpdateData(true);
  if (TrimmedBlanks(ssid_text_).empty()) {
    Warn(kEmptySSIDText);
    return false;
  }
  const EditKind kind = Target().Kind();
  // A new profile needs a name the store takes; an edited one falls back on its SSID (checked by Edit).
  if (kind == EditKind::kNewProfile) {
    if (auto problem = ProfileNameMessage(ctx_, CheckProfileName(profile_text_))) {
      MessageBox(problem->text, problem->caption, kMbOk | kMbIconWarning);
      return false;
    }
  }
  // The whole supported table goes to the adapter whenever the adapter has reported any rate.
  if (!IsEmptyRateSet(rates_)) ApplyDesiredRate(ctx_.Access(), rates_);
  // The SSID is trimmed and cut to kMaxSSIDLength. The channel number comes from the list
  // position, falling back to the first channel when the position is out of range.
  const std::string ssid = TrimmedBlanks(ssid_text_).substr(0, kMaxSSIDLength);
  const int channel = ChannelAt(channels_, channel_index_);
  if (kind == EditKind::kEditProfile || kind == EditKind::kNewProfile) {
    ProfileSettings& record = ctx_.edit_record;
    record.NetworkType = mode_index_ == kAdHocIndex ? 0 : 1;
    // In memory an ad hoc record carries the channel number; the writer stores it one less. An
    // infrastructure record is stored as it stands, one less than the number shown.
    record.Channel = mode_index_ == kAdHocIndex ? channel : channel - 1;
    record.SSID = ssid;
    record.ProfileName = TrimmedBlanks(profile_text_);
  } else if (kind == EditKind::kConnectScanned) {
    if (ScanEntry* network = Target().Network()) {
      network->infrastructure_mode = mode_index_ == kAdHocIndex ? 0 : 1;
      // Channels 1..14 map back to kHz, so channel 11 gives 2412000 + 50000 = 2462000. Any other
      // number gives 0.
      network->frequency = FrequencyOfChannel(channel);
      network->ssid = ssid;
    }
    // Connect saves the profile once the adapter is on the network, under this name for a new SSID.
    connect_profile_name_ = TrimmedBlanks(profile_text_);
  }
  // Cleared so that a later Cancel does not restore the snapshot.
  active_ = false;
  return CProgramPage::OnApply();
}

void CGeneralPage::OnCancel() {
  if (IsWindow()) UpdateData(true);
  if (InProfileSheet()) {
    // The profile sheet drops the General snapshot. The main sheet reloads the live settings,
    // discarding edits that were not applied.
    ctx_.snapshots.Clear(kSnapshotGeneral);
  } else {
    LoadLive();
  }
  // Restores the snapshot only while the page is active and the snapshot holds a profile name.
  if (active_ && !ctx_.snapshots.general.profile_text.empty()) RestoreSnapshot();
  if (InProfileSheet()) active_ = false;
  EnableChannelList(mode_index_ == kAdHocIndex);
  if (IsWindow()) UpdateData(false);
  CProgramPage::OnCancel();
}

void CGeneralPage::SaveSnapshot(PageSnapshots& snapshots) const {
  GeneralSnapshot& slot = snapshots.general;
  // Texts are cut to kSnapshotTextChars. Indices are stored as they stand, including a mode of -1.
  slot.profile_text = profile_text_.substr(0, kSnapshotTextChars);
  slot.ssid_text = ssid_text_.substr(0, kSnapshotTextChars);
  slot.channel = channel_index_;
  slot.rate = rate_index_;
  slot.wireless_mode = mode_index_;
}

// Nothing is range-checked here; the edit case of LoadForEditing clamps the channel index later.
void CGeneralPage::RestoreSnapshot(const PageSnapshots& snapshots) {
  const GeneralSnapshot& slot = snapshots.general;
  profile_text_ = slot.profile_text;
  ssid_text_ = slot.ssid_text;
  channel_index_ = slot.channel;
  rate_index_ = slot.rate;
  mode_index_ = slot.wireless_mode;
}

}  // namespace wlan
