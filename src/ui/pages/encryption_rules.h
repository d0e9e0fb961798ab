// The Encryption page's state and rules without a window: what a change of authentication, data encryption,
// key index, key length or entry format does to the state, and what the view must then show, as a
// description the page applies to its controls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "security/dot1x_abi.h"
#include "store/profile_settings.h"

namespace wlan {

// The positions of the authentication list, which leaves out the stored WPA-None.
enum AuthenticationIndex : int {
  kIndexOpen = 0,
  kIndexShared = 1,
  kIndexAuto = 2,
  kIndexWpa = 3,
  kIndexWpaPsk = 4,
  kIndexWpa2 = 5,
  kIndexWpa2Psk = 6,
};
// The positions of the data encryption list: WEP or none, TKIP or AES.
enum DataEncryptionIndex : int {
  kIndexWep = 0,
  kIndexNoEncryption = 1,
  kIndexTkip = 0,
  kIndexAes = 1,
};
// Which part of the WPA group is in use: none, 802.1X (the EAP method) or the pre-shared key.
enum WpaState : int { kWpaUnused = 0, kWpaEap = 1, kWpaPresharedKey = 2 };

// The authentication index of a stored AuthenticationMode (6 and 7 are indexes 5 and 6) and back.
int AuthenticationIndexOf(int stored);
int StoredAuthenticationOf(int index);
// The data encryption index of a stored WEPStatus (TKIP and AES are 0 and 1) and the stored cipher of one.
int DataEncryptionIndexOf(int stored);
int StoredCipherOf(int index);
int KeyBitsOfLengthIndex(int index);
int LengthIndexOfBits(int bits);
bool IsPresharedKeyMethod(int index);
bool IsEapMethod(int index);

inline constexpr size_t kMaxPresharedKeyChars = 64;
// The list rows of the authentication list with and without the WPA kinds.
inline constexpr int kAuthenticationRowsWithWpa = 7;
inline constexpr int kAuthenticationRowsWithoutWpa = 3;

// One WEP key index's key as the page holds it.
struct KeySlot {
  std::string ascii;  // as typed, or restored from the hex text
  std::string hex;    // the committed form: hex digits, contiguous or in spaced pairs
  int length_index = 0;
  int number = 0;
};
// The slot's key class: the key's own, else the one it was typed in.
int LengthIndexOfSlot(const KeySlot& slot);
// The slot's key bytes unless it is empty or still holds the mask (the stored key, unchanged).
bool SlotKey(const KeySlot& slot, std::vector<uint8_t>& bytes);

// One row of the 802.1X library's certificate list: the subject's pieces at 0, the issuer's at 512.
using CertificateListRow = std::array<uint8_t, kCertRowSize>;

struct CertificateRow {
  std::string subject;
  std::string issuer;
};

// What the 802.1X settings dialog leaves on the page for committing. Secrets: never logged or shown.
struct Dot1xChoice {
  std::string user_name;
  std::string password;
  int certificate_index = 0;
  std::string certificate_subject;
  std::string certificate_issuer;
  std::vector<CertificateRow> certificates;
  // The library's rows the table was made from, for the calls that name a certificate by them.
  std::vector<CertificateListRow> rows;
};

// The page's state: the values its controls show and what it keeps beside them.
struct EncryptionForm {
  int authentication = kIndexOpen;
  int key_via_8021x = 0;
  int data_encryption = kIndexWep;
  int key_index = 0;
  int key_length = 0;
  int eap = 0;
  std::string hex_text;
  std::string ascii_text;
  int entry_format = 0;  // 0 hex, 1 ASCII
  std::string psk;       // a secret: never logged or shown
  bool psk_refused = false;
  bool configured = false;  // the 802.1X settings dialog was opened and not cancelled
  int wpa_state = kWpaUnused;
  bool wpa_offered = true;
  int authentication_rows = kAuthenticationRowsWithWpa;
  std::array<KeySlot, 4> slots{};
  Dot1xChoice dot1x;
  // The entry format the page last left with, and whether an edited profile's ASCII key was restored.
  int entry_format_at_leave = 0;
  bool ascii_restored = false;

  int ClampedKeyIndex() const { return key_index >= 0 && key_index <= 3 ? key_index : 0; }
  int ClampedLengthIndex() const { return key_length >= 0 && key_length <= 2 ? key_length : 0; }
  KeySlot& Current() { return slots[static_cast<size_t>(ClampedKeyIndex())]; }
  const KeySlot& Current() const { return slots[static_cast<size_t>(ClampedKeyIndex())]; }
  // The authentication list's selection as the control holds it: none (-1) beyond its rows.
  int SelectedAuthentication() const;
  // The values as the controls give them back: indexes within their lists (a list without a selection
  // counts as its first row).
  void Bound();
};

// What the rules need to know beyond the form.
struct EncryptionSituation {
  bool in_profile_sheet = false;
  // The profile-edit sheet edits a stored or new profile's record (not a scanned network).
  bool editing_profile = false;
  // The main sheet's live WEPStatus as stored.
  int live_wep_status = kWepOff;
  // The main sheet's live AuthenticationMode and WEPStatus, repaired to what the lists can show.
  int repaired_authentication = kAuthAuto;
  int repaired_wep_status = kWepOff;
  // RC4WEPSupport of the configuration file.
  bool rc4_wep_support = false;
  // The stored entry format: the live RadioHexString, or the edited profile's.
  int stored_entry_format = 0;
};

// What the view must show; each part unset leaves its controls as they are.
struct EncryptionView {
  struct Hints {
    int length_index = 0;
    bool from_language = false;  // the language file's texts over the string table's
  };
  std::map<int, bool> enabled;  // by control id
  std::map<int, bool> shown;
  // Apply in the main sheet, the sheet's OK in the profile-edit sheet.
  std::optional<bool> commit;
  // String-table lists to fill (their selections are the form's).
  std::optional<int> authentication_list;
  std::optional<int> data_list;
  std::optional<int> wpa_caption;
  std::optional<Hints> hints;
  // The ASCII edit's limit in characters; the hex edit takes twice as many.
  std::optional<size_t> key_chars;

  void Enable(int id, bool enable) { enabled[id] = enable; }
  void Show(int id, bool show) { shown[id] = show; }
  void EnableKeyGroup(bool enable);
  void EnableWpaGroup(bool enable);
  // Enabled state of a control the description sets, else nullopt.
  std::optional<bool> Enabled(int id) const;
  std::optional<bool> Shown(int id) const;
};

// The rules. Each changes the form and writes what the view must show into view.

// The page comes up: the lists the network type offers (WPA only in infrastructure mode).
void OfferedLists(EncryptionForm& form, EncryptionView& view);
// The page comes up, its values loaded: keys, method and limits (before the snapshot is taken).
void ShownKeysAndMethod(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view);
// The page comes up, after the snapshot: the 802.1X box, the entry format and the commit gate.
void ShownEntry(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view);
// The user chose another authentication method.
void AuthenticationChange(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view);
// The controls of the method the form holds.
void AuthenticationRefresh(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view);
void DataEncryptionChange(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view);
// Apply (or OK) is open only while the transmit key has a length of its class.
void KeyGating(const EncryptionForm& form, EncryptionView& view);
void TextLimits(EncryptionForm& form, EncryptionView& view);
// Typed ASCII or hex text; the hex text keeps hex digits and the mask only.
void AsciiTyped(EncryptionForm& form, EncryptionView& view);
void HexTyped(EncryptionForm& form, EncryptionView& view);
// The hex (false) or ASCII (true) entry format: the other edit emptied and disabled, the masks shown.
void EntryFormatChange(EncryptionForm& form, bool ascii, EncryptionView& view);
void KeyIndexChange(EncryptionForm& form, EncryptionView& view);
// A new key length empties every slot.
void KeyLengthChange(EncryptionForm& form, EncryptionView& view);
void KeyLengthRefresh(EncryptionForm& form, EncryptionView& view);
// Which entry format shows the current key, and its mask; in the main sheet the method is the live one.
void EntryFormatDisplay(EncryptionForm& form, const EncryptionSituation& situation, EncryptionView& view);
// The pre-shared key as typed: refused outside 8..63 characters (under 8 the commit is closed).
void PresharedKeyRule(EncryptionForm& form, EncryptionView& view);
// Keys from 802.1X: the key controls give way to the 802.1X group.
void Dot1xCheckRule(EncryptionForm& form, EncryptionView& view);
// The main sheet's Cancel, before the live record is loaded again.
void CancelledView(EncryptionForm& form, EncryptionView& view);
// After Apply the edits show the mask of the stored key, never what was typed.
void MaskCommittedKey(EncryptionForm& form);

}  // namespace wlan
