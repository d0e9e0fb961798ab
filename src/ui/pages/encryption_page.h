// The Encryption page: authentication, data encryption, the four WEP keys, the WPA pre-shared key and the EAP
// method, in the main sheet (the live record, its own Apply and Cancel) and in the profile-edit sheet (the
// edited record or a scanned network, committed by the sheet's OK). The page is the view: its state and rules
// are in encryption_rules.h, its commit in encryption_commit.h.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "resources/encryption_template.h"
#include "resources/resource_ids.h"
#include "ui/pages/encryption_commit.h"
#include "ui/pages/encryption_rules.h"
#include "ui/pages/program_page.h"

namespace wlan {

inline constexpr size_t kCertificateTableRows = 500;
inline constexpr size_t kCertificateTextChars = 255;

class CEncryptionPage : public CProgramPage, private EncryptionCommitView {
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
  int EapIndex() const { return form_.eap; }
  Dot1xChoice& Dot1x() { return form_.dot1x; }
  void SetConfigured(bool configured) { form_.configured = configured; }
  bool Configured() const { return form_.configured; }
  // The live record in the main sheet; in the profile-edit sheet the record being edited (edit kinds 0, 4)
  // or, for a scanned network, the live record.
  std::string RecordText(TextValue value) const;

  // What the profile-edit sheet reads of the page: whether it was shown in the sheet, the authentication
  // index it showed when last entered or left, and whether it refused its pre-shared key (OK keeps the sheet
  // open then; the sheet's own guard clears the refusal once it has said so).
  bool ShownInSheet() const { return shown_in_sheet_; }
  int AuthenticationForOpener() const { return authentication_for_opener_; }
  bool PresharedKeyRefused() const { return form_.psk_refused; }
  void ClearPresharedKeyRefusal() { form_.psk_refused = false; }
  // The main sheet's page holds the pre-shared key text between its loads; the General and Advanced pages'
  // Apply empties it through the main window.
  void ForgetPresharedKey() { form_.psk.clear(); }

  // State for tests.
  int AuthenticationIndex() const { return form_.authentication; }
  int DataEncryptionIndex() const { return form_.data_encryption; }
  int KeyIndex() const { return form_.key_index; }
  int KeyLengthIndex() const { return form_.key_length; }
  int EntryFormat() const { return form_.entry_format; }
  int WpaState() const { return form_.wpa_state; }
  bool WpaOffered() const { return form_.wpa_offered; }
  const KeySlot& Slot(int index) const { return form_.slots.at(static_cast<size_t>(index)); }
  bool InProfileSheet() const { return !Target().IsLive(); }

  using CProgramPage::RestoreSnapshot;
  using CProgramPage::SaveSnapshot;
  void SaveSnapshot(PageSnapshots& snapshots) const override;
  void RestoreSnapshot(const PageSnapshots& snapshots) override;

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  // The view: what a rule described, then the form into the controls.
  void Present(const EncryptionView& view);
  void ApplyView(const EncryptionView& view);
  void EnableCommit(bool enable);
  void Enable(int id, bool enable);
  void Show(int id, bool show);
  void Read() { UpdateData(true); }
  void ShowMembers() { UpdateData(false); }
  void FillList(int id, int string_id);
  void SetHints(int length_index, bool from_language);
  // What the rules need beyond the form, read now; repaired: the live method as the page repaired it.
  EncryptionSituation Situation(const LiveMethod& repaired = LiveMethod());

  // Loads into the form.
  void LiveLoad();
  void ProfileLoad();
  void LoadEditedRecord();
  void LoadScannedNetwork();

  // Events.
  void OnAuthenticationChange();
  void OnDataEncryptionChange();
  void OnKeyIndexChange();
  void OnKeyLengthChange();
  void OnEntryFormatChange(bool ascii);
  void OnAsciiChange();
  void OnHexChange();
  void OnPresharedKeyChange();
  void OnDot1xCheck();
  void OnConfiguration();
  void OnCancelButton();
  void OnApplyButton();

  // EncryptionCommitView.
  void ReadForm() override { Read(); }
  void ShowForm() override { ShowMembers(); }
  void ShowMessage(std::string_view text, std::string_view caption, uint32_t type) override;
  int SelectedAuthentication() const override;
  int SelectedDataEncryption() const override;
  int SelectedEap() const override;
  std::string ActiveProfileName() const override;
  void ShowStatusPage() override;
  EncryptionCommit Commit();

  EncryptionForm form_;
  bool shown_in_sheet_ = false;
  int authentication_for_opener_ = 0;
  bool suppress_key_change_ = false;
  bool profile_loaded_ = false;
  bool scan_decoded_ = false;
  bool defaults_set_ = false;
};

}  // namespace wlan
