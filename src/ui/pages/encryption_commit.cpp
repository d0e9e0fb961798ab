/*
 * Turns the Encryption page's form into adapter settings, live record values and profile records.
 * JoinPieces and SubjectAltName decode certificate rows, and RepairedLiveMethod repairs
 * out-of-range live WEP status and authentication. The main sheet goes through Apply, then either
 * WpaCommit (with EnterpriseSave or PresharedKeySave) or the WEP branch, then SaveToActiveProfile.
 * The profile-edit sheet goes through ProfileOk, then ProfileWpaSave or ProfileWepSave, then
 * WriteKeys. Everything works on form_, read through view_.ReadForm and shown again with ShowForm.
 * The supplicant worker is stopped before the settings it reads are changed.
 */
#include "ui/pages/encryption_commit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "adapter/apply.h"
#include "adapter/queries.h"
#include "framework/types.h"
#include "platform/ascii_text.h"
#include "store/hex_text.h"
#include "store/key_text.h"
#include "store/value_schema.h"
#include "survey/scan_buffer.h"

namespace wlan {
namespace {

// Pause after each vendor command, before further adapter calls.
constexpr uint32_t kCommandSettleMs = 50;

}  // namespace

// Joins NUL-separated pieces until an empty piece or the end. For "ab\0cd\0\0x", "ab" and "cd" are
// appended, then bytes[6] is 0 and "abcd" is returned. A leading NUL gives an empty string, and a
// piece without a terminator ends the loop after it.
std::string JoinPieces(std::span<const uint8_t> bytes) {
  std::string joined;
  size_t at = 0;
  while (at < bytes.size() && bytes[at] != 0) {
    const auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), uint8_t{0});
    joined.append(bytes.begin() + static_cast<std::ptrdiff_t>(at), end);
    at = static_cast<size_t>(end - bytes.begin()) + 1;
  }
  return joined;
}

std::string SubjectAltName(const Dot1xLibrary& lib, const CertificateListRow& row) {
  // Without the library function the name is empty.
  if (!lib.getMyCertSubjectAltName) return {};
  // The library reads a whole 256-byte text of each; the row holds them at 0 and 512.
  std::array<char, kCertTextSize> subject{};
  std::array<char, kCertTextSize> issuer{};
  std::copy_n(row.begin(), kCertTextSize, reinterpret_cast<uint8_t*>(subject.data()));
  std::copy_n(row.begin() + kCertIssuerOffset, kCertTextSize, reinterpret_cast<uint8_t*>(issuer.data()));
  // One zero byte beyond the span handed to JoinPieces, so only the first kSubjectAltNameSize
  // bytes can form the name.
  std::array<uint8_t, kSubjectAltNameSize + 1> out{};
  lib.getMyCertSubjectAltName(subject.data(), issuer.data(), reinterpret_cast<char*>(out.data()));
  return JoinPieces(std::span(out).first(kSubjectAltNameSize));
}

LiveMethod RepairedLiveMethod(AdapterAccess& a) {
  LiveMethod method;
  method.wep_status = a.store.ReadLive(stored::kWEPStatus);
  // A missing (negative) or out-of-range status is written as off, both to the adapter and in the
  // result.
  if (method.wep_status < 0 || method.wep_status > 7) {
    ApplyWEPStatus(a, kWepOff);
    method.wep_status = kWepOff;
  }
  method.authentication = a.store.ReadLive(stored::kAuthenticationMode);
  // A stored value whose index the list does not have (8, or anything outside 0..7) is repaired as Auto.
  if (method.authentication < kAuthOpen || method.authentication > kAuthWpa2Psk ||
      AuthenticationIndexOf(method.authentication) > kIndexWpa2Psk) {
    ApplyAuthenticationMode(a, kAuthAuto);
    method.authentication = kAuthAuto;
  }
  // Used as repaired even when the adapter refused the repair.
  return method;
}

// ---------------------------------------------------------------- the main sheet

void EncryptionCommit::StopWorker() {
  // Does nothing when no supplicant is attached; StartWorker below does the same.
  if (a_.supplicant) a_.supplicant->StopSupplicantWorker();
}

void EncryptionCommit::StartWorker() {
  if (a_.supplicant) a_.supplicant->StartSupplicantWorker();
}

void EncryptionCommit::WaitAfterCommand() {
  SendVendorCommand80(a_);
  a_.clock.SleepMs(kCommandSettleMs);
}

void EncryptionCommit::Apply() {
  EncryptionForm& f = form_;
  WaitAfterCommand();
  view_.ReadForm();
  // The WPA branch is taken when WPA is in use and the authentication index is beyond Auto;
  // everything else goes down the WEP path below.
  if (f.wpa_state != kWpaUnused && f.authentication > kIndexAuto) {
    WaitAfterCommand();
    // An EAP method needs the 802.1X dialog to have been completed first.
    if (IsEapMethod(f.authentication) && !f.configured) {
      view_.ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return;
    }
    // A key of 7 characters is refused and one of 8 accepted. The refusal is kept in psk_refused
    // so later OK handling can see it.
    if (IsPresharedKeyMethod(f.authentication) &&
        (f.psk.size() < 8 || f.psk.size() >= kMaxPresharedKeyChars)) {
      view_.ShowMessage(kPresharedKeyLengthMessage, "Warning!", kMbIconWarning);
      f.psk_refused = true;
      return;
    }
    WpaCommit();
    // Reset after each WPA commit, so the next EAP commit needs the dialog again.
    f.configured = false;
    return;
  }

  // With RC4 WEP support, 802.1X-managed keys are committed like WPA. Only an infrastructure
  // network then also takes the WEP steps below.
  if (config_.RC4WEPSupport && f.key_via_8021x == 1) {
    a_.store.WriteLive(a_.Mode(), stored::kDot1xRC4WEP, 1);
    if (!f.configured) {
      view_.ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return;
    }
    WpaCommit();
    if (a_.store.ReadLive(stored::kNetworkType) != kNetworkInfrastructure) return;
  } else if (config_.RC4WEPSupport) {
    a_.store.WriteLive(a_.Mode(), stored::kDot1xRC4WEP, 0);
  }
  // Leaving WPA for WEP: the worker must not run on while the WEP settings change under it.
  StopWorker();
  view_.ReadForm();
  RecordKeyFormat(a_, f.entry_format);
  // The BSSID is captured only while connected (state 0), and set again after the keys change.
  const AdapterReads reads(a_.lib, a_.handle);
  const std::optional<std::array<uint8_t, 6>> bssid =
      reads.ConnectState() == 0 ? reads.BSSID() : std::optional<std::array<uint8_t, 6>>();
  ApplyWEPStatus(a_, f.data_encryption == kIndexNoEncryption ? kWepOff : kWepOn);
  // Only authentication indices 0 to 2 reach the adapter on this path; anything higher is sent as
  // 2.
  ApplyAuthenticationMode(a_, std::clamp(f.authentication, 0, 2));
  view_.ReadForm();
  // The live keys are cleared first, so slots without a valid key leave no earlier key behind.
  ResetLiveWEPKeys(a_);
  if (f.data_encryption == kIndexWep) {
    for (int i = 0; i < 4; ++i) {
      std::vector<uint8_t> bytes;
      const KeySlot& slot = f.slots[static_cast<size_t>(i)];
      if (!SlotKey(slot, bytes)) continue;
      ApplyWEPKey(a_, i, LengthIndexOfSlot(slot), i == f.key_index, bytes);
    }
  }
  view_.ShowForm();
  if (bssid && a_.lib.SetWL_BSSID) a_.lib.SetWL_BSSID(&a_.handle, bssid->data());
  SaveToActiveProfile();
  // What was typed is stored now: the edits show the mask of it, never the key.
  view_.ReadForm();
  // Replaces the typed key in the form with its mask after it has been stored.
  MaskCommittedKey(f);
  view_.ShowForm();
  ApplyLiveRecord(a_);
  view_.ShowStatusPage();
}

void EncryptionCommit::WpaCommit() {
  StopWorker();
  // WPA needs an infrastructure network; any other live type shows an error and commits nothing.
  if (a_.store.ReadLive(stored::kNetworkType) != kNetworkInfrastructure) {
    view_.ShowMessage(kNetworkTypeMessage, "Error", kMbIconError);
    return;
  }
  ApplyNetworkType(a_, kNetworkInfrastructure);
  const int b = view_.SelectedAuthentication();
  // Falls back to Auto when the configuration lacks WPA (any index above Auto) or WPA2 (any index
  // above kIndexWpa2). The steps below still test b itself.
  const int chosen =
      (!config_.WPAMode && b > kIndexAuto) || (!config_.WPA2Mode && b > kIndexWpa2) ? kIndexAuto : b;
  if (chosen >= 0 && chosen <= kIndexWpa2Psk) ApplyAuthenticationMode(a_, StoredAuthenticationOf(chosen));
  const int e = view_.SelectedDataEncryption();
  // Indices below WPA keep WEP keys, on only for the WEP cipher; TKIP or AES writes its cipher
  // status; any other cipher turns the keys off.
  if (config_.WPAMode) {
    if (b < kIndexWpa) {
      ApplyLiveWEPKeys(a_, e == kIndexWep, -1);
    } else if (e == kIndexTkip || e == kIndexAes) {
      ApplyWEPStatus(a_, StoredCipherOf(e));
    } else {
      ApplyLiveWEPKeys(a_, false, -1);
    }
  }
  std::string ssid = TrimmedBlanks(a_.store.ReadLive(a_.Mode(), stored::kSSID));
  if (ssid.size() > kMaxSSIDLength) ssid.resize(kMaxSSIDLength);
  // A throw-away SSID from the clock's random seed goes out first, so the real SSID is always set
  // after a different one.
  const std::array<uint8_t, 32> throw_away = ThrowAwaySSID(a_.clock.RandomSeed());
  ApplySSID(a_, throw_away);
  ApplySSID(a_, std::span(reinterpret_cast<const uint8_t*>(ssid.data()), ssid.size()));
  // Dynamic WEP (802.1X with Open or Auto) needs the enterprise settings as WPA and WPA2 do.
  if (IsEapMethod(b) || b < kIndexWpa) EnterpriseSave();
  if (IsPresharedKeyMethod(b)) PresharedKeySave();
  // The worker restarts according to the authentication actually stored. For Open or Auto with RC4
  // WEP and WEP on, the adapter is set to Open directly before the start.
  const int f = a_.store.ReadLive(stored::kAuthenticationMode);
  if (f == kAuthWpa || f == kAuthWpaPsk || f == kAuthWpa2 || f == kAuthWpa2Psk) {
    StartWorker();
  } else if ((f == kAuthOpen || f == kAuthAuto) && a_.store.ReadLive(stored::kDot1xRC4WEP) == 1 &&
             a_.store.ReadLive(stored::kWEPStatus) == kWepOn) {
    if (a_.lib.SetWL_AuthenticationMode) a_.lib.SetWL_AuthenticationMode(&a_.handle, kAuthOpen);
    StartWorker();
  }
  SaveToActiveProfile();
  view_.ShowStatusPage();
}

void EncryptionCommit::PresharedKeySave() {
  StopWorker();
  const int mode = a_.Mode();
  std::string text = form_.psk;
  // Cut to 99 characters, then anything under 8 or at least kMaxPresharedKeyChars is replaced by
  // the configured default key; a 5-character key stores DefaultKey.
  if (text.size() > 99) text.resize(99);
  if (text.size() < 8 || text.size() >= kMaxPresharedKeyChars) text = config_.DefaultKey;
  a_.store.WriteLive(mode, stored::kDot1xPassphrase, text);
  a_.store.WriteLive(mode, stored::kDot1xCertSubject, kNotFound);
  a_.store.WriteLive(mode, stored::kDot1xCertIssuer, kNotFound);
}

void EncryptionCommit::EnterpriseSave() {
  StopWorker();
  const int mode = a_.Mode();
  const Dot1xChoice& choice = form_.dot1x;
  // Any EAP index outside 0..1 is clamped; 0 means TLS, whose user name comes from the chosen
  // certificate.
  const int protocol = std::clamp(view_.SelectedEap(), 0, 1);
  a_.store.WriteLive(mode, stored::kDot1xProtocol, protocol);
  a_.store.WriteLive(mode, stored::kDot1xCertSubject, choice.certificate_subject);
  a_.store.WriteLive(mode, stored::kDot1xCertIssuer, choice.certificate_issuer);
  if (protocol == 0) {
    std::string user;
    // A negative index counts as row 0; a row past the list, or a missing library, stores an empty
    // user name.
    const size_t row = static_cast<size_t>(std::max(choice.certificate_index, 0));
    if (dot1x_ && dot1x_->getMyCertSubjectAltName && row < choice.rows.size())
      user = SubjectAltName(*dot1x_, choice.rows[row]);
    a_.store.WriteLive(mode, stored::kDot1xUsername, user);
  } else {
    a_.store.WriteLive(mode, stored::kDot1xUsername, choice.user_name);
    a_.store.WriteLive(mode, stored::kDot1xPassword, choice.password);
  }
}

void EncryptionCommit::SaveLivePresharedKey(int protocol, const std::string& text) {
  StopWorker();
  const int mode = a_.Mode();
  a_.store.WriteLive(mode, stored::kDot1xProtocol, protocol);
  // Unlike PresharedKeySave, the length is only cut at 99 and not checked; protocol is stored as
  // passed.
  a_.store.WriteLive(mode, stored::kDot1xPassphrase, text.substr(0, 99));
  a_.store.WriteLive(mode, stored::kDot1xCertSubject, kNotFound);
  a_.store.WriteLive(mode, stored::kDot1xCertIssuer, kNotFound);
}

void EncryptionCommit::SaveToActiveProfile() {
  EncryptionForm& f = form_;
  view_.ReadForm();
  const std::string name = view_.ActiveProfileName();
  // Only a profile that FindProfile reports as 0 for the shown name is rewritten.
  if (name.empty() || a_.store.FindProfile(name) != 0) return;
  // The 12 named WEP key values (3 sizes by 4 slots) are overwritten with placeholder text before
  // the record is read and written.
  for (int bits : {64, 128, 256}) {
    for (int index = 0; index < 4; ++index)
      a_.store.WriteProfileNamed(WEPKeyValueName(bits, index), PlaceholderKeyText(bits));
  }
  ProfileSettings record;
  a_.store.ReadProfile(record);
  // Indices up to Auto keep their WEP settings and store the form's authentication index directly;
  // WPA methods store it mapped and keep either the certificate or the passphrase.
  if (f.authentication <= kIndexAuto) {
    record.WEPDefaultKeyId = f.key_index;
    record.WEPStatus = f.data_encryption;
    record.WEPKeyLength = KeyBitsOfLengthIndex(f.key_length);
    for (size_t i = 0; i < 4; ++i) {
      std::vector<uint8_t> bytes;
      if (SlotKey(f.slots[i], bytes)) record.WEPKeys[i] = BytesToHexText(bytes, true);
    }
    record.AuthenticationMode = f.authentication;
    record.RadioHexString = f.entry_format;
    record.Dot1xProtocol = f.eap;
  } else {
    record.AuthenticationMode = StoredAuthenticationOf(f.authentication);
    record.WEPStatus = StoredCipherOf(f.data_encryption);
    record.Dot1xProtocol = f.eap;
    if (IsEapMethod(f.authentication)) {
      record.Dot1xCertSubject = f.dot1x.certificate_subject;
      record.Dot1xCertIssuer = f.dot1x.certificate_issuer;
    } else {
      record.Dot1xPassphrase = f.psk;
    }
  }
  a_.store.WriteProfile(record);
  view_.ShowForm();
}

// ---------------------------------------------------------------- the profile-edit sheet

bool EncryptionCommit::ProfileOk(const ProfileCommitTarget& target) {
  // Returns false, leaving the profile uncommitted, when the form is refused. The WPA checks
  // mirror Apply, but an earlier psk_refused also refuses here.
  EncryptionForm& f = form_;
  view_.ReadForm();
  if (f.wpa_state != kWpaUnused && f.authentication > kIndexAuto) {
    if (IsEapMethod(f.authentication) && !f.configured) {
      view_.ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return false;
    }
    if (IsPresharedKeyMethod(f.authentication) &&
        (f.psk_refused || f.psk.size() < 8 || f.psk.size() >= kMaxPresharedKeyChars)) {
      // The page's own box, as Apply's; the language texts are the sheet's, for its OK after this refusal.
      view_.ShowMessage(kPresharedKeyLengthMessage, "Warning!", kMbIconWarning);
      f.psk_refused = true;
      return false;
    }
    ProfileWpaSave(target);
    return true;
  }
  const int mode = a_.Mode();
  if (config_.RC4WEPSupport && f.key_via_8021x == 1) {
    a_.store.WriteLive(mode, stored::kDot1xRC4WEP, 1);
    if (!f.configured) {
      view_.ShowMessage(kConfigureFirstMessage, "Error", kMbIconError);
      return false;
    }
    ProfileWpaSave(target);
    return true;
  }
  // The WEP path clears the RC4 WEP flag in the live record before saving.
  a_.store.WriteLive(mode, stored::kDot1xRC4WEP, 0);
  ProfileWepSave(target);
  return true;
}

void EncryptionCommit::ProfileWpaSave(const ProfileCommitTarget& target) {
  EncryptionForm& f = form_;
  const bool psk_method = IsPresharedKeyMethod(f.authentication);
  // Connecting to a scanned network applies to the adapter and marks the scan entry's privacy;
  // otherwise the profile record is filled.
  if (target.connect_scanned) {
    ResetLiveWEPKeys(a_);
    ApplyAuthenticationMode(a_, StoredAuthenticationOf(f.authentication));
    ScanEntry* network = target.network;
    if (f.authentication < kIndexWpa) {
      ApplyLiveWEPKeys(a_, f.data_encryption == kIndexWep, -1);
      if (network) network->privacy = f.data_encryption == kIndexWep;
    } else {
      ApplyWEPStatus(a_, StoredCipherOf(f.data_encryption));
      if (network) network->privacy = false;
    }
  } else if (target.record) {
    ProfileSettings& record = *target.record;
    record.Dot1xRC4WEP = f.key_via_8021x;
    // With 802.1X-managed keys, WEP is on whatever the cipher index.
    record.WEPStatus = f.key_via_8021x == 1 ? kWepOn : StoredCipherOf(f.data_encryption);
    record.AuthenticationMode = StoredAuthenticationOf(f.authentication);
    record.WEPDefaultKeyId = 0;
    if (f.authentication > kIndexAuto || record.Dot1xRC4WEP != 0) {
      record.Dot1xProtocol = f.eap;
      record.Dot1xUsername = f.dot1x.user_name;
      record.Dot1xPassword = f.dot1x.password;
      if (psk_method) {
        record.Dot1xPassphrase = f.psk;
        record.Dot1xCertSubject.clear();
        record.Dot1xCertIssuer.clear();
      } else {
        record.Dot1xPassphrase.clear();
        record.Dot1xCertSubject = f.dot1x.certificate_subject;
        record.Dot1xCertIssuer = f.dot1x.certificate_issuer;
      }
    }
    // Every WPA record gets 64-bit placeholder text in all four key slots.
    record.WEPKeyLength = 64;
    for (std::string& key : record.WEPKeys) key = PlaceholderKeyText(64);
  }
  // In the profile sheet a pre-shared key method stores the cipher index as the protocol.
  if (psk_method)
    SaveLivePresharedKey(f.data_encryption, f.psk);
  else
    EnterpriseSave();
  view_.ShowForm();
}

void EncryptionCommit::ProfileWepSave(const ProfileCommitTarget& target) {
  EncryptionForm& f = form_;
  // Connecting to a scanned network applies the WEP settings and keys straight to the adapter, and
  // stores no record.
  if (target.connect_scanned) {
    RecordKeyFormat(a_, f.entry_format);
    ResetLiveWEPKeys(a_);
    ApplyAuthenticationMode(a_, f.authentication);
    ApplyWEPStatus(a_, f.data_encryption == kIndexNoEncryption ? kWepOff : kWepOn);
    if (target.network) target.network->privacy = f.data_encryption == kIndexWep;
    WriteKeys();
    view_.ShowForm();
    return;
  }
  if (target.record) {
    ProfileSettings& record = *target.record;
    record.WEPStatus = f.data_encryption;
    record.AuthenticationMode = StoredAuthenticationOf(f.authentication);
    record.Dot1xRC4WEP = f.key_via_8021x;
    record.WEPDefaultKeyId = f.key_index;
    record.RadioHexString = f.entry_format;
    record.WEPKeyLength = KeyBitsOfLengthIndex(f.key_length);
    const size_t n = KeyBytesOfLengthIndex(f.ClampedLengthIndex());
    KeySlot& current = f.Current();
    // A slot without hex takes its ASCII text at the selected length's byte count. With neither,
    // static WEP substitutes the default key and stores a 128-bit length.
    if (current.hex.empty()) {
      if (!current.ascii.empty()) {
        current.hex = SpacedHexOfText(current.ascii, n);
      } else if (f.authentication < kIndexWpa && f.data_encryption == kIndexWep && f.key_via_8021x != 1) {
        SubstituteDefaultKey(current, f.ClampedKeyIndex());
        record.WEPKeyLength = 128;
      }
    }
    for (size_t i = 0; i < 4; ++i) record.WEPKeys[i] = f.slots[i].hex;
  }
  WriteKeys();
  view_.ShowForm();
}

void EncryptionCommit::WriteKeys() {
  EncryptionForm& f = form_;
  view_.ReadForm();
  for (int i = 0; i < 4; ++i) {
    KeySlot& slot = f.slots[static_cast<size_t>(i)];
    // Text keys are converted at their own length here, unlike the selected length used in
    // ProfileWepSave.
    if (slot.hex.empty() && !slot.ascii.empty()) slot.hex = SpacedHexOfText(slot.ascii, slot.ascii.size());
    std::vector<uint8_t> bytes;
    if (SlotKey(slot, bytes)) {
      ApplyWEPKey(a_, i, LengthIndexOfSlot(slot), i == f.key_index, bytes);
    } else if (slot.hex.empty() && i == f.key_index && f.authentication < kIndexWpa &&
               f.data_encryption == kIndexWep && f.key_via_8021x != 1) {
      SubstituteDefaultKey(slot, i);
    }
  }
}

void EncryptionCommit::SubstituteDefaultKey(KeySlot& slot, int index) {
  // The user is told first; the default key is then written as length index 1 and applied as the
  // default at the given index.
  view_.ShowMessage(kDefaultKeyMessage, "Error", kMbIconError);
  // The default key as the 13-byte, 128-bit key it is.
  slot.hex = SpacedHexOfText(config_.DefaultKey, KeyBytesOfLengthIndex(1));
  slot.length_index = 1;
  const std::vector<uint8_t> bytes = KeyBytesOfHexText(slot.hex);
  ApplyWEPKey(a_, index, 1, true, bytes);
}

}  // namespace wlan
