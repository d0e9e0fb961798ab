#include "ui/controls/progress_dialog.h"

#include <string>

#include "framework/controls.h"

namespace wlan {

bool CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  percent_ = 0;
  if (auto* bar = GetDlgItemAs<CProgressCtrl>(kIdProgressBar)) bar->SetRange(0, 100);
  Show();
  SetTimer(kTimer, kPeriodMs);
  return true;
}

void CProgressDlg::OnTimer(uint32_t id) {
  if (id != kTimer) return CDialog::OnTimer(id);
  percent_ += kStepPercent;
  Show();
  if (percent_ >= 100) {
    KillTimer(kTimer);
    EndDialog(kIdOk);
  }
}

void CProgressDlg::Show() {
  if (auto* bar = GetDlgItemAs<CProgressCtrl>(kIdProgressBar)) bar->SetPos(percent_);
  SetDlgItemText(kIdProgressLabel, std::to_string(percent_) + " %");
}

}  // namespace wlan
