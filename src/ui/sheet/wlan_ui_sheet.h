// The main window: a tree-navigated property sheet that lives in the tray, with the radio, quick-connect and
// Help buttons, the tray icon and its menu, and the hand-over to and from the system's wireless service.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/main_window.h"
#include "framework/controls.h"
#include "framework/tree_prop_sheet.h"

namespace wlan {

class CStatusPage;
class CSiteSurveyPage;
class CGeneralPage;
class CEncryptionPage;
class CAdvancedPage;
class CStatisticsPage;
class CCountrySel;
class CAbout;
class CQuickConnect;
class CHintWindow;

// Posted at creation when the adapter library could not be loaded, so the report comes once the window
// exists.
inline constexpr uint32_t kWmReportMissingLibrary = kWmUser + 20;
// Posted when the window is shown while minimised (it was put in the tray so), to bring it back at its size.
inline constexpr uint32_t kWmRestoreShown = kWmUser + 21;
inline constexpr uint32_t kTrayIconId = 77;
inline constexpr uint32_t kHideTimer = 255;
inline constexpr uint32_t kQuickConnectTimer = 256;
inline constexpr char kTrayCallbackMessage[] = "TBarDlgMessage";
// Waits for the service: 200 ms apart, given up after the 51st.
inline constexpr int kServiceWaits = 51;
inline constexpr uint32_t kServiceWaitMs = 200;
inline constexpr size_t kScratchRecordBytes = 116;

class CWlanUISheet : public CTreePropSheet, public MainWindow {
 public:
  CWlanUISheet(AppContext& context, std::string caption);
  ~CWlanUISheet() override;

  bool OnInitDialog() override;
  bool PreTranslateMessage(Message& message) override;

  // MainWindow.
  CWnd& Window() override { return *this; }
  bool RadioOn() const override { return radio_on_; }
  void ApplyRadioChoice() override;
  bool TrayIcon(std::string_view tip, int picture, TrayAction action) override;
  bool TrayIconPresent() const override { return tray_present_; }
  void ShowProcedure() override;
  void ShowStatusPage() override;
  void ReturnToStatusPage() override;
  int ActivePagePosition() const override { return GetActiveIndex(); }
  void SetActivePagePosition(int position) override { SetActivePage(position); }
  void EndPagesDownTo(int stop_index, const CPropertyPage* except) override;
  void End() override { EndDialog(kIdCancel); }
  void ForgetPresharedKey() override;

  std::array<uint8_t, kScratchRecordBytes>& ScratchRecord() { return scratch_; }

  // The hand-over with the system's wireless service.
  TakeOver AskToTakeOver(const char* question, bool wait_for_service) override;
  void TrayLeftClick();
  void ZeroConfigurationSwitch();
  // Asks the service's state every 200 ms while keep_waiting says so, at most 51 waits.
  void WaitForService(bool (*keep_waiting)(int state));

  CStatusPage& StatusPage() { return *status_; }
  CSiteSurveyPage& SiteSurveyPage() { return *survey_; }

 protected:
  void OnSelectEmptyNode(int tree_item) override;
  LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam) override;

 private:
  void CreateButtons();
  // The hint windows follow the mouse over the quick-connect buttons; a click or a key hides them.
  void FollowHints(const Message& message);
  void OnTrayCallback(LParam mouse_message);
  void OnTrayUpdate(const char* tip, int kind);
  void OnRightButton(WParam flags, LParam position);
  void RunTrayMenu();
  void ActivateProfile(uint32_t command, const std::vector<std::string>& names);
  void OpenFromTray();
  void ToggleRadio();
  // The vendor command twice, a wait, the radio off; false when the adapter refuses.
  bool SwitchRadioOff();
  void ShowRadio(bool on);
  void ShowHelp();
  void Shutdown();
  int ServiceControls();

  AppContext& ctx_;
  std::unique_ptr<CStatusPage> status_;
  std::unique_ptr<CSiteSurveyPage> survey_;
  std::unique_ptr<CGeneralPage> general_;
  std::unique_ptr<CEncryptionPage> encryption_;
  std::unique_ptr<CAdvancedPage> advanced_;
  std::unique_ptr<CStatisticsPage> statistics_;
  std::unique_ptr<CCountrySel> country_;
  std::unique_ptr<CAbout> about_;
  std::unique_ptr<CQuickConnect> quick_connect_;
  std::unique_ptr<CHintWindow> peer_hint_;
  std::unique_ptr<CHintWindow> access_point_hint_;

  CFlatButton radio_button_;
  CButton peer_button_;
  CButton access_point_button_;
  CButton help_button_;

  std::array<uint8_t, kScratchRecordBytes> scratch_{};
  bool tray_present_ = false;
  bool tray_removed_at_shutdown_ = false;
  bool radio_on_ = true;
  // Set once the start-up hide has put the window in the tray: a show after it is asked for.
  bool in_tray_since_start_ = false;
  bool tray_click_pending_ = false;
  uint32_t tray_message_ = 0;
};

}  // namespace wlan
