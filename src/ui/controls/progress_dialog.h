// The self-closing progress dialog (dialog 149): its bar moves 5 % every 100 ms and the dialog closes itself
// at 100 %, about two seconds after it opened. Other windows' timers go on meanwhile.
#pragma once

#include "framework/dialog.h"
#include "resources/progress_template.h"

namespace wlan {

class CProgressDlg : public CDialog {
 public:
  static constexpr uint32_t kTimer = 255;
  static constexpr uint32_t kPeriodMs = 100;
  static constexpr int kStepPercent = 5;

  explicit CProgressDlg(CWnd* parent = nullptr) : CDialog(kDlgProgress, parent) {}

  bool OnInitDialog() override;
  void OnTimer(uint32_t id) override;
  int Percent() const { return percent_; }

 private:
  void Show();
  int percent_ = 0;
};

}  // namespace wlan
