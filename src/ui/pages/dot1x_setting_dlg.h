// The 802.1X settings dialog (dialog 226): the EAP method the Encryption page chose, a personal certificate
// (TLS) or a user name and password (PEAP); it writes its result into the page that opened it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "resources/dot1x_setting_template.h"
#include "ui/controls/animated_dialog.h"
#include "ui/pages/encryption_page.h"

namespace wlan {

inline constexpr char kNeedUserAndPassword[] = "You must fill in Username and Password";
inline constexpr char kPeapCertificateItem[] = "Secured password (EAP-MSCHAP v2)";

class CDot1xSettingDlg : public CAnimatedDialog {
 public:
  // The dialog belongs to the page's sheet: the sheet is disabled while it runs, so it opens once at a time.
  CDot1xSettingDlg(AppContext& context, CEncryptionPage& page, Point origin);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int Protocol() const { return protocol_; }

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void FillCertificates();
  void OnCertificateChoice();
  // The library's list of one store, bounded by the rows it can hold.
  int ReadList(bool personal);

  AppContext& ctx_;
  CEncryptionPage& page_;
  std::string protocol_text_;
  std::string user_name_;
  std::string password_;
  int selection_ = 0;
  int protocol_ = 0;
};

}  // namespace wlan
