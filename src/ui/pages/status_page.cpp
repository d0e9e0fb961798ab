#include "ui/pages/status_page.h"

#include <utility>

#include "app/main_window.h"
#include "ui/pages/usb_warning_dlg.h"

namespace wlan {
namespace {

constexpr int kDefaultPeriodMs = 1000;

}  // namespace

CStatusPage::CStatusPage(AppContext& context)
    : CProgramPage(context, res::kDlgStatus, kStatusPageIndex, kStatusLabels), poll_(context, *this) {
  StatusBoxes& boxes = poll_.Boxes();
  BindText(status_ids::kProfile, boxes.profile);
  BindText(status_ids::kSSID, boxes.ssid);
  BindText(status_ids::kLinkStatus, boxes.link);
  BindText(status_ids::kNetworkType, boxes.network_type);
  BindText(status_ids::kSecurity, boxes.security);
  BindText(status_ids::kChannel, boxes.channel);
  BindText(status_ids::kTxRate, boxes.rate);
  BindText(status_ids::kTxFrames, boxes.tx_frames);
  BindText(status_ids::kRxFrames, boxes.rx_frames);
}

CWnd* CStatusPage::MainWnd() const {
  MainWindow* main = ctx_.main_window;
  return main ? &main->Window() : GetSheet();
}

bool CStatusPage::OnInitDialog() {
  CProgramPage::OnInitDialog();
  for (auto [graph, frame_id] :
       {std::pair{&tx_graph_, status_ids::kTxGraphFrame}, std::pair{&rx_graph_, status_ids::kRxGraphFrame}}) {
    if (graph->IsWindow()) graph->DestroyWindow();
    CWnd* frame = GetDlgItem(frame_id);
    graph->Create(kWsVisible, frame ? frame->GetWindowRect() : Rect{}, this, 0);
  }
  poll_.Start();
  StartTimer();
  return true;
}

bool CStatusPage::OnSetActive() {
  ctx_.ReloadProfileTable();
  return CProgramPage::OnSetActive();
}

void CStatusPage::StartTimer() {
  int period = ctx_.config.Main_Page_Update_Time_ms;
  // A period the timer cannot take would stop the main loop for good.
  if (period <= 0) period = kDefaultPeriodMs;
  SetTimer(kStatusTimer, static_cast<uint32_t>(period));
}

void CStatusPage::OnTimer(uint32_t id) {
  if (id == kStatusTimer) poll_.Tick();
}

void CStatusPage::SetControlText(int id, std::string_view text) {
  if (IsWindow()) SetDlgItemText(id, text);
}

void CStatusPage::SetMeter(int id, int percent) {
  if (CMeter* meter = GetDlgItemAs<CMeter>(id)) meter->SetValue(percent);
}

void CStatusPage::AddGraphSamples(int transmit, int receive) {
  if (tx_graph_.IsWindow()) tx_graph_.AddSample(transmit);
  if (rx_graph_.IsWindow()) rx_graph_.AddSample(receive);
}

void CStatusPage::HideMainWindow() {
  CWnd* main = MainWnd();
  if (main && main->IsWindow()) main->ShowWindow(kSwHide);
}

void CStatusPage::PostTrayUpdate(const char* tip, int kind) {
  MainWindow* main = ctx_.main_window;
  if (main && main->Window().IsWindow())
    main->Window().PostMessage(kWmTrayUpdate, reinterpret_cast<WParam>(tip), kind);
}

void CStatusPage::ShowNoCard() {
  CWnd* main = MainWnd();
  if (!main || !main->IsWindow()) return;
  main->PostMessage(kWmTrayUpdate, reinterpret_cast<WParam>(kNoCardTooltip), kTrayNoCard);
  main->ShowWindow(kSwHide);
}

void CStatusPage::ShowUSBWarning() {
  CUSBWarningDlg warning(ctx_, this);
  warning.DoModal();
}

}  // namespace wlan
