// Handing the adapter between the program and the system's wireless service.
#include "resources/resource_ids.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan {

int CWlanUISheet::ServiceControls() {
  return ctx_.Reads().ServiceControlState();
}

void CWlanUISheet::WaitForService(bool (*keep_waiting)(int state)) {
  // The state is read before each sleep, so a service already in the wanted state costs no wait;
  // the longest wait is 51 × 200 ms, about 10.2 s.
  for (int wait = 0; wait < kServiceWaits && keep_waiting(ctx_.Reads().ServiceState()); ++wait)
    ctx_.ports.clock.SleepMs(kServiceWaitMs);
}

CWlanUISheet::TakeOver CWlanUISheet::AskToTakeOver(const char* question, bool wait_for_service) {
  // One question at a time: the one on screen answers for this request too.
  if (ctx_.ui.FindWindow(kZeroConfigCaption) != 0) return TakeOver::kAlreadyAsked;
  if (MessageBox(question, kZeroConfigCaption, kMbYesNo | kMbIconQuestion) != kIdYes)
    return TakeOver::kDeclined;
  // The control state is read again after the answer, and anything but 1 returns kServiceLetGo
  // without a call to the library.
  if (ServiceControls() != 1) return TakeOver::kServiceLetGo;
  ctx_.Lib().SetWL_WZCStatus(&ctx_.handle, 0);
  // Both callers pass a predicate that waits until the service reports state 0.
  if (wait_for_service) WaitForService([](int state) { return state != 0; });
  return TakeOver::kTaken;
}

void CWlanUISheet::TrayLeftClick() {
  int service = ServiceControls();
  // Without an open adapter there is nothing to show: the tick would hide the window again.
  if (!ctx_.AdapterOpen()) return;
  if (service != 1) {
    ShowProcedure();
    return;
  }
  // The window shows only for kTaken; a question already on screen, a no, or kServiceLetGo leave
  // it as it was.
  if (AskToTakeOver(kZeroConfigQuestion, true) != TakeOver::kTaken) return;
  ShowWindow(kSwShow);
  ctx_.ports.clock.SleepMs(50);
  SetActivePage(kStatusPageIndex);
}

void CWlanUISheet::ShowProcedure() {
  if (ServiceControls() == 1) {
    TakeOver answer = AskToTakeOver(kZeroConfigQuestion, true);
    // kServiceLetGo still falls through, so the status page is shown.
    if (answer == TakeOver::kAlreadyAsked || answer == TakeOver::kDeclined) return;
  }
  ShowStatusPage();
}

void CWlanUISheet::ShowStatusPage() {
  SetForegroundWindow();
  SetActivePage(kStatusPageIndex);
  ShowWindow(kSwShowNormal);
}

void CWlanUISheet::ReturnToStatusPage() {
  if (!IsWindow()) return;
  // Nothing to do when the status page is both the active index and the page on show.
  if (GetActiveIndex() == kStatusPageIndex && ShownPage() == kStatusPageIndex) return;
  ActivatePageNoKill(kStatusPageIndex);
}

void CWlanUISheet::ZeroConfigurationSwitch() {
  const AdapterLibrary& lib = ctx_.Lib();
  // State 1 hands the adapter to the program and shows the window; any other state hands it back
  // to the service and hides the window.
  if (ServiceControls() == 1) {
    lib.SetWL_WZCStatus(&ctx_.handle, 0);
    ShowWindow(kSwShow);
    WaitForService([](int state) { return state != 0; });
    SetActivePage(kStatusPageIndex);
    return;
  }
  TrayIcon(ctx_.title, res::kIconProgram, TrayAction::kModify);
  lib.SetWL_WZCStatus(&ctx_.handle, 1);
  WaitForService([](int state) { return state != 1; });
  ShowWindow(kSwHide);
  // The program stops its own supplicant worker once the service has the adapter.
  ctx_.Supplicant().StopSupplicantWorker();
}

}  // namespace wlan
