// The Encryption page: authentication, data encryption, the four WEP keys, the WPA pre-shared key and the EAP
// method, in the main sheet (the live record, its own Apply and Cancel) and in the profile-edit sheet (the
// edited record or a scanned network, committed by the sheet's OK).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "resources/encryption_template.h"
#include "resources/resource_ids.h"
#include "ui/pages/program_page.h"

namespace wlan {

// One WEP key index's key as the page holds it.
struct KeySlot {
  std::string ascii;  // as typed, or restored from the hex text
  std::string hex;    // the committed form: hex digits, contiguous or in spaced pairs
  int length_index = 0;
  int number = 0;
};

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

inline constexpr size_t kCertificateTableRows = 500;
inline constexpr size_t kCertificateTextChars = 255;
inline constexpr size_t kMaxPresharedKeyChars = 64;
// The refused pre-shared key: the page accepts 8 to 63 characters.
inline constexpr char kPresharedKeyLengthMessage[] = "The WPA Pre-shared Key length must be in 8..63.";
inline constexpr char kConfigureFirstMessage[] =
    "You must press Configuration button\n to configure WPA setting";
inline constexpr char kNetworkTypeMessage[] = "Network Type error";
inline constexpr char kNotFound[] = "Not Found";

// Writes the placeholder key of every length and index into the live record of the current mode.
void ResetLiveWEPKeys(AppContext& context);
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
// The authentication index of a stored AuthenticationMode (6 and 7 are indexes 5 and 6) and back.
int AuthenticationIndexOf(int stored);
int StoredAuthenticationOf(int index);

class CEncryptionPage : public CProgramPage {
 public:
  explicit CEncryptionPage(AppContext& context, SettingsTarget target = SettingsTarget::Live());

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  // The profile-edit sheet's OK or Apply reached the page: commits, or shows why not and keeps the sheet
  // open on this page (false).
  bool OnApply() override;
  // The sheet's Cancel: a refused key is forgotten.
  void OnReset() override;

  // What the 802.1X settings dialog reads and writes.
  int EapIndex() const { return eap_; }
  Dot1xChoice& Dot1x() { return dot1x_; }
  void SetConfigured(bool configured) { configured_ = configured; }
  bool Configured() const { return configured_; }
  // The live record in the main sheet; in the profile-edit sheet the record being edited (edit kinds 0, 4)
  // or, for a scanned network, the live record.
  std::string RecordText(TextValue value) const;

  // What the profile-edit sheet reads of the page: whether it was shown in the sheet, the authentication
  // index it showed when last entered or left, and whether it refused its pre-shared key (OK keeps the sheet
  // open then; the sheet's own guard clears the refusal once it has said so).
  bool ShownInSheet() const { return shown_in_sheet_; }
  int AuthenticationForOpener() const { return authentication_for_opener_; }
  bool PresharedKeyRefused() const { return psk_refused_; }
  void ClearPresharedKeyRefusal() { psk_refused_ = false; }
  // The main sheet's page holds the pre-shared key text between its loads; the General and Advanced pages'
  // Apply empties it through the main window.
  void ForgetPresharedKey() { psk_.clear(); }

  // State for tests.
  int AuthenticationIndex() const { return authentication_; }
  int DataEncryptionIndex() const { return data_encryption_; }
  int KeyIndex() const { return key_index_; }
  int KeyLengthIndex() const { return key_length_; }
  int EntryFormat() const { return entry_format_; }
  int WpaState() const { return wpa_state_; }
  bool WpaOffered() const { return wpa_offered_ != 0; }
  const KeySlot& Slot(int index) const { return slots_.at(static_cast<size_t>(index)); }
  bool InProfileSheet() const { return !Target().IsLive(); }

  using CProgramPage::RestoreSnapshot;
  using CProgramPage::SaveSnapshot;
  void SaveSnapshot(PageSnapshots& snapshots) const override;
  void RestoreSnapshot(const PageSnapshots& snapshots) override;

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  // Control groups and buttons.
  void EnableKeyGroup(bool enable);
  void EnableWpaGroup(bool enable);
  void ShowEapControls();
  void ShowPresharedKeyControls();
  void EnterWpaState(int state, int caption);
  void EnableCommit(bool enable);
  void Enable(int id, bool enable);
  void Show(int id, bool show);
  void Read() { UpdateData(true); }
  void ShowMembers() { UpdateData(false); }
  void FillList(int id, int string_id);
  void SetGroupCaption(int string_id);
  void SetHints(bool from_language);
  void WriteEdit(int id, const std::string& text);

  // Loads.
  void LiveLoad();
  void ProfileLoad();
  void LoadEditedRecord();
  void LoadScannedNetwork();

  // Rules of the controls.
  void OnAuthenticationChange();
  void AuthenticationRefresh();
  void OnDataEncryptionChange();
  void KeyGating();
  void TextLimits();
  void OnAsciiChange();
  void OnHexChange();
  void HexRule();
  void AsciiRule();
  // The hex (false) or ASCII (true) entry format: the other edit emptied and disabled, the masks shown.
  void EntryFormatRule(bool ascii);
  void KeyIndexRule();
  void KeyLengthRule();
  void KeyLengthRefresh();
  void EntryFormatDisplay();
  void PresharedKeyRule();
  void Dot1xCheckRule();
  void OnConfiguration();
  void OnCancelButton();
  void OnApplyButton();

  // Committing.
  void WpaCommit();
  void PresharedKeySave();
  void EnterpriseSave();
  void SaveToActiveProfile();
  // False when a message refused the commit.
  bool ProfileOk();
  void ProfileWpaSave();
  bool ProfileWepSave();
  bool WriteKeys();
  void SubstituteDefaultKey(KeySlot& slot, int index);
  // The slot's hex text unless it still holds the mask (the stored key, unchanged).
  bool SlotKey(const KeySlot& slot, std::vector<uint8_t>& bytes) const;
  void StopWorker();
  void StartWorker();
  void WaitAfterCommand();
  int ShowMessage(std::string_view text, std::string_view caption, uint32_t type);
  const std::string& PresharedKeyText() const { return psk_; }
  KeySlot& Current() { return slots_[static_cast<size_t>(ClampedKeyIndex())]; }
  int ClampedKeyIndex() const { return key_index_ >= 0 && key_index_ <= 3 ? key_index_ : 0; }
  int ClampedLengthIndex() const { return key_length_ >= 0 && key_length_ <= 2 ? key_length_ : 0; }
  int LengthIndexOfSlot(const KeySlot& slot) const;

  // Bound members.
  int authentication_ = 0;
  int key_via_8021x_ = 0;
  int data_encryption_ = 0;
  int key_index_ = 0;
  int key_length_ = 0;
  int eap_ = 0;
  std::string hex_text_;
  std::string ascii_text_;
  int entry_format_ = 0;
  std::string psk_;          // a secret: never logged or shown
  bool configured_ = false;  // the 802.1X settings dialog was opened and not cancelled
  bool shown_in_sheet_ = false;
  int authentication_for_opener_ = 0;
  bool psk_refused_ = false;

  std::array<KeySlot, 4> slots_{};
  Dot1xChoice dot1x_;
  int wpa_offered_ = 1;
  int wpa_state_ = 0;
  bool suppress_key_change_ = false;
  int stored_entry_format_ = 0;
  int entry_format_at_leave_ = 0;
  bool profile_loaded_ = false;
  bool scan_decoded_ = false;
  bool defaults_set_ = false;
  bool ascii_restored_ = false;
};

}  // namespace wlan
