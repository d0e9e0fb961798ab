/*
 * Implements the Advanced page: it moves power saving, fragmentation and RTS thresholds, preamble
 * and transmit power between the dialog controls, the integer members and a stored record, and
 * then on to the adapter. The five bindings_ pair each stored key with a member, a load transform
 * and a save transform. LoadBindings fills members from the live store or the edited record, and
 * SaveBindings writes them back. Control values reach the members through DoDataExchange, called
 * by Read and ShowMembers. The showing_ flag makes the edit handlers ignore notifications raised
 * while the page writes its own controls. Snapshots carry the five bound members across page
 * switches; WMM is kept apart and reverts on leaving without Apply.
 */
#include "ui/pages/advanced_page.h"

#include <algorithm>
#include <climits>

#include "adapter/adapter_access.h"
#include "app/main_window.h"
#include "framework/controls.h"

namespace wlan {
namespace {

using namespace advanced_ids;

// OS version values for which OnInitDialog shows the WMM check box; any other version hides it.
constexpr int kOsWithWmm[] = {6, 7, 8};
// Localized in this order, so a list index is the transmit power level held in tx_power_.
constexpr const char* kTxPowerLevels[] = {"Level 0 (Max Power)", "Level 1", "Level 2", "Level 3 (Min Power)"};
// Pause after the vendor command in OnApplyButton before the other settings are sent.
constexpr uint32_t kCommandSettleMs = 50;
// Fallback texts for preamble list positions 0 to 2, used when the language file lacks their keys.
constexpr const char* kPreambleTexts[] = {"Auto", "Long", "Short"};

// Repairs a level into kTxPowerLevelRange; used in both directions of the binding and before each
// ApplyTxPowerCommand.
constexpr auto RepairedLevel = RepairedBy<kTxPowerLevelRange>;

}  // namespace

// Swaps 1 and 2 and sends everything else to 0, so it is its own inverse on 0..2: position 1 gives
// value 2, and position 5 gives 0.
int PowerSaveValueOfPosition(int position) {
  return position == 1 ? 2 : position == 2 ? 1 : 0;
}
int PowerSavePositionOfValue(int value) {
  return value == 1 ? 2 : value == 2 ? 1 : 0;
}
// Position 0 gives value 2, 1 gives 0 and 2 gives 1; any other position gives 2.
// PreamblePositionOfValue undoes this for values 0..2.
int PreambleValueOfPosition(int position) {
  return position == 1 ? 0 : position == 2 ? 1 : 2;
}
int PreamblePositionOfValue(int value) {
  // Any unknown value, such as 7, shows as position 0, which maps back to stored value 2.
  return value == 0 ? 1 : value == 1 ? 2 : 0;
}

// Returns -1 for empty text or a non-digit first character, so "-5" gives -1. Otherwise digits are
// read up to the first non-digit: "12ab" gives 12, and "99999999999" stops at INT_MAX.
int LeadingNumberSaturated(std::string_view text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at each step keeps number at most INT_MAX, so number * 10 + 9 stays well inside long
    // long.
    number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(number);
}

// Each binding lists its stored key, the member, the stored-to-member transform and the
// member-to-stored transform. Power saving repairs the stored value into its range before mapping
// it to a position. Preamble maps without repair, because an unknown value already falls to
// position 0.
CAdvancedPage::CAdvancedPage(AppContext& context, SettingsTarget target)
    : CProgramPage(context, res::kDlgAdvanced, kAdvancedPageIndex, kAdvancedLabels, target),
      bindings_{{
          {stored::kPowerSaveMode, &power_position_,
           [](int stored) { return PowerSavePositionOfValue(kPowerSaveRange.Repaired(stored)); },
           PowerSaveValueOfPosition},
          {stored::kFragmentationThreshold, &fragmentation_, RepairedBy<kFragmentationRange>,
           RepairedBy<kFragmentationRange>},
          {stored::kRTSThreshold, &rts_, RepairedBy<kRTSRange>, RepairedBy<kRTSRange>},
          {stored::kPreambleMode, &preamble_position_, PreamblePositionOfValue, PreambleValueOfPosition},
          {stored::kTxPowerLevel, &tx_power_, RepairedLevel, RepairedLevel},
      }} {
  HandleCommand(kApply, kBnClicked, [this] { OnApplyButton(); });
  HandleCommand(kCancel, kBnClicked, [this] { OnCancelButton(); });
  // Both edits share the typing check; their focus-loss handlers differ, since only fragmentation
  // also enforces a minimum.
  HandleCommand(kFragmentation, kEnChange, [this] { OnThresholdChange(kFragmentation); });
  HandleCommand(kRts, kEnChange, [this] { OnThresholdChange(kRts); });
  HandleCommand(kFragmentation, kEnKillFocus, [this] { OnFragmentationFocusLost(); });
  HandleCommand(kRts, kEnKillFocus, [this] { OnRtsFocusLost(); });
  // A selection change copies every control into the members at once, so they stay current without
  // Apply.
  HandleCommand(kPowerSaving, kCbnSelChange, [this] { Read(); });
  HandleCommand(kPreamble, kCbnSelChange, [this] { Read(); });
}

void CAdvancedPage::DoDataExchange(DataExchange& dx) {
  dx.ComboIndex(kPowerSaving, power_position_);
  dx.ComboIndex(kPreamble, preamble_position_);
  dx.ComboIndex(kTxPower, tx_power_);
  dx.Check(kWmm, wmm_);
  for (auto [id, member] : {std::pair{kFragmentation, &fragmentation_}, std::pair{kRts, &rts_}}) {
    if (!dx.IsSaving()) {
      dx.Int(id, *member);
      continue;
    }
    // Read saturated: a number too long for the edit's type stays beyond the range, never wraps into it.
    CWnd* edit = GetDlgItem(id);
    // Once one field has failed, the next is not parsed, so only the first error prompts.
    if (!edit || dx.Failed()) continue;
    const std::string text = edit->GetWindowText();
    const int number = LeadingNumberSaturated(text);
    // Rejects empty text, a leading non-digit and any non-digit later on, so "12a" and " 12" both
    // prompt. Only pure digit strings are stored, saturated at INT_MAX.
    if (number < 0 || text.find_first_not_of("0123456789") != std::string::npos) {
      dx.Fail(edit, kPromptParseUInt, kMbOk);
      continue;
    }
    *member = number;
  }
  // On saving, only the list positions are repaired here; the thresholds keep what was typed, and
  // their bounds are left to the edit handlers.
  if (dx.IsSaving()) {
    power_position_ = std::clamp(power_position_, 0, kPowerSaveRange.high);
    tx_power_ = RepairedLevel(tx_power_);
  }
}

void CAdvancedPage::ShowMembers() {
  // Writing the edits raises change notifications; showing_ makes OnThresholdChange and the focus
  // handlers return at once while they come in.
  showing_ = true;
  UpdateData(false);
  showing_ = false;
}

int CAdvancedPage::LiveWmm() const {
  // Any live value other than 1, including a missing or negative one, shows the box unchecked.
  return ctx_.store.ReadLive(stored::kWMMQosMode) == 1 ? 1 : 0;
}

bool CAdvancedPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kRtsSpin)) spin->SetRange(kMinRts, kMaxRts);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kFragmentationSpin))
    spin->SetRange(kMinFragmentation, kMaxFragmentation);
  if (auto* list = GetDlgItemAs<CComboBox>(kPowerSaving)) {
    list->ResetContent();
    const std::string lines = GetUi()->LoadString(kStrPowerSavingModes);
    size_t start = 0;
    // Splits the string on newlines and skips empty pieces. "A\n\nB" adds A and B, and an empty
    // string adds nothing, because start passes the size after the first step.
    while (start <= lines.size()) {
      size_t end = lines.find('\n', start);
      if (end == std::string::npos) end = lines.size();
      if (end > start) list->AddString(std::string_view(lines).substr(start, end - start));
      start = end + 1;
    }
  }
  if (auto* list = GetDlgItemAs<CComboBox>(kPreamble)) {
    // Refilling clears the selection, so the previous one is put back afterwards.
    const int kept = list->GetCurSel();
    list->ResetContent();
    // From index 3 on the fallback is empty, so the list ends at the first key the language file
    // lacks.
    for (int i = 0;; ++i) {
      // Without the language file's entries the list still offers the three types it stands for.
      const std::string_view fallback = i < 3 ? kPreambleTexts[i] : "";
      const std::string text = ctx_.Text("AP_BS_Preamble_" + std::to_string(i), fallback);
      if (text.empty()) break;
      list->AddString(text);
    }
    list->SetCurSel(kept);
  }
  if (auto* list = GetDlgItemAs<CComboBox>(kTxPower)) {
    list->ResetContent();
    for (const char* level : kTxPowerLevels) list->AddString(ctx_.ui.Localize(level));
  }
  tx_power_ = 0;
  const int os = ctx_.Reads().OSVersion();
  // wmm_ is still read from the live store below, even when the box is hidden.
  const bool wmm_offered =
      std::find(std::begin(kOsWithWmm), std::end(kOsWithWmm), os) != std::end(kOsWithWmm);
  if (CWnd* box = GetDlgItem(kWmm)) box->ShowWindow(wmm_offered ? kSwShow : kSwHide);
  wmm_ = LiveWmm();
  ShowMembers();
  return true;
}

bool CAdvancedPage::OnSetActive() {
  // Cleared so that OnKillActive reverts WMM unless Apply runs during this visit.
  applied_ = false;
  const bool result = CProgramPage::OnSetActive();
  if (Target().IsLive()) {
    LoadLive();
  } else {
    // loaded_ tells OnOK that the page was opened, so it applies the page's values rather than
    // defaults.
    LoadForEditing();
    loaded_ = true;
    shown_in_sheet_ = true;
  }
  ShowMembers();
  ctx_.EndQuickConnectCycle();
  return result;
}

void CAdvancedPage::LoadLive() {
  // Each member gets its binding's load transform of the live value, for example a power save
  // value 2 showing as position 1.
  LoadBindings(bindings_, ctx_.store);
  ShowMembers();
}

void CAdvancedPage::LoadForEditing() {
  // Only an existing profile being edited loads the record, and only on the first activation.
  // After OnKillActive sets deactivated_, returning keeps the user's unsaved edits instead of
  // reloading them.
  if (!Target().Network() && Target().Kind() == EditKind::kEditProfile) {
    if (!deactivated_) {
      // Repaired as the live values are: a stored value the controls cannot show never reaches the adapter.
      LoadBindings(bindings_, ctx_.edit_record);
    } else {
      deactivated_ = false;
    }
  }
  // Set to 0 on each activation in the edit sheet, after any record load.
  tx_power_ = 0;
  ShowMembers();
  // In the edit sheet, OnOK commits the values, and WMM belongs to the live record only.
  for (int id : {kApply, kCancel, kWmm}) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(kSwHide);
  }
}

void CAdvancedPage::OnThresholdChange(int id) {
  // Ignored while the page writes its own controls, or while another page is the active one.
  if (showing_ || ctx_.active_page != kAdvancedPageIndex) return;
  CWnd* edit = GetDlgItem(id);
  if (!edit) return;
  const int n = LeadingNumberSaturated(edit->GetWindowText());
  const bool fragmentation = id == kFragmentation;
  const int high = fragmentation ? kMaxFragmentation : kMaxRts;
  // Only the upper bound is checked while typing. For fragmentation, "3000" above
  // kMaxFragmentation warns and shows the maximum. Text not starting with a digit gives -1 and
  // passes.
  if (n <= high) return;
  MessageBox(fragmentation ? kFragmentationWarning : kRtsWarning, std::nullopt, kMbOk);
  // Reading first keeps the other controls' values, which ShowMembers would otherwise overwrite
  // with stale members.
  Read();
  (fragmentation ? fragmentation_ : rts_) = high;
  ShowMembers();
}

void CAdvancedPage::OnFragmentationFocusLost() {
  if (showing_) return;
  Read();
  // Too large is cut back silently; too small warns and is raised to the minimum.
  if (fragmentation_ > kMaxFragmentation) fragmentation_ = kMaxFragmentation;
  if (fragmentation_ < kMinFragmentation) {
    MessageBox(kFragmentationWarning, std::nullopt, kMbOk);
    fragmentation_ = kMinFragmentation;
  }
  ShowMembers();
}

void CAdvancedPage::OnRtsFocusLost() {
  if (showing_) return;
  Read();
  // Only the upper bound is enforced for RTS on focus loss.
  if (rts_ > kMaxRts) rts_ = kMaxRts;
  ShowMembers();
}

void CAdvancedPage::ApplyToAdapter(ProfileSettings& values) {
  AdapterAccess& a = ctx_.Access();
  // SaveBindings fills values through each binding's save transform; the adapter calls then read
  // those repaired fields, while transmit power comes from the member itself.
  SaveBindings(bindings_, values);
  ApplyPowerSaveMode(a, values.PowerSaveMode);
  ApplyFragmentationThreshold(a, values.FragmentationThreshold);
  ApplyRTSThreshold(a, values.RTSThreshold);
  ApplyPreambleMode(a, values.PreambleMode);
  ApplyTxPowerCommand(a, RepairedLevel(tx_power_));
}

void CAdvancedPage::OnApplyButton() {
  AdapterAccess& a = ctx_.Access();
  // Vendor command and settle pause come first; the page's values are then sent in this order.
  SendVendorCommand80(a);
  ctx_.ports.clock.SleepMs(kCommandSettleMs);
  if (ctx_.main_window) ctx_.main_window->ForgetPresharedKey();
  const int authentication = ctx_.store.ReadLive(stored::kAuthenticationMode);
  // For authentication modes above 2 the supplicant worker is stopped here and started again after
  // the settings below.
  if (authentication > 2 && a.supplicant) a.supplicant->StopSupplicantWorker();
  if (!UpdateData(true)) return;
  ProfileSettings applied;
  ApplyToAdapter(applied);
  const std::string name = ctx_.status ? ctx_.status->ProfileText() : std::string();
  // The profile is rewritten only when FindProfile reports 0 for the shown name. The record is
  // read first, so fields other than the bound five keep their stored values.
  if (!name.empty() && ctx_.store.FindProfile(name) == 0) {
    ProfileSettings record;
    ctx_.store.ReadProfile(record);
    SaveBindings(bindings_, record);
    ctx_.store.WriteProfile(record);
  }
  // WMM reaches the adapter only through Apply, as 0 or 1.
  ApplyWMMQosMode(a, wmm_ == 1 ? 1 : 0);
  ShowMembers();
  if (authentication > 2 && a.supplicant) a.supplicant->StartSupplicantWorker();
  // Switches the main window to page position 0, and applied_ keeps the new WMM when the page is
  // left.
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(0);
  applied_ = true;
}

void CAdvancedPage::OnCancelButton() {
  Read();
  // The snapshot is restored, and then LoadLive replaces all five bound members with the live
  // values.
  RestoreSnapshot();
  LoadLive();
  ShowMembers();
}

bool CAdvancedPage::OnKillActive() {
  if (!applied_) {
    // Without Apply the box goes back to the live WMM value, dropping an unapplied tick.
    wmm_ = LiveWmm();
    if (auto* box = GetDlgItemAs<CButton>(kWmm)) box->SetCheck(wmm_);
  }
  SaveSnapshot();
  // Marks the edit-sheet page so that LoadForEditing does not reload the record over the user's
  // edits.
  if (!Target().IsLive()) deactivated_ = true;
  return CProgramPage::OnKillActive();
}

void CAdvancedPage::OnOK() {
  // Nothing is done for the live target, or when the sheet has refused the pre-shared key.
  if (Target().IsLive() || (Target().Sheet() && Target().Sheet()->PresharedKeyRefused())) return;
  AdapterAccess& a = ctx_.Access();
  switch (Target().Kind()) {
    case EditKind::kEditProfile: {
      Read();
      SaveBindings(bindings_, ctx_.edit_record);
      ApplyTxPowerCommand(a, RepairedLevel(tx_power_));
      break;
    }
    case EditKind::kConnectScanned:
    case EditKind::kNewProfile: {
      // A page that was never opened sends defaults: power save 0, both thresholds at their
      // maximum, preamble 0 and transmit power 0.
      if (!loaded_) {
        ApplyPowerSaveMode(a, 0);
        ApplyFragmentationThreshold(a, kMaxFragmentation);
        ApplyRTSThreshold(a, kMaxRts);
        ApplyPreambleMode(a, 0);
        ApplyTxPowerCommand(a, 0);
        break;
      }
      Read();
      ProfileSettings applied;
      ApplyToAdapter(applied);
      // Only a new profile also keeps the values in the edited record; connecting to a scanned
      // network applies them only.
      if (Target().Kind() == EditKind::kNewProfile) SaveBindings(bindings_, ctx_.edit_record);
      break;
    }
    case EditKind::kLive:
      break;
  }
  ShowMembers();
}

void CAdvancedPage::SaveSnapshot(PageSnapshots& snapshots) const {
  // Copies the five bound members; WMM is not part of the snapshot.
  AdvancedSnapshot& s = snapshots.advanced;
  s.power_saving = power_position_;
  s.fragmentation = fragmentation_;
  s.rts = rts_;
  s.preamble = preamble_position_;
  s.tx_power = tx_power_;
}

void CAdvancedPage::RestoreSnapshot(const PageSnapshots& snapshots) {
  const AdvancedSnapshot& s = snapshots.advanced;
  // The list positions are repaired on restore; the thresholds and preamble are taken as saved.
  power_position_ = std::clamp(s.power_saving, 0, 2);
  fragmentation_ = s.fragmentation;
  rts_ = s.rts;
  preamble_position_ = s.preamble;
  tx_power_ = RepairedLevel(s.tx_power);
}

}  // namespace wlan
