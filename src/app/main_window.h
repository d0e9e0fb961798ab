// What the pages ask of the program's main window. The main sheet implements it; a page never includes the
// sheet.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/types.h"

namespace wlan {

class CWnd;
class CPropertyPage;

// Tray updates posted to the main window: wParam the tooltip (a const char* that outlives the message),
// lParam the kind.
inline constexpr uint32_t kWmTrayUpdate = kWmUser + 3;
enum TrayKind : int {
  kTrayNoCard = 5,
  kTrayConnectedEven = 7,
  kTrayConnectedOdd = 8,
  kTrayNotConnected = 9,
};
enum class TrayAction { kAdd = 0, kModify = 1, kDelete = 2 };

inline constexpr char kZeroConfigCaption[] = "Wireless Zero Configuration";
inline constexpr char kZeroConfigQuestion[] =
    "Wireless LAN is Controlled by the Windows Zero Configuration.\n"
    "Do you want to use Wlan as the Wireless LAN configuration tool?";
// The same question when a second start asks the running program to show itself.
inline constexpr char kZeroConfigQuestionDudivo[] =
    "Wireless LAN is Controlled by the Windows Zero Configuration.\n"
    "Do you want to use DUDIvo as the Wireless LAN configuration tool?";

class MainWindow {
 public:
  virtual ~MainWindow() = default;

  // The window itself: shown and hidden, posted to, the owner of message boxes.
  virtual CWnd& Window() = 0;
  virtual bool RadioOn() const = 0;
  // An adapter has just been opened: the user's radio choice is applied to it again, so that the button, the
  // status and the tray agree with it.
  virtual void ApplyRadioChoice() = 0;

  // The tray routine: adds, modifies or removes the icon; the tip is cut to 127 characters.
  virtual bool TrayIcon(std::string_view tip, int picture, TrayAction action) = 0;
  virtual bool TrayIconPresent() const = 0;

  // The show procedure: asks to take the adapter from the system's service where it controls it, then shows
  // the status page.
  virtual void ShowProcedure() = 0;
  // The window to the front, normally shown, on the status page.
  virtual void ShowStatusPage() = 0;
  // The status page becomes the active page without asking the page on display to be left; the window keeps
  // its visibility.
  virtual void ReturnToStatusPage() = 0;
  virtual int ActivePagePosition() const = 0;
  virtual void SetActivePagePosition(int position) = 0;
  // Ends the pages of the chain of activation indexes, from the active one down to stop_index, except one.
  virtual void EndPagesDownTo(int stop_index, const CPropertyPage* except) = 0;
  // The Encryption page's held pre-shared key text is emptied (the General and Advanced pages' Apply).
  virtual void ForgetPresharedKey() = 0;
  // Ends the main window and with it the program.
  virtual void End() = 0;

  enum class TakeOver { kAlreadyAsked, kDeclined, kServiceLetGo, kTaken };
  // Asks whether the program should take the adapter over from the system's service and, on yes while the
  // service still controls it, takes it (waiting for the service to let go when asked to).
  virtual TakeOver AskToTakeOver(const char* question, bool wait_for_service) = 0;
};

}  // namespace wlan
