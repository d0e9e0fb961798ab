#include "ui/pages/encryption_page.h"

#include <algorithm>
#include <cctype>

#include "adapter/apply.h"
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

constexpr int kKeyGroupIds[] = {kKeyGroup,      kKeyVia8021x,    kKeyIndex, kKeyLength,
                                kKeyIndexLabel, kKeyLengthLabel, kHexRadio, kAsciiRadio,
                                kHexHint,       kAsciiHint,      kHexEdit,  kAsciiEdit};
constexpr int kWpaGroupIds[] = {kEapType,      kEapTypeLabel,     kConfiguration, kPresharedKeyLabel,
                                kPresharedKey, kPresharedKeyHint, kWpaGroup};
constexpr int kKeyBits[] = {64, 128, 256};
constexpr uint32_t kCommandSettleMs = 50;

int KeyBitsOfLengthIndex(int index) {
  return index >= 0 && index <= 2 ? kKeyBits[index] : 64;
}
int LengthIndexOfBits(int bits) {
  return bits == 128 ? 1 : bits == 256 ? 2 : 0;
}
// TKIP is stored as 4, AES as 6; other stored values are the index itself.
int DataEncryptionIndexOf(int stored) {
  return stored == 4 ? 0 : stored == 6 ? 1 : stored;
}
int StoredCipherOf(int index) {
  return index == 1 ? 6 : 4;
}
bool IsPresharedKeyMethod(int index) {
  return index == kIndexWpaPsk || index == kIndexWpa2Psk;
}
bool IsEapMethod(int index) {
  return index == kIndexWpa || index == kIndexWpa2;
}
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void ResetLiveWEPKeys(AppContext& context) {
  const int mode = context.operating_mode.load();
  for (int bits : kKeyBits) {
    const std::string placeholder = PlaceholderKeyText(bits);
    for (int index = 0; index < 4; ++index)
      context.store.WriteLiveNamed(mode, WEPKeyValueName(bits, index), placeholder);
  }
}

int AuthenticationIndexOf(int stored) {
  return stored == kAuthWpa2 ? kIndexWpa2 : stored == kAuthWpa2Psk ? kIndexWpa2Psk : stored;
}
int StoredAuthenticationOf(int index) {
  return index == kIndexWpa2 ? kAuthWpa2 : index == kIndexWpa2Psk ? kAuthWpa2Psk : index;
}

CEncryptionPage::CEncryptionPage(AppContext& context, SettingsTarget target)
    : CProgramPage(context, res::kDlgEncryption, kEncryptionPageIndex, kEncryptionLabels, target) {
  HandleCommand(kAuthentication, kCbnSelChange, [this] { OnAuthenticationChange(); });
  HandleCommand(kDataEncryption, kCbnSelChange, [this] { OnDataEncryptionChange(); });
  HandleCommand(kKeyIndex, kCbnSelChange, [this] { KeyIndexRule(); });
  HandleCommand(kKeyLength, kCbnSelChange, [this] { KeyLengthRule(); });
  HandleCommand(kHexRadio, kBnClicked, [this] { HexRule(); });
  HandleCommand(kAsciiRadio, kBnClicked, [this] { AsciiRule(); });
  HandleCommand(kHexEdit, kEnChange, [this] { OnHexChange(); });
  HandleCommand(kAsciiEdit, kEnChange, [this] { OnAsciiChange(); });
  HandleCommand(kPresharedKey, kEnChange, [this] {
    if (!suppress_key_change_) PresharedKeyRule();
  });
  HandleCommand(kKeyVia8021x, kBnClicked, [this] { Dot1xCheckRule(); });
  HandleCommand(kConfiguration, kBnClicked, [this] { OnConfiguration(); });
  HandleCommand(kApply, kBnClicked, [this] { OnApplyButton(); });
  HandleCommand(kCancel, kBnClicked, [this] { OnCancelButton(); });
}

void CEncryptionPage::DoDataExchange(DataExchange& dx) {
  // The page's own writes are not the user's edits: change notifications while showing are dropped.
  const bool was = suppress_key_change_;
  if (!dx.IsSaving()) suppress_key_change_ = true;
  dx.ComboIndex(kAuthentication, authentication_);
  dx.Check(kKeyVia8021x, key_via_8021x_);
  dx.ComboIndex(kDataEncryption, data_encryption_);
  dx.ComboIndex(kKeyIndex, key_index_);
  dx.ComboIndex(kKeyLength, key_length_);
  dx.ComboIndex(kEapType, eap_);
  dx.Text(kHexEdit, hex_text_);
  dx.Text(kAsciiEdit, ascii_text_);
  dx.Radio(kHexRadio, entry_format_);
  dx.Text(kPresharedKey, psk_);
  suppress_key_change_ = was;
  if (dx.IsSaving()) {
    // Indexes as the controls have them; a list without a selection counts as its first item.
    authentication_ = std::clamp(authentication_, 0, 6);
    data_encryption_ = std::clamp(data_encryption_, 0, 1);
    key_index_ = std::clamp(key_index_, 0, 3);
    key_length_ = std::clamp(key_length_, 0, 2);
    eap_ = std::clamp(eap_, 0, 1);
    entry_format_ = entry_format_ == 1 ? 1 : 0;
  }
}

std::string CEncryptionPage::RecordText(TextValue value) const {
  if (Target().Kind() == EditKind::kEditProfile || Target().Kind() == EditKind::kNewProfile) {
    std::string ProfileSettings::*field = Describe(value).text;
    return field ? ctx_.edit_record.*field : std::string();
  }
  return ctx_.store.ReadLive(ctx_.operating_mode.load(), value);
}

// ---------------------------------------------------------------- controls

void CEncryptionPage::Enable(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CEncryptionPage::Show(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? kSwShow : kSwHide);
}

void CEncryptionPage::EnableKeyGroup(bool enable) {
  for (int id : kKeyGroupIds) Enable(id, enable);
}

void CEncryptionPage::EnableWpaGroup(bool enable) {
  for (int id : kWpaGroupIds) Enable(id, enable);
}

void CEncryptionPage::ShowEapControls() {
  if (!wpa_offered_) return;
  for (int id : {kEapType, kEapTypeLabel, kConfiguration}) Show(id, true);
  for (int id : {kPresharedKeyLabel, kPresharedKey, kPresharedKeyHint}) Show(id, false);
}

void CEncryptionPage::ShowPresharedKeyControls() {
  if (!wpa_offered_) return;
  for (int id : {kEapType, kEapTypeLabel, kConfiguration}) Show(id, false);
  for (int id : {kPresharedKeyLabel, kPresharedKey, kPresharedKeyHint}) Show(id, true);
}

void CEncryptionPage::EnableCommit(bool enable) {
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
  const std::string items = GetUi()->LoadString(string_id);
  size_t start = 0;
  for (size_t end; (end = items.find('\n', start)) != std::string::npos; start = end + 1)
    list->AddString(std::string_view(items).substr(start, end - start));
}

void CEncryptionPage::SetGroupCaption(int string_id) {
  SetDlgItemText(kWpaGroup, GetUi()->LoadString(string_id));
}

void CEncryptionPage::SetHints(bool from_language) {
  const int index = ClampedLengthIndex();
  static constexpr int kHexStrings[] = {str::kHexHint64, str::kHexHint128, str::kHexHint256};
  static constexpr int kAsciiStrings[] = {str::kAsciiHint64, str::kAsciiHint128, str::kAsciiHint256};
  SetDlgItemText(kHexHint, GetUi()->LoadString(kHexStrings[index]));
  SetDlgItemText(kAsciiHint, GetUi()->LoadString(kAsciiStrings[index]));
  if (!from_language) return;
  const KeyHint& hint = kKeyHints[index];
  SetDlgItemText(kHexHint, ctx_.Text(hint.hex.key, hint.hex.text));
  SetDlgItemText(kAsciiHint, ctx_.Text(hint.ascii.key, hint.ascii.text));
}

void CEncryptionPage::WriteEdit(int id, const std::string& text) {
  suppress_key_change_ = true;
  SetDlgItemText(id, text);
  suppress_key_change_ = false;
}

int CEncryptionPage::ShowMessage(std::string_view text, std::string_view caption, uint32_t type) {
  return MessageBox(text, caption, type);
}

int CEncryptionPage::LengthIndexOfSlot(const KeySlot& slot) const {
  const int own = LengthIndexOfKeyText(slot.hex);
  return own >= 0 ? own : std::clamp(slot.length_index, 0, 2);
}

// ---------------------------------------------------------------- creation and activation

bool CEncryptionPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  dot1x_ = {};
  suppress_key_change_ = false;
  // A refused key of an earlier load never blocks this one.
  psk_refused_ = false;
  profile_loaded_ = scan_decoded_ = defaults_set_ = ascii_restored_ = false;
  wpa_offered_ = 1;
  if (auto* psk = GetDlgItemAs<CEdit>(kPresharedKey)) psk->LimitText(static_cast<int>(kMaxPresharedKeyChars));
  if (Target().IsLive() && ctx_.config.RC4WEPSupport)
    key_via_8021x_ = ctx_.store.ReadLive(stored::kDot1xRC4WEP) == 1 ? 1 : 0;
  FillList(kAuthentication, str::kAuthenticationWithWpa);
  FillList(kDataEncryption, str::kWepOrNone);
  FillList(kEapType, str::kEapTypes);
  FillList(kKeyIndex, str::kKeyIndexes);
  FillList(kKeyLength, str::kKeyLengths);
  eap_ = 0;
  key_length_ = 0;
  ShowMembers();
  ShowEapControls();
  EnableWpaGroup(false);
  if (Target().Kind() == EditKind::kNewProfile) {
    ctx_.snapshots.encryption.authentication = 0;
    ctx_.snapshots.encryption.data_encryption = 0;
    ctx_.snapshots.encryption.key_index = 0;
  }
  return true;
}

bool CEncryptionPage::OnSetActive() {
  const bool result = CProgramPage::OnSetActive();
  SetHints(true);
  if (InProfileSheet()) shown_in_sheet_ = true;
  Read();

  // In the profile-edit sheet the mode being edited decides once the General page has been made.
  const std::optional<bool> general_ad_hoc =
      Target().Sheet() ? Target().Sheet()->GeneralShowsAdHoc() : std::optional<bool>();
  if (Target().IsLive()) {
    wpa_offered_ = ctx_.store.ReadLive(stored::kNetworkType) == 1 ? 1 : 0;
  } else if (general_ad_hoc) {
    wpa_offered_ = *general_ad_hoc ? 0 : 1;
  } else if (Target().Kind() == EditKind::kEditProfile) {
    wpa_offered_ = ctx_.edit_record.NetworkType != 0 ? 1 : 0;
  } else if (Target().Kind() == EditKind::kConnectScanned && Target().Network()) {
    wpa_offered_ = Target().Network()->infrastructure_mode != 0 ? 1 : 0;
  }
  if (authentication_ == 1) Enable(kDataEncryption, false);
  if (wpa_offered_) {
    FillList(kAuthentication, str::kAuthenticationWithWpa);
    FillList(kDataEncryption, str::kTkipOrAes);
  } else {
    FillList(kAuthentication, str::kAuthenticationWithoutWpa);
    FillList(kDataEncryption, str::kWepOrNone);
    if (authentication_ > 2) authentication_ = 2;
  }
  ShowMembers();

  if (InProfileSheet()) {
    Show(kApply, false);
    Show(kCancel, false);
    EnableCommit(false);
    ProfileLoad();
    if (authentication_ > 2) {
      AuthenticationRefresh();
      ShowMembers();
      return result;
    }
  } else {
    Enable(kApply, false);
    LiveLoad();
  }
  ShowMembers();
  KeyIndexRule();
  AuthenticationRefresh();
  TextLimits();
  KeyLengthRefresh();
  if (authentication_ > 2 || data_encryption_ == 1) EnableKeyGroup(false);
  PresharedKeyRule();
  SaveSnapshot();
  Dot1xCheckRule();
  EntryFormatDisplay();
  KeyGating();
  ShowMembers();
  authentication_for_opener_ = authentication_;
  return result;
}

bool CEncryptionPage::OnKillActive() {
  SaveSnapshot();
  entry_format_at_leave_ = entry_format_;
  authentication_for_opener_ = authentication_;
  return CProgramPage::OnKillActive();
}

void CEncryptionPage::SaveSnapshot(PageSnapshots& snapshots) const {
  EncryptionSnapshot& s = snapshots.encryption;
  s.authentication = authentication_;
  s.data_encryption = data_encryption_;
  s.key_index = key_index_;
  s.key_length = key_length_;
  s.hex_ascii = entry_format_;
}

void CEncryptionPage::RestoreSnapshot(const PageSnapshots& snapshots) {
  const EncryptionSnapshot& s = snapshots.encryption;
  authentication_ = std::clamp(s.authentication, 0, 6);
  data_encryption_ = std::clamp(s.data_encryption, 0, 1);
  key_index_ = std::clamp(s.key_index, 0, 3);
  key_length_ = std::clamp(s.key_length, 0, 2);
  entry_format_ = s.hex_ascii == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- loads

void CEncryptionPage::LiveLoad() {
  AdapterAccess& a = ctx_.Access();
  int wep = ctx_.store.ReadLive(stored::kWEPStatus);
  if (wep < 0 || wep > 7) {
    ApplyWEPStatus(a, 1);
    wep = 1;
  }
  data_encryption_ = std::clamp(DataEncryptionIndexOf(wep), 0, 1);
  int stored = ctx_.store.ReadLive(stored::kAuthenticationMode);
  // A stored value whose index the list does not have (8, or anything outside 0..7) is repaired as Auto.
  if (stored < 0 || stored > 7 || AuthenticationIndexOf(stored) > 6) {
    ApplyAuthenticationMode(a, 2);
    stored = 2;
  }
  authentication_ = AuthenticationIndexOf(stored);
  if (IsPresharedKeyMethod(authentication_)) psk_ = RecordText(stored::kDot1xPassphrase);
  int bits = ctx_.store.ReadLive(stored::kWEPKeyLength);
  if (bits < 64 || bits > 256) bits = 64;
  key_length_ = LengthIndexOfBits(bits);
  int id = ctx_.store.ReadLive(stored::kWEPDefaultKeyId);
  if (id < 0 || id > 3) id = 0;
  int protocol = ctx_.store.ReadLive(stored::kDot1xProtocol);
  eap_ = protocol == 1 ? 1 : 0;
  // No encryption: the page shows no keys, but what is stored stays (viewing never changes stored keys).
  if (wep == 1) {
    slots_ = {};
    return;
  }
  key_index_ = id;
  if (bits == 64 || bits == 128 || bits == 256) {
    for (int i = 0; i < 4; ++i) {
      std::string text = ctx_.store.ReadLiveNamed(ctx_.operating_mode.load(), WEPKeyValueName(bits, i));
      if (text.size() >= 100) text.resize(99);
      if (text.empty()) continue;
      KeySlot& slot = slots_[static_cast<size_t>(i)];
      const size_t at = text.find(kPlaceholderMark);
      if (at == std::string::npos) {
        slot.hex = text;
        slot.ascii.clear();
        slot.length_index = key_length_;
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
        authentication_ = 2;
        data_encryption_ = 1;
        ShowMembers();
      }
      break;
    case EditKind::kLive:
      break;
  }
}

void CEncryptionPage::LoadEditedRecord() {
  profile_loaded_ = true;
  const ProfileSettings& record = ctx_.edit_record;
  data_encryption_ = std::clamp(DataEncryptionIndexOf(record.WEPStatus), 0, 1);
  authentication_ = AuthenticationIndexOf(record.AuthenticationMode);
  if (authentication_ < 0 || authentication_ > 6) authentication_ = 2;
  key_index_ = std::clamp(record.WEPDefaultKeyId, 0, 3);
  eap_ = record.Dot1xProtocol == 1 ? 1 : 0;
  entry_format_ = record.RadioHexString == 1 ? 1 : 0;
  key_via_8021x_ = record.Dot1xRC4WEP == 1 ? 1 : 0;
  if (IsPresharedKeyMethod(authentication_)) psk_ = record.Dot1xPassphrase;
  if (authentication_ > 2) {
    EnableKeyGroup(false);
    ShowMembers();
    return;
  }
  if (data_encryption_ == 0) {
    key_length_ = LengthIndexOfBits(record.WEPKeyLength);
    for (size_t i = 0; i < 4; ++i) {
      const std::string& text = record.WEPKeys[i];
      if (text.empty() || IsPlaceholderKeyText(text)) continue;
      slots_[i].hex = text;
      slots_[i].number = static_cast<int>(i);
      // The class the key itself has, spaced or not.
      slots_[i].length_index = std::max(LengthIndexOfKeyText(text), 0);
    }
  }
  ShowMembers();
}

void CEncryptionPage::LoadScannedNetwork() {
  scan_decoded_ = true;
  const ScanEntry* network = Target().Network();
  if (!network) return;
  const SecurityTexts texts =
      DecodeSecurity(network->elements, ScanOptions{ctx_.config.WPAMode, ctx_.config.WPA2Mode, 0});
  const std::string& cipher = texts.cipher;
  auto word = [&](int id) { return GetUi()->LoadString(id); };
  if (cipher == word(str::kNoneWord) || cipher == word(str::kWepWord)) {
    authentication_ = 2;
    data_encryption_ = network->privacy ? 0 : 1;
  } else if (cipher == word(str::kTkipWord) || cipher == word(str::kAesWord)) {
    const std::string& method = texts.authentication;
    authentication_ = method == word(str::kWpaWord)       ? 3
                      : method == word(str::kWpaPskWord)  ? 4
                      : method == word(str::kWpa2Word)    ? 5
                      : method == word(str::kWpa2PskWord) ? 6
                                                          : 3;
    data_encryption_ = cipher == word(str::kAesWord) ? 1 : 0;
    eap_ = 0;
  } else {
    authentication_ = 2;
    data_encryption_ = 1;
  }
  ShowMembers();
}

// ---------------------------------------------------------------- authentication and data encryption

void CEncryptionPage::OnAuthenticationChange() {
  Read();
  Enable(kDataEncryption, true);
  const int caption = authentication_ >= 5 ? str::kWpa2Caption : str::kWpaCaption;
  wpa_state_ = 0;
  EnableWpaGroup(false);
  switch (authentication_) {
    case kIndexOpen:
      if (Target().IsLive()) {
        const int wep = ctx_.store.ReadLive(stored::kWEPStatus);
        data_encryption_ = wep >= 0 && wep <= 1 ? wep : 0;
      }
      ShowMembers();
      break;
    case kIndexShared:
      Enable(kDataEncryption, false);
      data_encryption_ = 0;
      ShowMembers();
      break;
    case kIndexWpa:
    case kIndexWpa2:
      EnterWpaState(1, caption);
      EnableCommit(true);
      for (int id : {kEapType, kEapTypeLabel, kConfiguration}) Enable(id, true);
      data_encryption_ = authentication_ == 5 ? 1 : 0;
      ShowMembers();
      return;
    case kIndexWpaPsk:
    case kIndexWpa2Psk:
      EnterWpaState(2, caption);
      for (int id : {kEapType, kEapTypeLabel, kConfiguration}) Show(id, false);
      data_encryption_ = authentication_ == 6 ? 1 : 0;
      ShowMembers();
      PresharedKeyRule();
      return;
    default:
      break;
  }
  ShowEapControls();
  FillList(kDataEncryption, str::kWepOrNone);
  ShowMembers();
  OnDataEncryptionChange();
}

// WPA with 802.1X (state 1) or with a pre-shared key (state 2): the WPA group shown and enabled with its
// caption, TKIP or AES offered, the WEP keys out of use.
void CEncryptionPage::EnterWpaState(int state, int caption) {
  wpa_state_ = state;
  SetGroupCaption(caption);
  if (state == 1)
    ShowEapControls();
  else
    ShowPresharedKeyControls();
  EnableWpaGroup(true);
  FillList(kDataEncryption, str::kTkipOrAes);
  EnableKeyGroup(false);
}

void CEncryptionPage::AuthenticationRefresh() {
  Enable(kDataEncryption, true);
  const int caption = authentication_ >= 5 ? str::kWpa2Caption : str::kWpaCaption;
  wpa_state_ = 0;
  EnableWpaGroup(false);
  switch (authentication_) {
    case kIndexOpen:
    case kIndexShared:
      if (Target().IsLive()) {
        const int wep = ctx_.store.ReadLive(stored::kWEPStatus);
        data_encryption_ = wep >= 0 && wep <= 1 ? wep : authentication_ == 1 ? 1 : 0;
      }
      if (authentication_ == 1) {
        Enable(kDataEncryption, false);
        data_encryption_ = 0;
      }
      break;
    case kIndexWpa:
    case kIndexWpa2:
      EnterWpaState(1, caption);
      if (!InProfileSheet()) Enable(kApply, true);
      ShowMembers();
      return;
    case kIndexWpaPsk:
    case kIndexWpa2Psk:
      EnterWpaState(2, caption);
      ShowMembers();
      PresharedKeyRule();
      ShowMembers();
      return;
    default:
      break;
  }
  ShowEapControls();
  FillList(kDataEncryption, str::kWepOrNone);
  ShowMembers();
  if (data_encryption_ == 0) {
    KeyGating();
    EnableKeyGroup(true);
    Enable(kKeyVia8021x, authentication_ != 1);
  } else {
    EnableKeyGroup(false);
    EnableCommit(true);
  }
}

void CEncryptionPage::OnDataEncryptionChange() {
  Read();
  if (wpa_state_ != 0) {
    eap_ = 0;
    ShowMembers();
    return;
  }
  if (data_encryption_ == 0) {
    KeyGating();
    EnableKeyGroup(true);
    AsciiRule();
    if (authentication_ == 0 || authentication_ == 2) {
      Enable(kKeyVia8021x, true);
    } else {
      key_via_8021x_ = 0;
      ShowMembers();
      Enable(kKeyVia8021x, false);
    }
    return;
  }
  EnableKeyGroup(false);
  EnableCommit(true);
  EnableWpaGroup(false);
}

// ---------------------------------------------------------------- keys

void CEncryptionPage::KeyGating() {
  if (authentication_ >= 3 || data_encryption_ != 0) return;
  EnableCommit(IsValidKeyTextLength(Current().hex.size(), ClampedLengthIndex()));
}

void CEncryptionPage::TextLimits() {
  if (authentication_ > 2) return;
  const size_t n = KeyBytesOfLengthIndex(ClampedLengthIndex());
  if (auto* ascii = GetDlgItemAs<CEdit>(kAsciiEdit)) ascii->LimitText(static_cast<int>(n));
  if (auto* hex = GetDlgItemAs<CEdit>(kHexEdit)) hex->LimitText(static_cast<int>(2 * n));
  if (ascii_text_.size() > n) {
    ascii_text_.resize(n);
    WriteEdit(kAsciiEdit, ascii_text_);
  }
  if (hex_text_.size() > 2 * n) {
    hex_text_.resize(2 * n);
    WriteEdit(kHexEdit, hex_text_);
  }
}

void CEncryptionPage::OnAsciiChange() {
  if (suppress_key_change_) return;
  Read();
  if (ascii_text_.empty()) {
    hex_text_.clear();
    ShowMembers();
    return;
  }
  // The mask stands for the stored key: the slot stays as it is.
  if (std::all_of(ascii_text_.begin(), ascii_text_.end(), [](char c) { return c == kKeyMaskChar; })) return;
  Current().ascii = ascii_text_;
  hex_text_ = AsciiToHex(ascii_text_);
  ShowMembers();
  OnHexChange();
}

void CEncryptionPage::OnHexChange() {
  if (suppress_key_change_) return;
  Read();
  KeySlot& slot = Current();
  slot.length_index = ClampedLengthIndex();
  // Every character is checked, pasted text too: only hex digits and the mask stay.
  const std::string kept = FilterHexKeyText(hex_text_);
  if (kept != hex_text_) {
    hex_text_ = kept;
    WriteEdit(kHexEdit, hex_text_);
  }
  if (!IsMaskText(hex_text_)) slot.hex = hex_text_;
  EnableCommit(IsValidKeyTextLength(slot.hex.size(), ClampedLengthIndex()));
  ShowMembers();
}

void CEncryptionPage::HexRule() {
  EntryFormatRule(false);
}

void CEncryptionPage::AsciiRule() {
  EntryFormatRule(true);
}

void CEncryptionPage::EntryFormatRule(bool ascii) {
  Read();
  const size_t stored = Current().hex.size();
  hex_text_ = ascii ? std::string() : std::string(HexMaskLength(stored), kKeyMaskChar);
  ascii_text_ = ascii ? std::string(AsciiMaskLength(stored), kKeyMaskChar) : std::string();
  Current().number = key_index_;
  Current().length_index = ClampedLengthIndex();
  TextLimits();
  entry_format_ = ascii ? 1 : 0;
  Enable(kHexHint, !ascii);
  Enable(kHexEdit, !ascii);
  Enable(kAsciiHint, ascii);
  Enable(kAsciiEdit, ascii);
  ShowMembers();
}

void CEncryptionPage::KeyIndexRule() {
  Read();
  const KeySlot kept = Current();
  hex_text_.clear();
  ascii_text_.clear();
  WriteEdit(kHexEdit, {});
  WriteEdit(kAsciiEdit, {});
  if (kept.hex.empty()) {
    ShowMembers();
  } else if (entry_format_ == 1) {
    key_length_ = std::clamp(kept.length_index, 0, 2);
    ascii_text_ = std::string(KeyBytesOfLengthIndex(key_length_), kKeyMaskChar);
    ShowMembers();
    AsciiRule();
  } else {
    hex_text_ = std::string(kept.hex.size(), kKeyMaskChar);
    ShowMembers();
    HexRule();
  }
  KeySlot& slot = Current();
  slot.number = key_index_;
  ShowMembers();
  slot.hex = kept.hex;
  slot.ascii = kept.ascii;
  KeyGating();
}

void CEncryptionPage::KeyLengthRule() {
  Read();
  Current().length_index = ClampedLengthIndex();
  SetHints(true);
  for (KeySlot& slot : slots_) {
    slot.ascii.clear();
    slot.hex.clear();
  }
  ascii_text_.clear();
  hex_text_.clear();
  TextLimits();
  KeyGating();
  ShowMembers();
}

void CEncryptionPage::KeyLengthRefresh() {
  SetHints(true);
  TextLimits();
  KeyGating();
  ShowMembers();
}

void CEncryptionPage::EntryFormatDisplay() {
  const KeySlot& slot = Current();
  const size_t a = slot.ascii.size();
  const size_t h = slot.hex.size();
  auto show_ascii = [&](size_t mask) {
    hex_text_.clear();
    ascii_text_ = std::string(mask, kKeyMaskChar);
    entry_format_ = 1;
    Enable(kHexHint, false);
    Enable(kHexEdit, false);
    Enable(kAsciiHint, true);
    Enable(kAsciiEdit, true);
  };
  auto show_hex = [&](size_t mask) {
    ascii_text_.clear();
    hex_text_ = std::string(mask, kKeyMaskChar);
    entry_format_ = 0;
    Enable(kHexHint, true);
    Enable(kHexEdit, true);
    Enable(kAsciiHint, false);
    Enable(kAsciiEdit, false);
  };
  if (InProfileSheet()) {
    if (Target().Kind() == EditKind::kEditProfile && !ascii_restored_) {
      ascii_restored_ = true;
      entry_format_at_leave_ = ctx_.edit_record.RadioHexString == 1 ? 1 : 0;
      if (entry_format_at_leave_ == 1) {
        KeySlot& current = Current();
        std::vector<uint8_t> bytes = KeyBytesOfHexText(current.hex);
        const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
        current.ascii.assign(bytes.begin(), end);
      }
    }
    if (authentication_ == 0 && data_encryption_ == 1 && (a != 0 || h != 0)) {
      data_encryption_ = 0;
      EnableKeyGroup(true);
      if (a != 0) {
        show_ascii(a);
      } else {
        show_hex(h);
      }
    }
    if (authentication_ >= 3 || data_encryption_ == 1) {
      ShowMembers();
      return;
    }
    if (entry_format_at_leave_ == 1) {
      if (!Current().ascii.empty()) show_ascii(Current().ascii.size());
    } else if (!Current().hex.empty()) {
      const size_t mask = HexMaskLength(Current().hex.size());
      show_hex(mask == Current().hex.size() && LengthIndexOfKeyText(Current().hex) < 0 ? 10 : mask);
    }
    ShowMembers();
    return;
  }

  AdapterAccess& access = ctx_.Access();
  int stored = ctx_.store.ReadLive(stored::kAuthenticationMode);
  if (stored < 0 || stored > 7 || AuthenticationIndexOf(stored) > 6) {
    ApplyAuthenticationMode(access, 2);
    stored = 2;
  }
  int wep = ctx_.store.ReadLive(stored::kWEPStatus);
  if (wep < 0 || wep > 7) {
    ApplyWEPStatus(access, 1);
    wep = 1;
  }
  authentication_ = AuthenticationIndexOf(stored);
  data_encryption_ = std::clamp(DataEncryptionIndexOf(wep), 0, 1);
  ShowMembers();
  AuthenticationRefresh();
  if (authentication_ >= 3) {
    EnableKeyGroup(false);
    return;
  }
  if (Current().ascii.empty() && Current().hex.empty()) {
    EnableKeyGroup(false);
    EnableWpaGroup(key_via_8021x_ == 1 && ctx_.config.RC4WEPSupport);
    if (data_encryption_ == 0) Enable(kKeyVia8021x, true);
    return;
  }
  stored_entry_format_ = ctx_.store.ReadLive(stored::kRadioHexString);
  EnableWpaGroup(false);
  if (stored_entry_format_ == 2) {
    stored_entry_format_ = !Current().ascii.empty() ? 1 : !Current().hex.empty() ? 0 : 2;
  }
  if (stored_entry_format_ == 1) {
    show_ascii(AsciiMaskLength(Current().hex.size()));
  } else if (stored_entry_format_ == 0) {
    show_hex(HexMaskLength(Current().hex.size()));
  } else {
    return;
  }
  ShowMembers();
}

void CEncryptionPage::PresharedKeyRule() {
  if (CWnd* edit = GetDlgItem(kPresharedKey)) psk_ = edit->GetWindowText();
  if (psk_.size() > 99) psk_.resize(99);
  auto* list = GetDlgItemAs<CComboBox>(kAuthentication);
  const int selection = list ? list->GetCurSel() : authentication_;
  psk_refused_ = false;
  if (!IsPresharedKeyMethod(selection)) return;
  if (psk_.size() < 8) {
    psk_refused_ = true;
    EnableCommit(false);
    return;
  }
  psk_refused_ = psk_.size() >= kMaxPresharedKeyChars;
  EnableCommit(true);
}

void CEncryptionPage::Dot1xCheckRule() {
  auto* box = GetDlgItemAs<CButton>(kKeyVia8021x);
  const bool checked = box && box->GetCheck() == 1;
  Read();
  if (authentication_ >= 3 || data_encryption_ == 1) return;
  const int entry_hint = entry_format_ == 0 ? kHexHint : kAsciiHint;
  const int entry_edit = entry_format_ == 0 ? kHexEdit : kAsciiEdit;
  for (int id : {entry_hint, entry_edit, kHexRadio, kAsciiRadio, kKeyIndexLabel, kKeyLengthLabel, kKeyIndex,
                 kKeyLength})
    Enable(id, !checked);
  EnableWpaGroup(data_encryption_ == 0 && checked);
  SetGroupCaption(checked ? str::kDot1xCaption : str::kWpaCaption);
}

void CEncryptionPage::OnConfiguration() {
  CDot1xSettingDlg dialog(ctx_, *this, GetUi()->GetCursorPos());
  const int result = dialog.DoModal();
  EnableCommit(result == kIdOk);
}

void CEncryptionPage::OnCancelButton() {
  Read();
  if (authentication_ > 2) {
    FillList(kDataEncryption, str::kTkipOrAes);
    EnableKeyGroup(false);
  } else {
    FillList(kDataEncryption, str::kWepOrNone);
    EnableWpaGroup(false);
    if (data_encryption_ == 1) {
      EnableKeyGroup(false);
    } else {
      for (int id : {kKeyGroup, kKeyIndex, kKeyLength, kKeyIndexLabel, kKeyLengthLabel}) Enable(id, true);
    }
  }
  psk_refused_ = false;
  LiveLoad();
  EntryFormatDisplay();
  SetHints(false);
  ShowMembers();
}

// ---------------------------------------------------------------- committing (main sheet)

void CEncryptionPage::StopWorker() {
  if (ctx_.Access().supplicant) ctx_.Access().supplicant->StopSupplicantWorker();
}

void CEncryptionPage::StartWorker() {
  if (ctx_.Access().supplicant) ctx_.Access().supplicant->StartSupplicantWorker();
}

void CEncryptionPage::WaitAfterCommand() {
  SendVendorCommand80(ctx_.Access());
  ctx_.ports.clock.SleepMs(kCommandSettleMs);
}

bool CEncryptionPage::SlotKey(const KeySlot& slot, std::vector<uint8_t>& bytes) const {
  if (slot.hex.empty() || IsMaskText(slot.hex)) return false;
  bytes = KeyBytesOfHexText(slot.hex);
  return !bytes.empty();
}

void CEncryptionPage::OnApplyButton() {
  AdapterAccess& a = ctx_.Access();
  WaitAfterCommand();
  Read();
  if (wpa_state_ != 0 && authentication_ > 2) {
    WaitAfterCommand();
    if (IsEapMethod(authentication_) && !Configured()) {
      ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return;
    }
    if (IsPresharedKeyMethod(authentication_) && (psk_.size() < 8 || psk_.size() >= kMaxPresharedKeyChars)) {
      ShowMessage(kPresharedKeyLengthMessage, "Warning!", kMbIconWarning);
      psk_refused_ = true;
      return;
    }
    WpaCommit();
    SetConfigured(false);
    return;
  }

  if (ctx_.config.RC4WEPSupport && key_via_8021x_ == 1) {
    ctx_.store.WriteLive(a.Mode(), stored::kDot1xRC4WEP, 1);
    if (!Configured()) {
      ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return;
    }
    WpaCommit();
    if (ctx_.store.ReadLive(stored::kNetworkType) != 1) return;
  } else if (ctx_.config.RC4WEPSupport) {
    ctx_.store.WriteLive(a.Mode(), stored::kDot1xRC4WEP, 0);
  }
  // Leaving WPA for WEP: the worker must not run on while the WEP settings change under it.
  StopWorker();
  Read();
  RecordKeyFormat(a, entry_format_);
  const AdapterReads reads = ctx_.Reads();
  const std::optional<std::array<uint8_t, 6>> bssid =
      reads.ConnectState() == 0 ? reads.BSSID() : std::optional<std::array<uint8_t, 6>>();
  const bool rejoin = bssid.has_value();
  ApplyWEPStatus(a, data_encryption_ == 1 ? 1 : 0);
  ApplyAuthenticationMode(a, std::clamp(authentication_, 0, 2));
  Read();
  ResetLiveWEPKeys(ctx_);
  if (data_encryption_ == 0) {
    for (int i = 0; i < 4; ++i) {
      std::vector<uint8_t> bytes;
      const KeySlot& slot = slots_[static_cast<size_t>(i)];
      if (!SlotKey(slot, bytes)) continue;
      ApplyWEPKey(a, i, LengthIndexOfSlot(slot), i == key_index_, bytes);
    }
  }
  ShowMembers();
  if (rejoin && a.lib.SetWL_BSSID) a.lib.SetWL_BSSID(&a.handle, bssid->data());
  SaveToActiveProfile();
  // What was typed is stored now: the edits show the mask of it, never the key.
  Read();
  if (entry_format_ == 1) {
    hex_text_.clear();
    ascii_text_ = std::string(AsciiMaskLength(Current().hex.size()), kKeyMaskChar);
  } else {
    ascii_text_.clear();
    hex_text_ = std::string(HexMaskLength(Current().hex.size()), kKeyMaskChar);
  }
  ShowMembers();
  ApplyLiveRecord(a);
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(0);
}

void CEncryptionPage::WpaCommit() {
  AdapterAccess& a = ctx_.Access();
  StopWorker();
  if (ctx_.store.ReadLive(stored::kNetworkType) != 1) {
    ShowMessage(kNetworkTypeMessage, "Error", kMbIconError);
    return;
  }
  ApplyNetworkType(a, 1);
  auto* methods = GetDlgItemAs<CComboBox>(kAuthentication);
  const int b = methods ? methods->GetCurSel() : authentication_;
  const int chosen = (!ctx_.config.WPAMode && b > 2) || (!ctx_.config.WPA2Mode && b > 5) ? 2 : b;
  if (chosen >= 0 && chosen <= 6) ApplyAuthenticationMode(a, StoredAuthenticationOf(chosen));
  auto* ciphers = GetDlgItemAs<CComboBox>(kDataEncryption);
  const int e = ciphers ? ciphers->GetCurSel() : data_encryption_;
  if (ctx_.config.WPAMode) {
    if (b < 3) {
      ApplyLiveWEPKeys(a, e == 0, -1);
    } else if (e == 0 || e == 1) {
      ApplyWEPStatus(a, StoredCipherOf(e));
    } else {
      ApplyLiveWEPKeys(a, false, -1);
    }
  }
  std::string ssid = Trimmed(ctx_.store.ReadLive(a.Mode(), stored::kSSID));
  if (ssid.size() > kMaxSSIDLength) ssid.resize(kMaxSSIDLength);
  const std::array<uint8_t, 32> throw_away = ThrowAwaySSID(ctx_.ports.clock.RandomSeed());
  ApplySSID(a, throw_away);
  ApplySSID(a, std::span(reinterpret_cast<const uint8_t*>(ssid.data()), ssid.size()));
  // Dynamic WEP (802.1X with Open or Auto) needs the enterprise settings as WPA and WPA2 do.
  if (IsEapMethod(b) || b < 3) EnterpriseSave();
  if (IsPresharedKeyMethod(b)) PresharedKeySave();
  const int f = ctx_.store.ReadLive(stored::kAuthenticationMode);
  if (f == 3 || f == 4 || f == 6 || f == 7) {
    StartWorker();
  } else if ((f == 0 || f == 2) && ctx_.store.ReadLive(stored::kDot1xRC4WEP) == 1 &&
             ctx_.store.ReadLive(stored::kWEPStatus) == 0) {
    if (a.lib.SetWL_AuthenticationMode) a.lib.SetWL_AuthenticationMode(&a.handle, 0);
    StartWorker();
  }
  SaveToActiveProfile();
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(0);
}

void CEncryptionPage::PresharedKeySave() {
  StopWorker();
  const int mode = ctx_.operating_mode.load();
  std::string text = psk_;
  if (text.size() > 99) text.resize(99);
  if (text.size() < 8 || text.size() >= kMaxPresharedKeyChars) text = ctx_.config.DefaultKey;
  ctx_.store.WriteLive(mode, stored::kDot1xPassphrase, text);
  ctx_.store.WriteLive(mode, stored::kDot1xCertSubject, kNotFound);
  ctx_.store.WriteLive(mode, stored::kDot1xCertIssuer, kNotFound);
}

void CEncryptionPage::EnterpriseSave() {
  StopWorker();
  const int mode = ctx_.operating_mode.load();
  auto* types = GetDlgItemAs<CComboBox>(kEapType);
  const int protocol = std::clamp(types ? types->GetCurSel() : eap_, 0, 1);
  ctx_.store.WriteLive(mode, stored::kDot1xProtocol, protocol);
  ctx_.store.WriteLive(mode, stored::kDot1xCertSubject, dot1x_.certificate_subject);
  ctx_.store.WriteLive(mode, stored::kDot1xCertIssuer, dot1x_.certificate_issuer);
  if (protocol == 0) {
    std::string user;
    const Dot1xLibrary* lib = ctx_.Dot1x();
    const size_t row = static_cast<size_t>(std::max(dot1x_.certificate_index, 0));
    if (lib && lib->getMyCertSubjectAltName && row < dot1x_.rows.size())
      user = SubjectAltName(*lib, dot1x_.rows[row]);
    ctx_.store.WriteLive(mode, stored::kDot1xUsername, user);
  } else {
    ctx_.store.WriteLive(mode, stored::kDot1xUsername, dot1x_.user_name);
    ctx_.store.WriteLive(mode, stored::kDot1xPassword, dot1x_.password);
  }
}

void CEncryptionPage::SaveToActiveProfile() {
  Read();
  const std::string name = ctx_.status ? ctx_.status->ProfileText() : std::string();
  if (name.empty() || ctx_.store.FindProfile(name) != 0) return;
  for (int bits : kKeyBits) {
    for (int index = 0; index < 4; ++index)
      ctx_.store.WriteProfileNamed(WEPKeyValueName(bits, index), PlaceholderKeyText(bits));
  }
  ProfileSettings record;
  ctx_.store.ReadProfile(record);
  if (authentication_ <= 2) {
    record.WEPDefaultKeyId = key_index_;
    record.WEPStatus = data_encryption_;
    record.WEPKeyLength = KeyBitsOfLengthIndex(key_length_);
    for (size_t i = 0; i < 4; ++i) {
      std::vector<uint8_t> bytes;
      if (SlotKey(slots_[i], bytes)) record.WEPKeys[i] = BytesToHexText(bytes, true);
    }
    record.AuthenticationMode = authentication_;
    record.RadioHexString = entry_format_;
    record.Dot1xProtocol = eap_;
  } else {
    record.AuthenticationMode = StoredAuthenticationOf(authentication_);
    record.WEPStatus = StoredCipherOf(data_encryption_);
    record.Dot1xProtocol = eap_;
    if (IsEapMethod(authentication_)) {
      record.Dot1xCertSubject = dot1x_.certificate_subject;
      record.Dot1xCertIssuer = dot1x_.certificate_issuer;
    } else {
      record.Dot1xPassphrase = psk_;
    }
  }
  ctx_.store.WriteProfile(record);
  ShowMembers();
}

// ---------------------------------------------------------------- committing (profile-edit sheet)

bool CEncryptionPage::OnApply() {
  if (!InProfileSheet()) return CProgramPage::OnApply();
  // A refusal keeps the sheet open on this page: its opener saves nothing.
  if (ProfileOk()) return CProgramPage::OnApply();
  if (CPropertySheet* sheet = GetSheet()) sheet->SetActivePage(this);
  PresharedKeyRule();
  return false;
}

void CEncryptionPage::OnReset() {
  psk_refused_ = false;
  CProgramPage::OnReset();
}

bool CEncryptionPage::ProfileOk() {
  Read();
  if (wpa_state_ != 0 && authentication_ > 2) {
    if (IsEapMethod(authentication_) && !Configured()) {
      ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return false;
    }
    if (IsPresharedKeyMethod(authentication_) &&
        (psk_refused_ || psk_.size() < 8 || psk_.size() >= kMaxPresharedKeyChars)) {
      // The page's own box, as Apply's; the language texts are the sheet's, for its OK after this refusal.
      ShowMessage(kPresharedKeyLengthMessage, "Warning!", kMbIconWarning);
      psk_refused_ = true;
      return false;
    }
    ProfileWpaSave();
    return true;
  }
  const int mode = ctx_.operating_mode.load();
  if (ctx_.config.RC4WEPSupport && key_via_8021x_ == 1) {
    ctx_.store.WriteLive(mode, stored::kDot1xRC4WEP, 1);
    if (!Configured()) {
      ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return false;
    }
    ProfileWpaSave();
    return true;
  }
  ctx_.store.WriteLive(mode, stored::kDot1xRC4WEP, 0);
  ProfileWepSave();
  return true;
}

void CEncryptionPage::ProfileWpaSave() {
  AdapterAccess& a = ctx_.Access();
  const int mode = ctx_.operating_mode.load();
  const bool psk_method = IsPresharedKeyMethod(authentication_);
  if (Target().Kind() == EditKind::kConnectScanned) {
    ResetLiveWEPKeys(ctx_);
    ApplyAuthenticationMode(a, StoredAuthenticationOf(authentication_));
    ScanEntry* network = Target().Network();
    if (authentication_ < 3) {
      ApplyLiveWEPKeys(a, data_encryption_ == 0, -1);
      if (network) network->privacy = data_encryption_ == 0;
    } else {
      ApplyWEPStatus(a, StoredCipherOf(data_encryption_));
      if (network) network->privacy = false;
    }
    if (!psk_method) {
      EnterpriseSave();
    } else {
      StopWorker();
      ctx_.store.WriteLive(mode, stored::kDot1xProtocol, data_encryption_);
      ctx_.store.WriteLive(mode, stored::kDot1xPassphrase, psk_);
      ctx_.store.WriteLive(mode, stored::kDot1xCertSubject, kNotFound);
      ctx_.store.WriteLive(mode, stored::kDot1xCertIssuer, kNotFound);
    }
    ShowMembers();
    return;
  }
  ProfileSettings& record = ctx_.edit_record;
  record.Dot1xRC4WEP = key_via_8021x_;
  record.WEPStatus = key_via_8021x_ == 1 ? 0 : StoredCipherOf(data_encryption_);
  record.AuthenticationMode = StoredAuthenticationOf(authentication_);
  record.WEPDefaultKeyId = 0;
  if (authentication_ > 2 || record.Dot1xRC4WEP != 0) {
    record.Dot1xProtocol = eap_;
    record.Dot1xUsername = dot1x_.user_name;
    record.Dot1xPassword = dot1x_.password;
    if (psk_method) {
      record.Dot1xPassphrase = psk_;
      record.Dot1xCertSubject.clear();
      record.Dot1xCertIssuer.clear();
    } else {
      record.Dot1xPassphrase.clear();
      record.Dot1xCertSubject = dot1x_.certificate_subject;
      record.Dot1xCertIssuer = dot1x_.certificate_issuer;
    }
  }
  record.WEPKeyLength = 64;
  for (std::string& key : record.WEPKeys) key = PlaceholderKeyText(64);
  if (!psk_method) {
    EnterpriseSave();
  } else {
    StopWorker();
    ctx_.store.WriteLive(mode, stored::kDot1xProtocol, data_encryption_);
    std::string text = psk_;
    if (text.size() > 99) text.resize(99);
    ctx_.store.WriteLive(mode, stored::kDot1xPassphrase, text);
    ctx_.store.WriteLive(mode, stored::kDot1xCertSubject, kNotFound);
    ctx_.store.WriteLive(mode, stored::kDot1xCertIssuer, kNotFound);
  }
  ShowMembers();
}

bool CEncryptionPage::ProfileWepSave() {
  AdapterAccess& a = ctx_.Access();
  if (Target().Kind() == EditKind::kConnectScanned) {
    RecordKeyFormat(a, entry_format_);
    ResetLiveWEPKeys(ctx_);
    ApplyAuthenticationMode(a, authentication_);
    ApplyWEPStatus(a, data_encryption_ == 1 ? 1 : 0);
    if (ScanEntry* network = Target().Network()) network->privacy = data_encryption_ == 0;
    WriteKeys();
    ShowMembers();
    return true;
  }
  ProfileSettings& record = ctx_.edit_record;
  record.WEPStatus = data_encryption_;
  record.AuthenticationMode = StoredAuthenticationOf(authentication_);
  record.Dot1xRC4WEP = key_via_8021x_;
  record.WEPDefaultKeyId = key_index_;
  record.RadioHexString = entry_format_;
  record.WEPKeyLength = KeyBitsOfLengthIndex(key_length_);
  const size_t n = KeyBytesOfLengthIndex(ClampedLengthIndex());
  KeySlot& current = Current();
  if (current.hex.empty()) {
    if (!current.ascii.empty()) {
      current.hex = SpacedHexOfText(current.ascii, n);
    } else if (authentication_ < 3 && data_encryption_ == 0 && key_via_8021x_ != 1) {
      SubstituteDefaultKey(current, ClampedKeyIndex());
      record.WEPKeyLength = 128;
    }
  }
  for (size_t i = 0; i < 4; ++i) record.WEPKeys[i] = slots_[i].hex;
  WriteKeys();
  ShowMembers();
  return true;
}

bool CEncryptionPage::WriteKeys() {
  AdapterAccess& a = ctx_.Access();
  Read();
  for (int i = 0; i < 4; ++i) {
    KeySlot& slot = slots_[static_cast<size_t>(i)];
    if (slot.hex.empty() && !slot.ascii.empty()) slot.hex = SpacedHexOfText(slot.ascii, slot.ascii.size());
    std::vector<uint8_t> bytes;
    if (SlotKey(slot, bytes)) {
      ApplyWEPKey(a, i, LengthIndexOfSlot(slot), i == key_index_, bytes);
    } else if (slot.hex.empty() && i == key_index_ && authentication_ < 3 && data_encryption_ == 0 &&
               key_via_8021x_ != 1) {
      SubstituteDefaultKey(slot, i);
    }
  }
  return true;
}

void CEncryptionPage::SubstituteDefaultKey(KeySlot& slot, int index) {
  // The message names the setting, never the key itself.
  ShowMessage("The WEP key can not be NULL. \nThe WEP Key will be set to the default key.", "Error",
              kMbIconError);
  const std::string& key = ctx_.config.DefaultKey;
  const size_t n = KeyBytesOfLengthIndex(1);
  slot.hex = SpacedHexOfText(key, n);
  slot.length_index = 1;
  const std::vector<uint8_t> bytes = KeyBytesOfHexText(slot.hex);
  ApplyWEPKey(ctx_.Access(), index, 1, true, bytes);
}

}  // namespace wlan
