// The Encryption page's commit without a window: the main sheet's Apply (WEP, WPA with a pre-shared key or
// 802.1X, keys from 802.1X), the save to the active profile, and the profile-edit sheet's OK (into the edited
// record, or to the adapter for a scanned network). It works over the setters, the adapter's reads, the store
// and the worker; what it shows or asks of the page goes through EncryptionCommitView.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "adapter/adapter_access.h"
#include "app/program_config.h"
#include "security/dot1x_library.h"
#include "ui/pages/encryption_rules.h"

namespace wlan {

struct ScanEntry;

// The refused pre-shared key: the page accepts 8 to 63 characters.
inline constexpr char kPresharedKeyLengthMessage[] = "The WPA Pre-shared Key length must be in 8..63.";
inline constexpr char kConfigureFirstMessage[] =
    "You must press Configuration button\n to configure WPA setting";
inline constexpr char kNetworkTypeMessage[] = "Network Type error";
// Names the setting, never the key itself.
inline constexpr char kDefaultKeyMessage[] =
    "The WEP key can not be NULL. \nThe WEP Key will be set to the default key.";
inline constexpr char kNotFound[] = "Not Found";

// A text of zero-ended pieces closed by an empty piece, joined without separator; never read past bytes.
std::string JoinPieces(std::span<const uint8_t> bytes);
// The subject alternative name of a personal certificate of the list, joined; empty when the library has
// none.
std::string SubjectAltName(const Dot1xLibrary& lib, const CertificateListRow& row);

// The live AuthenticationMode and WEPStatus; values the page's lists cannot show are repaired through the
// setters (WEP to none, authentication to Auto).
struct LiveMethod {
  int authentication = kAuthAuto;
  int wep_status = kWepOff;
};
LiveMethod RepairedLiveMethod(AdapterAccess& a);

// What the commit asks of the page.
class EncryptionCommitView {
 public:
  virtual ~EncryptionCommitView() = default;
  // The form anew from the controls, and back into them.
  virtual void ReadForm() = 0;
  virtual void ShowForm() = 0;
  virtual void ShowMessage(std::string_view text, std::string_view caption, uint32_t type) = 0;
  // The lists' selections as the controls hold them (-1: none).
  virtual int SelectedAuthentication() const = 0;
  virtual int SelectedDataEncryption() const = 0;
  virtual int SelectedEap() const = 0;
  // The active profile's name as the status page shows it (empty: none).
  virtual std::string ActiveProfileName() const = 0;
  // The main window goes back to its status page.
  virtual void ShowStatusPage() = 0;
};

// Where the profile-edit sheet's OK goes: the edited record, or the adapter and live record for the scanned
// network a Connect opened the sheet for.
struct ProfileCommitTarget {
  bool connect_scanned = false;
  ScanEntry* network = nullptr;
  ProfileSettings* record = nullptr;
};

class EncryptionCommit {
 public:
  EncryptionCommit(AdapterAccess& access, const ProgramConfig& config, const Dot1xLibrary* dot1x,
                   EncryptionCommitView& view, EncryptionForm& form)
      : a_(access), config_(config), dot1x_(dot1x), view_(view), form_(form) {}

  // The main sheet's Apply.
  void Apply();
  // The profile-edit sheet's OK; false when a message refused it.
  bool ProfileOk(const ProfileCommitTarget& target);

 private:
  void WpaCommit();
  void PresharedKeySave();
  void EnterpriseSave();
  // The pre-shared key into the live record, for the supplicant worker.
  void SaveLivePresharedKey(int protocol, const std::string& text);
  void SaveToActiveProfile();
  void ProfileWpaSave(const ProfileCommitTarget& target);
  void ProfileWepSave(const ProfileCommitTarget& target);
  void WriteKeys();
  void SubstituteDefaultKey(KeySlot& slot, int index);
  void StopWorker();
  void StartWorker();
  void WaitAfterCommand();

  AdapterAccess& a_;
  const ProgramConfig& config_;
  const Dot1xLibrary* dot1x_;
  EncryptionCommitView& view_;
  EncryptionForm& form_;
};

}  // namespace wlan
