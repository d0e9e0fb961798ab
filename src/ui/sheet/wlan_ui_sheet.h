// The main window: a tree-navigated property sheet that lives in the tray, with the radio, quick-connect and
// Help buttons, the tray icon and its menu, and the hand-over to and from the system's wireless service.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/app_context.h"
#include "ui/framework/controls.h"
#include "ui/framework/tree_prop_sheet.h"
#include "ui/pages/sheet_pages.h"

namespace wlan {

// Tray updates posted to the main sheet: wParam the tooltip (a const char* that outlives the message), lParam
// the kind.
inline constexpr uint32_t kWmTrayUpdate = kWmUser + 3;
enum TrayKind : int {
  kTrayNoCard = 5,
  kTrayConnectedEven = 7,
  kTrayConnectedOdd = 8,
  kTrayNotConnected = 9,
};
enum class TrayAction { kAdd = 0, kModify = 1, kDelete = 2 };

// Posted at creation when the adapter library could not be loaded, so the report comes once the window
// exists.
inline constexpr uint32_t kWmReportMissingLibrary = kWmUser + 20;
inline constexpr uint32_t kTrayIconId = 77;
inline constexpr uint32_t kHideTimer = 255;
inline constexpr uint32_t kQuickConnectTimer = 256;
inline constexpr char kTrayCallbackMessage[] = "TBarDlgMessage";
inline constexpr char kZeroConfigCaption[] = "Wireless Zero Configuration";
inline constexpr char kZeroConfigQuestion[] =
    "Wireless LAN is Controlled by the Windows Zero Configuration.\n"
    "Do you want to use Wlan as the Wireless LAN configuration tool?";
// The same question when a second start asks the running program to show itself.
inline constexpr char kZeroConfigQuestionDudivo[] =
    "Wireless LAN is Controlled by the Windows Zero Configuration.\n"
    "Do you want to use DUDIvo as the Wireless LAN configuration tool?";
// Waits for the service: 200 ms apart, given up after the 51st.
inline constexpr int kServiceWaits = 51;
inline constexpr uint32_t kServiceWaitMs = 200;
inline constexpr size_t kScratchRecordBytes = 116;

class CWlanUISheet : public CTreePropSheet {
 public:
  CWlanUISheet(AppContext& context, std::string caption);
  ~CWlanUISheet() override;

  bool OnInitDialog() override;
  bool PreTranslateMessage(Message& message) override;

  // The tray routine: adds, modifies or removes the icon; the tip is cut to 127 characters.
  bool TrayIcon(std::string_view tip, int picture, TrayAction action);
  bool TrayIconPresent() const { return tray_present_; }
  bool RadioOn() const { return radio_on_; }
  std::array<uint8_t, kScratchRecordBytes>& ScratchRecord() { return scratch_; }

  // The hand-over with the system's wireless service.
  enum class TakeOver { kAlreadyAsked, kDeclined, kServiceLetGo, kTaken };
  // Asks whether the program should take the adapter over from the service and, on yes while the service
  // still controls it, takes it (waiting for the service to let go when asked to).
  TakeOver AskToTakeOver(const char* question, bool wait_for_service);
  void TrayLeftClick();
  void ShowProcedure();
  // The window to the front, normally shown, on the status page.
  void ShowStatusPage();
  // Makes the status page the active page without asking the page on display to be left, as ending that
  // page would; the window keeps its visibility.
  void ReturnToStatusPage();
  void ZeroConfigurationSwitch();
  // Asks the service's state every 200 ms while keep_waiting says so, at most 51 waits.
  void WaitForService(bool (*keep_waiting)(int state));

  CStatusPage& StatusPage() { return status_; }
  CSiteSurveyPage& SiteSurveyPage() { return survey_; }

 protected:
  void OnSelectEmptyNode(int tree_item) override;
  LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam) override;

 private:
  void CreateButtons();
  void OnTrayCallback(LParam mouse_message);
  void OnTrayUpdate(const char* tip, int kind);
  void OnRightButton(WParam flags, LParam position);
  void RunTrayMenu();
  void ActivateProfile(uint32_t command, const std::vector<std::string>& names);
  void OpenFromTray();
  void ToggleRadio();
  void ShowHelp();
  void Shutdown();
  int ServiceControls();

  AppContext& ctx_;
  CStatusPage status_;
  CSiteSurveyPage survey_;
  CGeneralPage general_;
  CEncryptionPage encryption_;
  CAdvancedPage advanced_;
  CStatisticsPage statistics_;
  CCountrySel country_;
  CAbout about_;

  CFlatButton radio_button_;
  CButton peer_button_;
  CButton access_point_button_;
  CButton help_button_;

  std::array<uint8_t, kScratchRecordBytes> scratch_{};
  bool tray_present_ = false;
  bool tray_removed_at_shutdown_ = false;
  bool radio_on_ = true;
  bool tray_click_pending_ = false;
  uint32_t tray_message_ = 0;
};

}  // namespace wlan
