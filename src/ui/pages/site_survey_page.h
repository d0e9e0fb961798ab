// The site survey page: the networks of the last scan with their animated icons, Refresh and Connect above;
// the stored profiles and their operations below.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/page_links.h"
#include "framework/controls.h"
#include "resources/resource_ids.h"
#include "resources/site_survey_template.h"
#include "survey/scan_session.h"
#include "ui/pages/profile_list.h"
#include "ui/pages/program_page.h"

namespace wlan {

inline constexpr uint32_t kSurveyScanTimer = 254;
inline constexpr uint32_t kSurveyNetworkIconTimer = 255;
inline constexpr uint32_t kSurveyProfileIconTimer = 256;
inline constexpr uint32_t kSurveyScanPeriodMs = 500;
inline constexpr uint32_t kSurveyNetworkIconPeriodMs = 500;
// A region change's new scan counts down on a slower timer.
inline constexpr uint32_t kSurveyRestartPeriodMs = 1000;
inline constexpr uint32_t kSurveyProfileIconPeriodMs = 300;

class CSiteSurveyPage : public CProgramPage, public ScanView, public SurveyListView {
 public:
  explicit CSiteSurveyPage(AppContext& context);
  ~CSiteSurveyPage() override;

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;

  // A scan started by another page runs its countdown on this page's timer.
  void StartScan(uint32_t period_ms = kSurveyScanPeriodMs);
  ProfileList& Profiles() { return profiles_; }
  ScanSession* Session() { return session_ ? &*session_ : nullptr; }
  std::optional<int> CurrentNetworkRow() const { return current_row_; }

  // ScanView.
  void SetNetworkGroupText(const std::string& text) override;
  void EnableNetworkList(bool enable) override;
  void StopScanTimer() override { KillTimer(kSurveyScanTimer); }
  void ShowNetworks(const ScanList& list) override;
  std::string CurrentSSID() override;
  void ShowMessage(const std::string& text) override { MessageBox(text, std::nullopt, kMbOk); }

  // SurveyListView.
  int RowCount() const override;
  std::string CellText(int row, int column) const override;
  void RefillProfileList() override { profiles_.Fill(); }
  void RestartSurvey() override;

 protected:
  void OnTimer(uint32_t id) override;
  void OnDestroy() override;

 private:
  CListCtrl* Networks() const { return GetDlgItemAs<CListCtrl>(survey_ids::kNetworkList); }
  void OnRefresh();
  void Connect();
  // Connect's end when it stops before the adapter is changed: the worker runs again where the live
  // record needs it.
  void StopConnect();
  void NetworkIconTick();
  void ProfileIconTick();
  void StopRowTimers();

  ProfileList profiles_;
  std::optional<ScanSession> session_;
  CImageList images_;
  std::optional<int> current_row_;
  std::string current_ssid_;
  int network_counter_ = 0;
  int profile_counter_ = 0;
};

}  // namespace wlan
