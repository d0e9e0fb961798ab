/*
 * Shows the USB warning with its check box. OK and cancel both end the dialog through Close, which
 * stores kUSBWarningValue as 0 when the box is checked and 1 otherwise; StatusPoll reads that
 * value before showing the warning again.
 */
#include "ui/pages/usb_warning_dlg.h"

#include "resources/resource_ids.h"

namespace wlan {

CUSBWarningDlg::CUSBWarningDlg(AppContext& context, CWnd* parent)
    : CDialog(context.ui, res::kDlgUSBWarning, parent), ctx_(context) {
  BindCheck(kUSBWarningCheck, do_not_show_);
  HandleCommand(kUSBWarningCheck, [this] { UpdateData(true); });
}

void CUSBWarningDlg::OnOK() {
  UpdateData(true);
  Close(kIdOk);
}

void CUSBWarningDlg::OnCancel() {
  Close(kIdCancel);
}

void CUSBWarningDlg::Close(int result) {
  ctx_.profile.WriteProfileInt("", kUSBWarningValue, do_not_show_ == 1 ? 0 : 1);
  EndDialog(result);
}

}  // namespace wlan
