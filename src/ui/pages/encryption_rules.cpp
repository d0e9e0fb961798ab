/*
 * Holds the Encryption page's rules as plain functions over an EncryptionForm. Each rule changes
 * the form and records in an EncryptionView what the controls must show, which the page then
 * applies. Coming up, the page calls OfferedLists, then ShownKeysAndMethod, then ShownEntry; each
 * later event calls its own rule. Several rules share the helpers EnterMethod, KeyGating and
 * PresharedKeyRule, and the last rule to set view.commit decides Apply or OK. Most rules call
 * Bound first, so indexes read from the controls stay within their lists.
 */
#include "ui/pages/encryption_rules.h"

#include <algorithm>

#include "resources/encryption_template.h"
#include "store/key_text.h"

namespace wlan {
namespace {

using namespace encryption_ids;
namespace str = encryption_strings;

// EnableKeyGroup sets all twelve of these controls together. None of them is also in the WPA
// group, so enabling one group and disabling the other gives the same result in either order.
constexpr int kKeyGroupIds[] = {kKeyGroup,      kKeyVia8021x,    kKeyIndex, kKeyLength,
                                kKeyIndexLabel, kKeyLengthLabel, kHexRadio, kAsciiRadio,
                                kHexHint,       kAsciiHint,      kHexEdit,  kAsciiEdit};
// Both halves of the WPA group, the EAP method and the pre-shared key. ShowMethodControls chooses
// which half is visible.
constexpr int kWpaGroupIds[] = {kEapType,      kEapTypeLabel,     kConfiguration, kPresharedKeyLabel,
                                kPresharedKey, kPresharedKeyHint, kWpaGroup};
constexpr int kEapIds[] = {kEapType, kEapTypeLabel, kConfiguration};
constexpr int kPresharedKeyIds[] = {kPresharedKeyLabel, kPresharedKey, kPresharedKeyHint};
// Bits by length index: 0, 1 and 2 give 64, 128 and 256.
constexpr int kKeyBits[] = {64, 128, 256};

// When WPA is not offered, the view leaves these controls unset. When it is offered, eap true
// shows the EAP controls and hides the pre-shared key's, and false does the reverse.
void ShowMethodControls(const EncryptionForm& form, bool eap, EncryptionView& view) {
  if (!form.wpa_offered) return;
  for (int id : kEapIds) view.Show(id, eap);
  for (int id : kPresharedKeyIds) view.Show(id, !eap);
}

// Indexes 5 and 6 (WPA2 and WPA2-PSK) get the WPA2 caption; lower indexes get the WPA caption.
int CaptionOf(int authentication) {
  return authentication >= kIndexWpa2 ? str::kWpa2Caption : str::kWpaCaption;
}

// WPA with 802.1X or with a pre-shared key: the WPA group shown and enabled with its caption, TKIP or AES
// offered, the WEP keys out of use.
void EnterWpaState(EncryptionForm& form, int state, EncryptionView& view) {
  form.wpa_state = state;
  view.wpa_caption = CaptionOf(form.authentication);
  ShowMethodControls(form, state == kWpaEap, view);
  view.EnableWpaGroup(true);
  view.data_list = str::kTkipOrAes;
  view.EnableKeyGroup(false);
}

// The hex or the ASCII edit in use, showing mask characters.
void ShowEntry(EncryptionForm& form, bool ascii, size_t mask, EncryptionView& view) {
  (ascii ? form.hex_text : form.ascii_text).clear();
  (ascii ? form.ascii_text : form.hex_text) = std::string(mask, kKeyMaskChar);
  // The other edit is emptied so that only one text holds the mask. entry_format follows it, so
  // Dot1xCheckRule and MaskCommittedKey pick the same edit. Example: ascii false with mask 10
  // gives ten mask characters in hex_text and an empty ascii_text.
  form.entry_format = ascii ? 1 : 0;
  view.Enable(kHexHint, !ascii);
  view.Enable(kHexEdit, !ascii);
  view.Enable(kAsciiHint, ascii);
  view.Enable(kAsciiEdit, ascii);
}

// The clamped index makes an out-of-range key_length give the 64-bit hints.
void KeyHints(const EncryptionForm& form, bool from_language, EncryptionView& view) {
  view.hints = EncryptionView::Hints{form.ClampedLengthIndex(), from_language};
}

}  // namespace

// Stored kAuthWpa2 and kAuthWpa2Psk become indexes 5 and 6; any other stored value passes through
// unchanged.
int AuthenticationIndexOf(int stored) {
  return stored == kAuthWpa2 ? kIndexWpa2 : stored == kAuthWpa2Psk ? kIndexWpa2Psk : stored;
}
int StoredAuthenticationOf(int index) {
  return index == kIndexWpa2 ? kAuthWpa2 : index == kIndexWpa2Psk ? kAuthWpa2Psk : index;
}
// kWepTkip and kWepAes become 0 and 1; other values pass through, and EntryFormatDisplay clamps
// them into 0..1.
int DataEncryptionIndexOf(int stored) {
  return stored == kWepTkip ? kIndexTkip : stored == kWepAes ? kIndexAes : stored;
}
// Every index but AES, including an out-of-range one, gives TKIP.
int StoredCipherOf(int index) {
  return index == kIndexAes ? kWepAes : kWepTkip;
}
// Example: index 1 gives 128; index 3 or -1 falls back to 64.
int KeyBitsOfLengthIndex(int index) {
  return index >= 0 && index <= 2 ? kKeyBits[index] : 64;
}
// Any bit count but 128 or 256 gives index 0.
int LengthIndexOfBits(int bits) {
  return bits == 128 ? 1 : bits == 256 ? 2 : 0;
}
bool IsPresharedKeyMethod(int index) {
  return index == kIndexWpaPsk || index == kIndexWpa2Psk;
}
bool IsEapMethod(int index) {
  return index == kIndexWpa || index == kIndexWpa2;
}

// A key text of a recognised length decides the class. Otherwise, for example when the text is
// empty, the slot's typed-in class is used, clamped to 0..2.
int LengthIndexOfSlot(const KeySlot& slot) {
  const int own = LengthIndexOfKeyText(slot.hex);
  return own >= 0 ? own : std::clamp(slot.length_index, 0, 2);
}

// An empty or mask-only text returns false and leaves bytes untouched; hex that decodes to nothing
// also returns false.
bool SlotKey(const KeySlot& slot, std::vector<uint8_t>& bytes) {
  if (slot.hex.empty() || IsMaskText(slot.hex)) return false;
  bytes = KeyBytesOfHexText(slot.hex);
  return !bytes.empty();
}

// Example: without WPA there are 3 rows, so an index of 4 reads as -1, no selection.
int EncryptionForm::SelectedAuthentication() const {
  return authentication >= 0 && authentication < authentication_rows ? authentication : -1;
}

void EncryptionForm::Bound() {
  // -1 clamps to 0, so a list without a selection counts as Open; any entry_format but 1 counts as
  // hex.
  authentication = std::clamp(SelectedAuthentication(), 0, 6);
  data_encryption = std::clamp(data_encryption, 0, 1);
  key_index = std::clamp(key_index, 0, 3);
  key_length = std::clamp(key_length, 0, 2);
  eap = std::clamp(eap, 0, 1);
  entry_format = entry_format == 1 ? 1 : 0;
}

void EncryptionView::EnableKeyGroup(bool enable) {
  for (int id : kKeyGroupIds) Enable(id, enable);
}

void EncryptionView::EnableWpaGroup(bool enable) {
  for (int id : kWpaGroupIds) Enable(id, enable);
}

// nullopt tells a control the description never set apart from one it disabled.
std::optional<bool> EncryptionView::Enabled(int id) const {
  const auto it = enabled.find(id);
  return it == enabled.end() ? std::nullopt : std::optional<bool>(it->second);
}

std::optional<bool> EncryptionView::Shown(int id) const {
  const auto it = shown.find(id);
  return it == shown.end() ? std::nullopt : std::optional<bool>(it->second);
}

// ---------------------------------------------------------------- the page comes up

void OfferedLists(EncryptionForm& form, EncryptionView& view) {
  // Shared always uses WEP (see AuthenticationChange), so its data encryption list is disabled.
  if (form.authentication == kIndexShared) view.Enable(kDataEncryption, false);
  if (form.wpa_offered) {
    view.authentication_list = str::kAuthenticationWithWpa;
    view.data_list = str::kTkipOrAes;
    // authentication_rows is the limit SelectedAuthentication checks.
    form.authentication_rows = kAuthenticationRowsWithWpa;
  } else {
    view.authentication_list = str::kAuthenticationWithoutWpa;
    view.data_list = str::kWepOrNone;
    form.authentication_rows = kAuthenticationRowsWithoutWpa;
    // A WPA method loaded where WPA is not offered falls back to Auto, the last of the three rows.
    if (form.authentication > kIndexAuto) form.authentication = kIndexAuto;
  }
}

void ShownKeysAndMethod(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view) {
  // KeyIndexChange first puts the current slot's mask in the edits, and TextLimits then trims it
  // to the length. The key group is disabled after AuthenticationRefresh may have enabled it.
  // PresharedKeyRule runs last, so for a pre-shared key method its commit decision wins.
  KeyIndexChange(form, view);
  AuthenticationRefresh(form, situation, view);
  TextLimits(form, view);
  KeyLengthRefresh(form, view);
  if (form.authentication > kIndexAuto || form.data_encryption == kIndexNoEncryption)
    view.EnableKeyGroup(false);
  PresharedKeyRule(form, view);
}

void ShownEntry(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view) {
  Dot1xCheckRule(form, view);
  EntryFormatDisplay(form, situation, view);
  // KeyGating runs after EntryFormatDisplay, which in the profile sheet can switch data encryption
  // to WEP, so the commit reflects the final key state.
  KeyGating(form, view);
}

// ---------------------------------------------------------------- authentication and data encryption

namespace {

// The method's WPA state: a WPA method enters it and answers true; the WEP methods leave their controls to
// the caller.
bool EnterMethod(EncryptionForm& form, EncryptionView& view) {
  // Every method first resets to no WPA state with the WPA group disabled, so leaving a WPA method
  // for a WEP one leaves nothing of it behind.
  view.Enable(kDataEncryption, true);
  form.wpa_state = kWpaUnused;
  view.EnableWpaGroup(false);
  if (!IsEapMethod(form.authentication) && !IsPresharedKeyMethod(form.authentication)) return false;
  EnterWpaState(form, IsEapMethod(form.authentication) ? kWpaEap : kWpaPresharedKey, view);
  return true;
}

}  // namespace

void AuthenticationChange(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view) {
  form.Bound();
  if (EnterMethod(form, view)) {
    const bool wpa2 = form.authentication == kIndexWpa2 || form.authentication == kIndexWpa2Psk;
    // WPA2 methods start on AES and WPA methods on TKIP. EAP opens the commit at once, while a
    // pre-shared key method gates it on the key's length.
    form.data_encryption = wpa2 ? kIndexAes : kIndexTkip;
    if (form.wpa_state == kWpaEap) {
      view.commit = true;
      for (int id : kEapIds) view.Enable(id, true);
    } else {
      for (int id : kEapIds) view.Show(id, false);
      PresharedKeyRule(form, view);
    }
    return;
  }
  if (form.authentication == kIndexOpen && !situation.in_profile_sheet) {
    const int wep = situation.live_wep_status;
    // In the main sheet, Open takes the live WEPStatus when it is 0 or 1 and otherwise uses WEP.
    // Example: a live status of 1 selects no encryption.
    form.data_encryption = wep >= 0 && wep <= 1 ? wep : kIndexWep;
  } else if (form.authentication == kIndexShared) {
    view.Enable(kDataEncryption, false);
    form.data_encryption = kIndexWep;
  }
  // The WEP methods show the EAP half of the WPA group. DataEncryptionChange then decides the key
  // group.
  ShowMethodControls(form, true, view);
  view.data_list = str::kWepOrNone;
  DataEncryptionChange(form, situation, view);
}

void AuthenticationRefresh(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view) {
  // Unlike AuthenticationChange, data_encryption is kept as loaded. An EAP method opens the commit
  // only in the main sheet.
  if (EnterMethod(form, view)) {
    if (form.wpa_state == kWpaPresharedKey)
      PresharedKeyRule(form, view);
    else if (!situation.in_profile_sheet)
      view.commit = true;
    return;
  }
  const bool shared = form.authentication == kIndexShared;
  if (form.authentication == kIndexOpen || shared) {
    if (!situation.in_profile_sheet) {
      const int wep = situation.live_wep_status;
      // For Shared, a live status outside 0..1 would choose none, but the next lines force WEP for
      // Shared anyway.
      form.data_encryption = wep >= 0 && wep <= 1 ? wep : shared ? kIndexNoEncryption : kIndexWep;
    }
    if (shared) {
      view.Enable(kDataEncryption, false);
      form.data_encryption = kIndexWep;
    }
  }
  ShowMethodControls(form, true, view);
  view.data_list = str::kWepOrNone;
  if (form.data_encryption == kIndexWep) {
    KeyGating(form, view);
    view.EnableKeyGroup(true);
    // Keys from 802.1X can be chosen only when the method is not Shared.
    view.Enable(kKeyVia8021x, !shared);
  } else {
    view.EnableKeyGroup(false);
    view.commit = true;
  }
}

void DataEncryptionChange(EncryptionForm& form, const EncryptionSituation&, EncryptionView& view) {
  form.Bound();
  // In a WPA state the list holds TKIP or AES, not WEP or none, so only the EAP choice returns to
  // its first row.
  if (form.wpa_state != kWpaUnused) {
    form.eap = 0;
    return;
  }
  if (form.data_encryption == kIndexWep) {
    KeyGating(form, view);
    view.EnableKeyGroup(true);
    // Switching to the ASCII entry shows the mask of the current slot's stored key.
    EntryFormatChange(form, true, view);
    if (form.authentication == kIndexOpen || form.authentication == kIndexAuto) {
      view.Enable(kKeyVia8021x, true);
    } else {
      // Shared cannot take keys from 802.1X, so the box is cleared and disabled.
      form.key_via_8021x = 0;
      view.Enable(kKeyVia8021x, false);
    }
    return;
  }
  // Without encryption no key is needed: the commit opens and both groups are disabled.
  view.EnableKeyGroup(false);
  view.commit = true;
  view.EnableWpaGroup(false);
}

// ---------------------------------------------------------------- keys

void KeyGating(const EncryptionForm& form, EncryptionView& view) {
  // For WPA methods or without WEP, the commit is left unset here.
  if (form.authentication >= kIndexWpa || form.data_encryption != kIndexWep) return;
  view.commit = IsValidKeyTextLength(form.Current().hex.size(), form.ClampedLengthIndex());
}

void TextLimits(EncryptionForm& form, EncryptionView& view) {
  // The ASCII edit takes n characters and the hex edit 2n; longer texts are cut to fit. WPA
  // methods skip this.
  if (form.authentication > kIndexAuto) return;
  const size_t n = KeyBytesOfLengthIndex(form.ClampedLengthIndex());
  view.key_chars = n;
  if (form.ascii_text.size() > n) form.ascii_text.resize(n);
  if (form.hex_text.size() > 2 * n) form.hex_text.resize(2 * n);
}

void AsciiTyped(EncryptionForm& form, EncryptionView& view) {
  form.Bound();
  // Clearing the ASCII text clears the hex text too, but the slot keeps its key.
  if (form.ascii_text.empty()) {
    form.hex_text.clear();
    return;
  }
  // The mask stands for the stored key: the slot stays as it is.
  if (std::all_of(form.ascii_text.begin(), form.ascii_text.end(), [](char c) { return c == kKeyMaskChar; }))
    return;
  // The typed ASCII is kept in the slot, and its hex goes through HexTyped, which stores it and
  // gates the commit.
  form.Current().ascii = form.ascii_text;
  form.hex_text = AsciiToHex(form.ascii_text);
  HexTyped(form, view);
}

void HexTyped(EncryptionForm& form, EncryptionView& view) {
  form.Bound();
  KeySlot& slot = form.Current();
  slot.length_index = form.ClampedLengthIndex();
  // Every character is checked, pasted text too: only hex digits and the mask stay.
  form.hex_text = FilterHexKeyText(form.hex_text);
  // A text that is only mask characters leaves the slot's stored hex as it is.
  if (!IsMaskText(form.hex_text)) slot.hex = form.hex_text;
  view.commit = IsValidKeyTextLength(slot.hex.size(), form.ClampedLengthIndex());
}

void EntryFormatChange(EncryptionForm& form, bool ascii, EncryptionView& view) {
  form.Bound();
  // The new edit shows the mask sized from the stored hex length, and the other edit is emptied.
  const size_t stored = form.Current().hex.size();
  form.hex_text = ascii ? std::string() : std::string(HexMaskLength(stored), kKeyMaskChar);
  form.ascii_text = ascii ? std::string(AsciiMaskLength(stored), kKeyMaskChar) : std::string();
  form.Current().number = form.key_index;
  form.Current().length_index = form.ClampedLengthIndex();
  TextLimits(form, view);
  form.entry_format = ascii ? 1 : 0;
  view.Enable(kHexHint, !ascii);
  view.Enable(kHexEdit, !ascii);
  view.Enable(kAsciiHint, ascii);
  view.Enable(kAsciiEdit, ascii);
}

void KeyIndexChange(EncryptionForm& form, EncryptionView& view) {
  form.Bound();
  // The slot is copied first and restored at the end, so its hex and ascii come out as they were
  // whatever the entry-format calls did on the way.
  const KeySlot kept = form.Current();
  form.hex_text.clear();
  form.ascii_text.clear();
  if (!kept.hex.empty()) {
    if (form.entry_format == 1) {
      // In ASCII the key length follows the slot's class, so the mask matches it. Example: class 1
      // gives KeyBytesOfLengthIndex(1) mask characters.
      form.key_length = std::clamp(kept.length_index, 0, 2);
      form.ascii_text = std::string(KeyBytesOfLengthIndex(form.key_length), kKeyMaskChar);
      EntryFormatChange(form, true, view);
    } else {
      form.hex_text = std::string(kept.hex.size(), kKeyMaskChar);
      EntryFormatChange(form, false, view);
    }
  }
  KeySlot& slot = form.Current();
  slot.number = form.key_index;
  slot.hex = kept.hex;
  slot.ascii = kept.ascii;
  KeyGating(form, view);
}

void KeyLengthChange(EncryptionForm& form, EncryptionView& view) {
  form.Bound();
  form.Current().length_index = form.ClampedLengthIndex();
  KeyHints(form, true, view);
  // Keys typed for the old length no longer fit it, so all four slots and both edits are emptied.
  for (KeySlot& slot : form.slots) {
    slot.ascii.clear();
    slot.hex.clear();
  }
  form.ascii_text.clear();
  form.hex_text.clear();
  TextLimits(form, view);
  KeyGating(form, view);
}

void KeyLengthRefresh(EncryptionForm& form, EncryptionView& view) {
  KeyHints(form, true, view);
  TextLimits(form, view);
  KeyGating(form, view);
}

void EntryFormatDisplay(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view) {
  // Measured before the restoration below, so the key-present test uses the slot as it was on
  // entry.
  const size_t a = form.Current().ascii.size();
  const size_t h = form.Current().hex.size();
  if (situation.in_profile_sheet) {
    // An edited profile's ASCII key is restored once per form, from the hex bytes up to the first
    // zero byte. Example: bytes 41 42 00 give "AB".
    if (situation.editing_profile && !form.ascii_restored) {
      form.ascii_restored = true;
      form.entry_format_at_leave = situation.stored_entry_format == 1 ? 1 : 0;
      if (form.entry_format_at_leave == 1) {
        KeySlot& current = form.Current();
        std::vector<uint8_t> bytes = KeyBytesOfHexText(current.hex);
        const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
        current.ascii.assign(bytes.begin(), end);
      }
    }
    // Open without encryption but holding a key switches to WEP and shows the mask in the format
    // that has text, ASCII first.
    if (form.authentication == kIndexOpen && form.data_encryption == kIndexNoEncryption &&
        (a != 0 || h != 0)) {
      form.data_encryption = kIndexWep;
      view.EnableKeyGroup(true);
      ShowEntry(form, a != 0, a != 0 ? a : h, view);
    }
    if (form.authentication >= kIndexWpa || form.data_encryption == kIndexNoEncryption) return;
    const KeySlot& current = form.Current();
    if (form.entry_format_at_leave == 1) {
      if (!current.ascii.empty()) ShowEntry(form, true, current.ascii.size(), view);
    } else if (!current.hex.empty()) {
      const size_t mask = HexMaskLength(current.hex.size());
      // When the hex length matches no key class and HexMaskLength returns it unchanged, the mask
      // falls back to 10 characters.
      ShowEntry(form, false, mask == current.hex.size() && LengthIndexOfKeyText(current.hex) < 0 ? 10 : mask,
                view);
    }
    return;
  }

  // In the main sheet the method comes from the repaired live values, not from the form.
  form.authentication = AuthenticationIndexOf(situation.repaired_authentication);
  form.data_encryption = std::clamp(DataEncryptionIndexOf(situation.repaired_wep_status), 0, 1);
  AuthenticationRefresh(form, situation, view);
  if (form.authentication >= kIndexWpa) {
    view.EnableKeyGroup(false);
    return;
  }
  const KeySlot& current = form.Current();
  // With no key stored, the WPA (802.1X) group opens only when keys come from 802.1X and
  // RC4WEPSupport is set.
  if (current.ascii.empty() && current.hex.empty()) {
    view.EnableKeyGroup(false);
    view.EnableWpaGroup(form.key_via_8021x == 1 && situation.rc4_wep_support);
    if (form.data_encryption == kIndexWep) view.Enable(kKeyVia8021x, true);
    return;
  }
  int stored = situation.stored_entry_format;
  view.EnableWpaGroup(false);
  // Format 2 resolves to the format holding text, ASCII first. An empty slot has already returned
  // above, so here it always becomes 1 or 0.
  if (stored == 2) stored = !current.ascii.empty() ? 1 : !current.hex.empty() ? 0 : 2;
  if (stored == 1) {
    ShowEntry(form, true, AsciiMaskLength(current.hex.size()), view);
  } else if (stored == 0) {
    ShowEntry(form, false, HexMaskLength(current.hex.size()), view);
  }
}

void PresharedKeyRule(EncryptionForm& form, EncryptionView& view) {
  // The key is cut to 99 characters. Under 8 it is refused and the commit closes. From
  // kMaxPresharedKeyChars (64) up it is refused but the commit stays open, so the sheet's refusal
  // check holds OK. For other methods the refusal is cleared and the commit is left alone.
  if (form.psk.size() > 99) form.psk.resize(99);
  form.psk_refused = false;
  if (!IsPresharedKeyMethod(form.SelectedAuthentication())) return;
  if (form.psk.size() < 8) {
    form.psk_refused = true;
    view.commit = false;
    return;
  }
  form.psk_refused = form.psk.size() >= kMaxPresharedKeyChars;
  view.commit = true;
}

void Dot1xCheckRule(EncryptionForm& form, EncryptionView& view) {
  form.Bound();
  const bool checked = form.key_via_8021x == 1;
  if (form.authentication >= kIndexWpa || form.data_encryption == kIndexNoEncryption) return;
  const int entry_hint = form.entry_format == 0 ? kHexHint : kAsciiHint;
  const int entry_edit = form.entry_format == 0 ? kHexEdit : kAsciiEdit;
  for (int id : {entry_hint, entry_edit, kHexRadio, kAsciiRadio, kKeyIndexLabel, kKeyLengthLabel, kKeyIndex,
                 kKeyLength})
    view.Enable(id, !checked);
  // The WPA group serves 802.1X only with WEP and the box checked; the caption follows the box.
  view.EnableWpaGroup(form.data_encryption == kIndexWep && checked);
  view.wpa_caption = checked ? str::kDot1xCaption : str::kWpaCaption;
}

void CancelledView(EncryptionForm& form, EncryptionView& view) {
  form.Bound();
  // WPA methods get the TKIP or AES list with the keys off. WEP methods get the WEP list, with the
  // key selectors enabled only when encrypting.
  if (form.authentication > kIndexAuto) {
    view.data_list = str::kTkipOrAes;
    view.EnableKeyGroup(false);
  } else {
    view.data_list = str::kWepOrNone;
    view.EnableWpaGroup(false);
    if (form.data_encryption == kIndexNoEncryption) {
      view.EnableKeyGroup(false);
    } else {
      for (int id : {kKeyGroup, kKeyIndex, kKeyLength, kKeyIndexLabel, kKeyLengthLabel})
        view.Enable(id, true);
    }
  }
  // Cancel forgets a refused pre-shared key.
  form.psk_refused = false;
}

void MaskCommittedKey(EncryptionForm& form) {
  form.Bound();
  // The mask is sized from the stored hex in the format in use; the other edit is emptied.
  const size_t stored = form.Current().hex.size();
  const bool ascii = form.entry_format == 1;
  (ascii ? form.hex_text : form.ascii_text).clear();
  (ascii ? form.ascii_text : form.hex_text) =
      std::string(ascii ? AsciiMaskLength(stored) : HexMaskLength(stored), kKeyMaskChar);
}

}  // namespace wlan
