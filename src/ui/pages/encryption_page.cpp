/*
 * The Encryption page keeps an EncryptionForm in step with its controls through DoDataExchange and
 * loads it from the live store, the profile record being edited, or a decoded scan entry. Each
 * control event calls Read, asks one rule function to fill an EncryptionView, and hands that view
 * to Present or ApplyView, which fill lists and enable, show or limit controls. OnSetActive needs
 * a fixed order: read, decide whether WPA is offered, offer the lists, load, then show keys and
 * entry format and save the snapshot. The page also serves as the EncryptionCommitView for the
 * EncryptionCommit that Commit builds for Apply and for the profile sheet's OK.
 * suppress_key_change_ is shared by the exchange and the edit handlers.
 */
#include "ui/pages/encryption_page.h"

#include <algorithm>

#include "app/main_window.h"
#include "store/hex_text.h"
#include "store/key_text.h"
#include "store/value_schema.h"
#include "survey/scan_decode.h"
#include "ui/pages/dot1x_setting_dlg.h"

namespace wlan {
namespace {

using namespace encryption_ids;
namespace str = encryption_strings;

}  // namespace

CEncryptionPage::CEncryptionPage(AppContext& context, SettingsTarget target)
    : CProgramPage(context, res::kDlgEncryption, kEncryptionPageIndex, kEncryptionLabels, target) {
  HandleCommand(kAuthentication, kCbnSelChange, [this] { OnAuthenticationChange(); });
  HandleCommand(kDataEncryption, kCbnSelChange, [this] { OnDataEncryptionChange(); });
  HandleCommand(kKeyIndex, kCbnSelChange, [this] { OnKeyIndexChange(); });
  HandleCommand(kKeyLength, kCbnSelChange, [this] { OnKeyLengthChange(); });
  HandleCommand(kHexRadio, kBnClicked, [this] { OnEntryFormatChange(false); });
  HandleCommand(kAsciiRadio, kBnClicked, [this] { OnEntryFormatChange(true); });
  HandleCommand(kHexEdit, kEnChange, [this] { OnHexChange(); });
  HandleCommand(kAsciiEdit, kEnChange, [this] { OnAsciiChange(); });
  // A change of the pre-shared key edit is dropped while suppress_key_change_ is set, so the
  // page's own fill of that edit does not rerun the key rule.
  HandleCommand(kPresharedKey, kEnChange, [this] {
    if (!suppress_key_change_) OnPresharedKeyChange();
  });
  HandleCommand(kKeyVia8021x, kBnClicked, [this] { OnDot1xCheck(); });
  HandleCommand(kConfiguration, kBnClicked, [this] { OnConfiguration(); });
  HandleCommand(kApply, kBnClicked, [this] { OnApplyButton(); });
  HandleCommand(kCancel, kBnClicked, [this] { OnCancelButton(); });
}

void CEncryptionPage::DoDataExchange(DataExchange& dx) {
  // The page's own writes are not the user's edits: change notifications while showing are dropped.
  const bool was = suppress_key_change_;
  // The flag is raised only when data goes into the controls; restoring the earlier value
  // afterwards keeps any suppression an outer caller had already set.
  if (!dx.IsSaving()) suppress_key_change_ = true;
  dx.ComboIndex(kAuthentication, form_.authentication);
  dx.Check(kKeyVia8021x, form_.key_via_8021x);
  dx.ComboIndex(kDataEncryption, form_.data_encryption);
  dx.ComboIndex(kKeyIndex, form_.key_index);
  dx.ComboIndex(kKeyLength, form_.key_length);
  dx.ComboIndex(kEapType, form_.eap);
  dx.Text(kHexEdit, form_.hex_text);
  dx.Text(kAsciiEdit, form_.ascii_text);
  dx.Radio(kHexRadio, form_.entry_format);
  dx.Text(kPresharedKey, form_.psk);
  suppress_key_change_ = was;
  // Indexes as the controls have them; a list without a selection counts as its first item.
  if (dx.IsSaving()) form_.Bound();
}

std::string CEncryptionPage::RecordText(TextValue value) const {
  // Profile kinds read the text from the edited record through the field pointer the schema gives,
  // and a value with no text field yields an empty string. Every other kind reads the live store
  // for the current operating mode.
  if (Target().Kind() == EditKind::kEditProfile || Target().Kind() == EditKind::kNewProfile) {
    std::string ProfileSettings::*field = Describe(value).text;
    return field ? ctx_.edit_record.*field : std::string();
  }
  return ctx_.store.ReadLive(ctx_.operating_mode.load(), value);
}

// ---------------------------------------------------------------- the view

void CEncryptionPage::Enable(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CEncryptionPage::Show(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? kSwShow : kSwHide);
}

void CEncryptionPage::EnableCommit(bool enable) {
  // In a profile sheet the page's own Apply is hidden, so enabling goes to the sheet's OK. Without
  // a sheet or an OK button nothing is changed.
  if (InProfileSheet()) {
    if (CPropertySheet* sheet = GetSheet()) {
      if (CWnd* ok = sheet->GetDlgItem(kIdOk)) ok->EnableWindow(enable);
    }
    return;
  }
  Enable(kApply, enable);
}

void CEncryptionPage::FillList(int id, int string_id) {
  auto* list = GetDlgItemAs<CComboBox>(id);
  if (!list) return;
  list->ResetContent();
  // Each item in the string resource ends with '\n', and text after the last newline is not added.
  // For example "A\nB\n" gives two items, while "A\nB" gives only "A".
  const std::string items = GetUi()->LoadString(string_id);
  size_t start = 0;
  for (size_t end; (end = items.find('\n', start)) != std::string::npos; start = end + 1)
    list->AddString(std::string_view(items).substr(start, end - start));
}

void CEncryptionPage::SetHints(int length_index, bool from_language) {
  static constexpr int kHexStrings[] = {str::kHexHint64, str::kHexHint128, str::kHexHint256};
  static constexpr int kAsciiStrings[] = {str::kAsciiHint64, str::kAsciiHint128, str::kAsciiHint256};
  // Clamping keeps both three-entry tables in range, so an index of -1 (no selection) shows the
  // first hints. With from_language set, the texts from kKeyHints then replace the resource texts.
  const int index = std::clamp(length_index, 0, 2);
  SetDlgItemText(kHexHint, GetUi()->LoadString(kHexStrings[index]));
  SetDlgItemText(kAsciiHint, GetUi()->LoadString(kAsciiStrings[index]));
  if (!from_language) return;
  const KeyHint& hint = kKeyHints[index];
  SetDlgItemText(kHexHint, ctx_.Text(hint.hex.key, hint.hex.text));
  SetDlgItemText(kAsciiHint, ctx_.Text(hint.ascii.key, hint.ascii.text));
}

void CEncryptionPage::ApplyView(const EncryptionView& view) {
  if (view.authentication_list) FillList(kAuthentication, *view.authentication_list);
  if (view.data_list) FillList(kDataEncryption, *view.data_list);
  for (const auto& [id, enable] : view.enabled) Enable(id, enable);
  for (const auto& [id, show] : view.shown) Show(id, show);
  if (view.commit) EnableCommit(*view.commit);
  if (view.wpa_caption) SetDlgItemText(kWpaGroup, GetUi()->LoadString(*view.wpa_caption));
  if (view.hints) SetHints(view.hints->length_index, view.hints->from_language);
  if (view.key_chars) {
    if (auto* ascii = GetDlgItemAs<CEdit>(kAsciiEdit)) ascii->LimitText(static_cast<int>(*view.key_chars));
    // The hex edit gets twice the character limit because each byte takes two hex digits; for
    // example, key_chars 5 limits the ASCII edit to 5 and the hex edit to 10.
    if (auto* hex = GetDlgItemAs<CEdit>(kHexEdit)) hex->LimitText(static_cast<int>(2 * *view.key_chars));
  }
}

void CEncryptionPage::Present(const EncryptionView& view) {
  ApplyView(view);
  ShowMembers();
}

// Callers that pass no method get a default LiveMethod. In the profile sheet only the stored entry
// format from the edited record is filled. On the live page both the repaired method and the raw
// live WEPStatus are passed, so the rules can tell the two apart.
EncryptionSituation CEncryptionPage::Situation(const LiveMethod& repaired) {
  EncryptionSituation s;
  s.in_profile_sheet = InProfileSheet();
  s.editing_profile = Target().Kind() == EditKind::kEditProfile;
  s.rc4_wep_support = ctx_.config.RC4WEPSupport != 0;
  if (s.in_profile_sheet) {
    s.stored_entry_format = ctx_.edit_record.RadioHexString;
  } else {
    s.repaired_authentication = repaired.authentication;
    s.repaired_wep_status = repaired.wep_status;
    s.live_wep_status = ctx_.store.ReadLive(stored::kWEPStatus);
    s.stored_entry_format = ctx_.store.ReadLive(stored::kRadioHexString);
  }
  return s;
}

void CEncryptionPage::ShowMessage(std::string_view text, std::string_view caption, uint32_t type) {
  MessageBox(text, caption, type);
}

int CEncryptionPage::SelectedAuthentication() const {
  const auto* list = GetDlgItemAs<CComboBox>(kAuthentication);
  // When the list control is missing, the form's own index stands in for the selection.
  return list ? list->GetCurSel() : form_.authentication;
}

int CEncryptionPage::SelectedDataEncryption() const {
  const auto* list = GetDlgItemAs<CComboBox>(kDataEncryption);
  return list ? list->GetCurSel() : form_.data_encryption;
}

int CEncryptionPage::SelectedEap() const {
  const auto* list = GetDlgItemAs<CComboBox>(kEapType);
  return list ? list->GetCurSel() : form_.eap;
}

std::string CEncryptionPage::ActiveProfileName() const {
  return ctx_.status ? ctx_.status->ProfileText() : std::string();
}

void CEncryptionPage::ShowStatusPage() {
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(0);
}

EncryptionCommit CEncryptionPage::Commit() {
  // A new commit is built for each Apply or OK. It is bound to this page as its view and to form_,
  // so it works on the form as the page last read it.
  return EncryptionCommit(ctx_.Access(), ctx_.config, ctx_.Dot1x(), *this, form_);
}

// ---------------------------------------------------------------- creation and activation

bool CEncryptionPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  // Clearing these flags lets a page created again load its source again instead of keeping the
  // state of its previous creation.
  form_.dot1x = {};
  suppress_key_change_ = false;
  // A refused key of an earlier load never blocks this one.
  form_.psk_refused = false;
  profile_loaded_ = scan_decoded_ = defaults_set_ = form_.ascii_restored = false;
  form_.wpa_offered = true;
  if (auto* psk = GetDlgItemAs<CEdit>(kPresharedKey)) psk->LimitText(static_cast<int>(kMaxPresharedKeyChars));
  // The key-via-802.1X check is read from the store only for a live target with RC4WEPSupport, and
  // any stored value other than 1 leaves it unchecked.
  if (Target().IsLive() && ctx_.config.RC4WEPSupport)
    form_.key_via_8021x = ctx_.store.ReadLive(stored::kDot1xRC4WEP) == 1 ? 1 : 0;
  FillList(kAuthentication, str::kAuthenticationWithWpa);
  form_.authentication_rows = kAuthenticationRowsWithWpa;
  FillList(kDataEncryption, str::kWepOrNone);
  FillList(kEapType, str::kEapTypes);
  FillList(kKeyIndex, str::kKeyIndexes);
  FillList(kKeyLength, str::kKeyLengths);
  form_.eap = 0;
  form_.key_length = 0;
  ShowMembers();
  EncryptionView view;
  // The starting layout shows the EAP controls, hides the pre-shared key controls and disables the
  // WPA group until a rule says otherwise.
  for (int id : {kEapType, kEapTypeLabel, kConfiguration}) view.Show(id, true);
  for (int id : {kPresharedKeyLabel, kPresharedKey, kPresharedKeyHint}) view.Show(id, false);
  view.EnableWpaGroup(false);
  ApplyView(view);
  // A new profile's snapshot starts at the first item of each list, so a restore before the page
  // is ever left shows index 0.
  if (Target().Kind() == EditKind::kNewProfile) {
    ctx_.snapshots.encryption.authentication = 0;
    ctx_.snapshots.encryption.data_encryption = 0;
    ctx_.snapshots.encryption.key_index = 0;
  }
  return true;
}

bool CEncryptionPage::OnSetActive() {
  const bool result = CProgramPage::OnSetActive();
  SetHints(form_.ClampedLengthIndex(), true);
  if (InProfileSheet()) shown_in_sheet_ = true;
  Read();

  // In the profile-edit sheet the mode being edited decides once the General page has been made.
  const std::optional<bool> general_ad_hoc =
      Target().Sheet() ? Target().Sheet()->GeneralShowsAdHoc() : std::optional<bool>();
  // The first case that applies decides: a live target reads the stored network type, then the
  // General page's mode once it exists, then the edited record (anything but ad hoc offers WPA),
  // then the scanned network's infrastructure flag. Otherwise the previous value stays, which is
  // true after OnInitDialog.
  if (Target().IsLive()) {
    form_.wpa_offered = ctx_.store.ReadLive(stored::kNetworkType) == kNetworkInfrastructure;
  } else if (general_ad_hoc) {
    form_.wpa_offered = !*general_ad_hoc;
  } else if (Target().Kind() == EditKind::kEditProfile) {
    form_.wpa_offered = ctx_.edit_record.NetworkType != kNetworkAdHoc;
  } else if (Target().Kind() == EditKind::kConnectScanned && Target().Network()) {
    form_.wpa_offered = Target().Network()->infrastructure_mode != 0;
  }
  EncryptionView lists;
  // Lists are offered before anything is loaded, so the loaded indexes land in lists of the right
  // length.
  OfferedLists(form_, lists);
  Present(lists);

  if (InProfileSheet()) {
    Show(kApply, false);
    Show(kCancel, false);
    EnableCommit(false);
    ProfileLoad();
    // For an authentication index above Auto in the sheet, the key, entry-format and snapshot
    // steps are skipped, and authentication_for_opener_ is not updated on this path.
    if (form_.authentication > kIndexAuto) {
      EncryptionView view;
      AuthenticationRefresh(form_, Situation(), view);
      Present(view);
      return result;
    }
  } else {
    Enable(kApply, false);
    LiveLoad();
  }
  ShowMembers();
  EncryptionView view;
  ShownKeysAndMethod(form_, Situation(), view);
  Present(view);
  SaveSnapshot();
  EncryptionView entry;
  // The profile sheet passes a default LiveMethod because it does not use the adapter's state.
  ShownEntry(form_, Situation(InProfileSheet() ? LiveMethod() : RepairedLiveMethod(ctx_.Access())), entry);
  Present(entry);
  authentication_for_opener_ = form_.authentication;
  return result;
}

bool CEncryptionPage::OnKillActive() {
  SaveSnapshot();
  form_.entry_format_at_leave = form_.entry_format;
  authentication_for_opener_ = form_.authentication;
  return CProgramPage::OnKillActive();
}

void CEncryptionPage::SaveSnapshot(PageSnapshots& snapshots) const {
  EncryptionSnapshot& s = snapshots.encryption;
  s.authentication = form_.authentication;
  s.data_encryption = form_.data_encryption;
  s.key_index = form_.key_index;
  s.key_length = form_.key_length;
  s.hex_ascii = form_.entry_format;
}

void CEncryptionPage::RestoreSnapshot(const PageSnapshots& snapshots) {
  const EncryptionSnapshot& s = snapshots.encryption;
  // Each value is clamped to its list's range: 0..6 for authentication, 0..1 for data encryption,
  // 0..3 for key index and 0..2 for key length. For example a stored key_index of 5 becomes 3, and
  // any hex_ascii other than 1 becomes 0.
  form_.authentication = std::clamp(s.authentication, 0, 6);
  form_.data_encryption = std::clamp(s.data_encryption, 0, 1);
  form_.key_index = std::clamp(s.key_index, 0, 3);
  form_.key_length = std::clamp(s.key_length, 0, 2);
  form_.entry_format = s.hex_ascii == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- loads

void CEncryptionPage::LiveLoad() {
  EncryptionForm& f = form_;
  const LiveMethod method = RepairedLiveMethod(ctx_.Access());
  const int wep = method.wep_status;
  f.data_encryption = std::clamp(DataEncryptionIndexOf(wep), 0, 1);
  f.authentication = AuthenticationIndexOf(method.authentication);
  // The key is read through RecordText, and only for pre-shared key methods, so the edit keeps its
  // text for the other methods.
  if (IsPresharedKeyMethod(f.authentication)) f.psk = RecordText(stored::kDot1xPassphrase);
  int bits = ctx_.store.ReadLive(stored::kWEPKeyLength);
  // Lengths outside 64..256 fall back to 64; for example 40 becomes 64. A length inside that range
  // that is not 64, 128 or 256 (say 100) passes this check but skips the key reads below.
  if (bits < 64 || bits > 256) bits = 64;
  f.key_length = LengthIndexOfBits(bits);
  int id = ctx_.store.ReadLive(stored::kWEPDefaultKeyId);
  // A default key id outside 0..3 becomes 0. This corrected id is assigned to the form only when
  // encryption is on.
  if (id < 0 || id > 3) id = 0;
  f.eap = ctx_.store.ReadLive(stored::kDot1xProtocol) == 1 ? 1 : 0;
  // No encryption: the page shows no keys, but what is stored stays (viewing never changes stored keys).
  if (wep == kWepOff) {
    f.slots = {};
    return;
  }
  f.key_index = id;
  if (bits == 64 || bits == 128 || bits == 256) {
    for (int i = 0; i < 4; ++i) {
      std::string text = ctx_.store.ReadLiveNamed(ctx_.operating_mode.load(), WEPKeyValueName(bits, i));
      // Stored texts of 100 characters or more are cut to 99 before the placeholder check.
      if (text.size() >= 100) text.resize(99);
      if (text.empty()) continue;
      KeySlot& slot = f.slots[static_cast<size_t>(i)];
      // Without the placeholder mark, the text is taken as hex with the page's current length
      // index. With the mark at the start, the slot is emptied. A mark anywhere else leaves the
      // slot as it was.
      const size_t at = text.find(kPlaceholderMark);
      if (at == std::string::npos) {
        slot.hex = text;
        slot.ascii.clear();
        slot.length_index = f.key_length;
      } else if (at == 0) {
        slot.hex.clear();
        slot.ascii.clear();
      }
    }
  }
  ShowMembers();
}

void CEncryptionPage::ProfileLoad() {
  switch (Target().Kind()) {
    case EditKind::kEditProfile:
      if (!profile_loaded_) LoadEditedRecord();
      break;
    case EditKind::kConnectScanned:
      if (!scan_decoded_) LoadScannedNetwork();
      break;
    case EditKind::kNewProfile:
      if (!defaults_set_) {
        defaults_set_ = true;
        form_.authentication = kIndexAuto;
        form_.data_encryption = kIndexNoEncryption;
        ShowMembers();
      }
      break;
    case EditKind::kLive:
      break;
  }
}

void CEncryptionPage::LoadEditedRecord() {
  EncryptionForm& f = form_;
  profile_loaded_ = true;
  const ProfileSettings& record = ctx_.edit_record;
  f.data_encryption = std::clamp(DataEncryptionIndexOf(record.WEPStatus), 0, 1);
  f.authentication = AuthenticationIndexOf(record.AuthenticationMode);
  // Authentication methods outside the lists' 0..6 range fall back to Auto.
  if (f.authentication < 0 || f.authentication > 6) f.authentication = kIndexAuto;
  f.key_index = std::clamp(record.WEPDefaultKeyId, 0, 3);
  f.eap = record.Dot1xProtocol == 1 ? 1 : 0;
  f.entry_format = record.RadioHexString == 1 ? 1 : 0;
  f.key_via_8021x = record.Dot1xRC4WEP == 1 ? 1 : 0;
  if (IsPresharedKeyMethod(f.authentication)) f.psk = record.Dot1xPassphrase;
  // Methods above Auto disable the key group and return early, so neither the key length nor the
  // keys are loaded for them.
  if (f.authentication > kIndexAuto) {
    EncryptionView view;
    view.EnableKeyGroup(false);
    Present(view);
    return;
  }
  // Keys are loaded only for WEP. Empty or placeholder texts leave their slot unchanged, and every
  // loaded slot records its own position in number.
  if (f.data_encryption == kIndexWep) {
    f.key_length = LengthIndexOfBits(record.WEPKeyLength);
    for (size_t i = 0; i < 4; ++i) {
      const std::string& text = record.WEPKeys[i];
      if (text.empty() || IsPlaceholderKeyText(text)) continue;
      f.slots[i].hex = text;
      f.slots[i].number = static_cast<int>(i);
      // The class the key itself has, spaced or not.
      f.slots[i].length_index = std::max(LengthIndexOfKeyText(text), 0);
    }
  }
  ShowMembers();
}

void CEncryptionPage::LoadScannedNetwork() {
  // The flag is set before the null check, so a missing network is not looked up again until
  // OnInitDialog clears the flag.
  scan_decoded_ = true;
  const ScanEntry* network = Target().Network();
  if (!network) return;
  const SecurityTexts texts =
      DecodeSecurity(network->elements, ScanOptions{ctx_.config.WPAMode, ctx_.config.WPA2Mode, 0});
  const std::string& cipher = texts.cipher;
  auto word = [&](int id) { return GetUi()->LoadString(id); };
  // A None or WEP cipher gives authentication 2, with data encryption 0 when the privacy flag is
  // set and 1 otherwise. TKIP or AES maps the method word to 3..6 (an unknown word gives 3), with
  // AES giving 1 and TKIP 0. Any other cipher gives 2 and 1.
  if (cipher == word(str::kNoneWord) || cipher == word(str::kWepWord)) {
    form_.authentication = 2;
    form_.data_encryption = network->privacy ? 0 : 1;
  } else if (cipher == word(str::kTkipWord) || cipher == word(str::kAesWord)) {
    const std::string& method = texts.authentication;
    form_.authentication = method == word(str::kWpaWord)       ? 3
                           : method == word(str::kWpaPskWord)  ? 4
                           : method == word(str::kWpa2Word)    ? 5
                           : method == word(str::kWpa2PskWord) ? 6
                                                               : 3;
    form_.data_encryption = cipher == word(str::kAesWord) ? 1 : 0;
    form_.eap = 0;
  } else {
    form_.authentication = 2;
    form_.data_encryption = 1;
  }
  ShowMembers();
}

// ---------------------------------------------------------------- events

void CEncryptionPage::OnAuthenticationChange() {
  Read();
  EncryptionView view;
  AuthenticationChange(form_, Situation(), view);
  Present(view);
}

void CEncryptionPage::OnDataEncryptionChange() {
  Read();
  EncryptionView view;
  DataEncryptionChange(form_, Situation(), view);
  Present(view);
}

void CEncryptionPage::OnKeyIndexChange() {
  Read();
  EncryptionView view;
  KeyIndexChange(form_, view);
  Present(view);
}

void CEncryptionPage::OnKeyLengthChange() {
  Read();
  EncryptionView view;
  KeyLengthChange(form_, view);
  Present(view);
}

void CEncryptionPage::OnEntryFormatChange(bool ascii) {
  Read();
  EncryptionView view;
  EntryFormatChange(form_, ascii, view);
  Present(view);
}

void CEncryptionPage::OnAsciiChange() {
  if (suppress_key_change_) return;
  Read();
  EncryptionView view;
  AsciiTyped(form_, view);
  Present(view);
}

void CEncryptionPage::OnHexChange() {
  if (suppress_key_change_) return;
  Read();
  EncryptionView view;
  HexTyped(form_, view);
  Present(view);
}

// Only the key itself is read: the other controls keep what they show.
void CEncryptionPage::OnPresharedKeyChange() {
  if (CWnd* edit = GetDlgItem(kPresharedKey)) form_.psk = edit->GetWindowText();
  EncryptionView view;
  PresharedKeyRule(form_, view);
  // ApplyView is used instead of Present, so the form is not written back into the controls while
  // the user is typing the key.
  ApplyView(view);
}

void CEncryptionPage::OnDot1xCheck() {
  Read();
  EncryptionView view;
  Dot1xCheckRule(form_, view);
  Present(view);
}

void CEncryptionPage::OnConfiguration() {
  CDot1xSettingDlg dialog(ctx_, *this, GetUi()->GetCursorPos());
  const int result = dialog.DoModal();
  // Commit is enabled only when the 802.1X dialog ends with OK; any other result disables it.
  EnableCommit(result == kIdOk);
}

void CEncryptionPage::OnCancelButton() {
  // Cancel throws away the edits by loading the live state again. The hints then come from the
  // resource strings, because from_language is false.
  Read();
  EncryptionView view;
  CancelledView(form_, view);
  ApplyView(view);
  LiveLoad();
  EncryptionView entry;
  EntryFormatDisplay(form_, Situation(RepairedLiveMethod(ctx_.Access())), entry);
  entry.hints = EncryptionView::Hints{form_.ClampedLengthIndex(), false};
  Present(entry);
}

// ---------------------------------------------------------------- committing

void CEncryptionPage::OnApplyButton() {
  Commit().Apply();
}

bool CEncryptionPage::OnApply() {
  // Outside a profile sheet the base handling applies. For a scanned network the record stays
  // null, so the commit writes to the adapter instead.
  if (!InProfileSheet()) return CProgramPage::OnApply();
  ProfileCommitTarget target;
  target.connect_scanned = Target().Kind() == EditKind::kConnectScanned;
  target.network = Target().Network();
  if (!target.connect_scanned) target.record = &ctx_.edit_record;
  // A refusal keeps the sheet open on this page: its opener saves nothing.
  if (Commit().ProfileOk(target)) return CProgramPage::OnApply();
  if (CPropertySheet* sheet = GetSheet()) sheet->SetActivePage(this);
  // After a refusal this page is made active again, and the pre-shared key rule runs again on the
  // edit's current text so the controls match it.
  OnPresharedKeyChange();
  return false;
}

void CEncryptionPage::OnReset() {
  // A reset clears the refusal flag, so a refusal from an earlier load does not block the next
  // one.
  form_.psk_refused = false;
  CProgramPage::OnReset();
}

}  // namespace wlan
