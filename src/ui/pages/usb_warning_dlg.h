// The one-time warning for an adapter on a USB 1.1 port (dialog 283), with its "do not show again" box.
#pragma once

#include "app/app_context.h"
#include "framework/dialog.h"
#include "resources/usb_warning_template.h"

namespace wlan {

class CUSBWarningDlg : public CDialog {
 public:
  explicit CUSBWarningDlg(AppContext& context, CWnd* parent = nullptr);

  void OnOK() override;
  void OnCancel() override;
  int DoNotShow() const { return do_not_show_; }

 private:
  // OK and cancelling alike record the box's state (kUSBWarningValue).
  void Close(int result);

  AppContext& ctx_;
  int do_not_show_ = 1;
};

}  // namespace wlan
