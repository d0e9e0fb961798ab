#include "ui/sheet/wlan_ui_sheet.h"

#include "adapter/apply.h"
#include "framework/menu.h"
#include "resources/resource_ids.h"
#include "resources/tray_commands.h"
#include "ui/pages/sheet_pages.h"
#include "ui/sheet/hint_window.h"
#include "ui/sheet/profile_edit_sheet.h"
#include "ui/sheet/program_help.h"
#include "ui/sheet/quick_connect.h"

namespace wlan {
namespace {

constexpr int kButtonGap = 6;
constexpr int kButtonHeight = 30;
constexpr int kTreeRoomBelow = 110;
constexpr int kHelpWidth = 100;
constexpr int kHelpHeight = 23;
constexpr int kHelpFromRight = 115;
constexpr uint32_t kMkLButton = 0x0001;

}  // namespace

CWlanUISheet::CWlanUISheet(AppContext& context, std::string caption)
    : CTreePropSheet(context.ui, std::move(caption)),
      ctx_(context),
      status_(std::make_unique<CStatusPage>(context)),
      survey_(std::make_unique<CSiteSurveyPage>(context)),
      general_(std::make_unique<CGeneralPage>(context)),
      encryption_(std::make_unique<CEncryptionPage>(context)),
      advanced_(std::make_unique<CAdvancedPage>(context)),
      statistics_(std::make_unique<CStatisticsPage>(context)),
      country_(std::make_unique<CCountrySel>(context)),
      about_(std::make_unique<CAbout>(context)),
      quick_connect_(std::make_unique<CQuickConnect>(context)),
      peer_hint_(std::make_unique<CHintWindow>(context.ui)),
      access_point_hint_(std::make_unique<CHintWindow>(context.ui)) {
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
           status_.get(), survey_.get(), general_.get(), encryption_.get(), advanced_.get(),
           statistics_.get(), country_.get(), about_.get()})
    AddPage(page);
  tray_message_ = context.ui.RegisterWindowMessage(kTrayCallbackMessage);
  context.run_profile_edit_sheet = [&context](ScanEntry* network, EditKind kind) {
    return RunProfileEditSheet(context, network, kind);
  };
}

CWlanUISheet::~CWlanUISheet() {
  // The pages are members and go before the base classes: the window (and its shutdown steps) and the pages'
  // links to the sheet must go first.
  if (IsWindow()) DestroyWindow();
  for (CHintWindow* hint : {peer_hint_.get(), access_point_hint_.get()}) {
    if (hint->IsWindow()) hint->DestroyWindow();
  }
  while (GetPageCount() > 0) RemovePage(0);
  if (ctx_.main_window == this) ctx_.main_window = nullptr;
  ctx_.run_profile_edit_sheet = nullptr;
  if (ctx_.quick_connect == quick_connect_.get()) ctx_.quick_connect = nullptr;
}

bool CWlanUISheet::OnInitDialog() {
  CTreePropSheet::OnInitDialog();
  // The program ends from its tray, not by the sheet's buttons: the Help button takes their place.
  for (int id : {kIdOk, kIdCancel}) {
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(kSwHide);
  }
  radio_on_ = true;
  CreateButtons();
  ctx_.Lib().SetWL_KVRadioState(&ctx_.handle, 1);
  ctx_.main_window = this;
  quick_connect_->Reset();
  ctx_.quick_connect = quick_connect_.get();
  scratch_.fill(0);
  ModifyStyle(kWsMaximizeBox, kWsMinimizeBox | kWsSysMenu);
  if (CMenu* system_menu = GetSystemMenu())
    system_menu->AppendMenu(kMfString, kScMinimize, ctx_.ui.Localize("Minimize"));
  SetActivePage(kStatusPageIndex);
  SetIcon(res::kIconProgram, true);
  ShowWindow(kSwShowMinNoActive);
  SetTimer(kHideTimer, 10);
  TrayIcon(ctx_.title, res::kIconProgram, TrayAction::kAdd);
  if (!ctx_.AdapterLibraryError().empty()) PostMessage(kWmReportMissingLibrary);
  return true;
}

void CWlanUISheet::CreateButtons() {
  CTreeCtrl* tree = GetPageTreeControl();
  Rect column =
      tree ? tree->GetWindowRect() : Rect{kButtonGap, kButtonGap, kButtonGap + kDefaultTreeWidth, 0};
  Rect page = PageArea();
  column.bottom = page.bottom - kTreeRoomBelow;
  if (tree) tree->MoveWindow(column);

  int top = column.bottom + kButtonGap;
  radio_button_.Create(ctx_.ui.Localize("Radio ON"), kWsVisible | kWsTabStop,
                       XYWH(column.left, top, column.Width(), kButtonHeight), this, kIdRadioButton);
  radio_button_.SetFramed(true);
  radio_button_.SetHint(ctx_.ui.LoadString(res::kStrRadioHint));
  radio_button_.SetBitmap(res::kBmpRadioOn);

  top += kButtonHeight + kButtonGap;
  peer_button_.Create("PC->PC", kWsVisible | kWsTabStop | kBsBitmap,
                      XYWH(column.left, top, column.Width(), kButtonHeight), this, kIdPcToPcButton);
  peer_button_.SetBitmap(res::kBmpPcToPc);

  top += kButtonHeight + kButtonGap;
  access_point_button_.Create("PC->AP", kWsVisible | kWsTabStop | kBsBitmap,
                              XYWH(column.left, top, column.Width(), kButtonHeight), this, kIdPcToApButton);
  access_point_button_.SetBitmap(res::kBmpPcToAp);

  top += kButtonHeight + 2;
  int right = GetWindowRect().Width();
  help_button_.Create(ctx_.ui.Localize("Help"), kWsVisible | kWsTabStop | kBsBitmap,
                      XYWH(right - kHelpFromRight, top, kHelpWidth, kHelpHeight), this, kIdHelpButton);
  help_button_.SetBitmap(res::kBmpHelp);

  if (!peer_hint_->IsWindow()) peer_hint_->Create(kPeerHint);
  if (!access_point_hint_->IsWindow()) access_point_hint_->Create(kAccessPointHint);
}

void CWlanUISheet::ForgetPresharedKey() {
  if (encryption_) encryption_->ForgetPresharedKey();
}

void CWlanUISheet::FollowHints(const Message& message) {
  CHintWindow* over = nullptr;
  switch (message.message) {
    case kWmMouseMove:
      if (message.target == &peer_button_) over = peer_hint_.get();
      if (message.target == &access_point_button_) over = access_point_hint_.get();
      // A hint shows only while a window of the program has the keyboard focus.
      if (over && !ctx_.ui.Focus()) over = nullptr;
      break;
    default:
      if (!HidesHints(message.message)) return;
  }
  for (CHintWindow* hint : {peer_hint_.get(), access_point_hint_.get()}) {
    if (hint != over && hint->Active()) hint->Stop();
  }
  if (over && over->Usable() && !over->Active()) over->Start();
}

bool CWlanUISheet::PreTranslateMessage(Message& message) {
  FollowHints(message);
  // Neither key may end the program's only window.
  if (message.message == kWmKeyDown && (message.wparam == kVkReturn || message.wparam == kVkEscape))
    return true;
  return CTreePropSheet::PreTranslateMessage(message);
}

LResult CWlanUISheet::OnWndMsg(uint32_t message, WParam wparam, LParam lparam) {
  if (message == tray_message_ && tray_message_ != 0) {
    OnTrayCallback(lparam);
    return 0;
  }
  switch (message) {
    case kWmLButtonDown:
      // A real click in the window carries the button flag and a position; the re-posted tray click neither.
      if ((wparam & kMkLButton) && lparam != 0) return 0;
      TrayLeftClick();
      return 0;
    case kWmRButtonDown:
      OnRightButton(wparam, lparam);
      return 0;
    case kWmTrayUpdate:
      OnTrayUpdate(reinterpret_cast<const char*>(wparam), static_cast<int>(lparam));
      return 0;
    case kWmReportMissingLibrary:
      // Without its library the program runs as with no adapter; say why once.
      MessageBox(ctx_.AdapterLibraryError(), std::nullopt, kMbOk | kMbIconError);
      return 0;
    case kWmUser + 2:
    case kWmUser + 7:
    case kWmUser + 11:
      return 0;
    case kWmTimer:
      if (wparam == kHideTimer) {
        ShowWindow(kSwHide);
        KillTimer(kHideTimer);
        in_tray_since_start_ = true;
        return 0;
      }
      if (wparam == kQuickConnectTimer) {
        if (ctx_.quick_connect) ctx_.quick_connect->CycleTick();
        return 0;
      }
      break;
    case kWmShowWindow:
      // The first status tick hides the window so the program starts in the tray; a window shown since (a
      // second start, the tray's Open) was asked for and stays.
      if (wparam != 0 && in_tray_since_start_) ctx_.hide_on_first_tick = false;
      // A window put in the tray minimised would come back as a button only; a show asks for the window.
      if (wparam != 0 && IsIconic()) PostMessage(kWmRestoreShown);
      break;
    case kWmRestoreShown:
      if (IsWindowVisible() && IsIconic()) ShowWindow(kSwRestore);
      return 0;
    case kWmSize: {
      LResult result = CTreePropSheet::OnWndMsg(message, wparam, lparam);
      // Start-up's own minimise is left to the hide timer: hidden at once, the window would be shown normal
      // and active when the dialog's creation ends, taking the focus from the user at every start.
      if (wparam == kSizeMinimized && in_tray_since_start_) ShowWindow(kSwHide);
      return result;
    }
    case kWmSysCommand:
      if ((wparam & 0xFFF0) == kScMinimize) {
        if (lparam != 0)
          ShowWindow(kSwHide);
        else
          SetForegroundWindow();
        return 0;
      }
      break;
    case kWmClose:
      Shutdown();
      // The steps removed the tray icon: a program without its icon could not be reached again, so it ends.
      EndDialog(kIdCancel);
      return 0;
    case kWmDestroy:
      Shutdown();
      break;
    case kWmHelp:
      ShowHelp();
      return 1;
    case kWmContextMenu:
      return 0;
    case kWmCommand:
      switch (LowWord(wparam)) {
        case kIdRadioButton:
          ToggleRadio();
          return 0;
        case kIdPcToPcButton:
          if (ctx_.quick_connect) ctx_.quick_connect->ConnectToPeer();
          return 0;
        case kIdPcToApButton:
          if (ctx_.quick_connect) ctx_.quick_connect->ConnectToAccessPoint();
          return 0;
        case kIdHelpButton:
          ShowHelp();
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CTreePropSheet::OnWndMsg(message, wparam, lparam);
}

void CWlanUISheet::EndPagesDownTo(int stop_index, const CPropertyPage* except) {
  for (int index = std::min<int>(ctx_.active_page, kVersionPageIndex); index >= stop_index; --index) {
    for (int position = 0; position < GetPageCount(); ++position) {
      auto* page = dynamic_cast<CProgramPage*>(GetPage(position));
      if (page && page->PageIndex() == index && page != except) page->EndDialog(kIdCancel);
    }
  }
}

void CWlanUISheet::OnSelectEmptyNode(int) {
  // "Configuration" has no page of its own: it stands for its first page.
  SetActivePage(kGeneralPageIndex);
}

bool CWlanUISheet::SwitchRadioOff() {
  SendVendorCommand80(ctx_.Access());
  SendVendorCommand80(ctx_.Access());
  ctx_.ports.clock.SleepMs(50);
  return ctx_.Lib().SetWL_KVRadioState(&ctx_.handle, 0) != -1;
}

void CWlanUISheet::ShowRadio(bool on) {
  radio_button_.SetWindowText(ctx_.ui.Localize(on ? "Radio ON" : "Radio OFF"));
  radio_button_.SetBitmap(on ? res::kBmpRadioOn : res::kBmpRadioOff);
  radio_on_ = on;
}

void CWlanUISheet::ToggleRadio() {
  if (radio_on_) {
    if (!SwitchRadioOff()) {
      MessageBox("Radio can't be disabled!", std::nullopt, kMbOk);
      return;
    }
    ShowRadio(false);
    return;
  }
  if (ctx_.Lib().SetWL_KVRadioState(&ctx_.handle, 1) == -1) {
    MessageBox("Radio can't be enabled!", std::nullopt, kMbOk);
    return;
  }
  ShowRadio(true);
  ApplyLiveRecord(ctx_.Access());
  ctx_.ports.clock.SleepMs(100);
}

void CWlanUISheet::ApplyRadioChoice() {
  // An adapter comes up with its radio on. Nobody pressed the button, so a refusal asks nothing: the button
  // shows the radio on, as the adapter has it.
  if (!radio_on_ && !SwitchRadioOff()) ShowRadio(true);
}

void CWlanUISheet::ShowHelp() {
  ShowProgramHelp(ctx_, *this, HelpAnchor(kMainSheetHelpAnchors, GetActiveIndex()));
}

void CWlanUISheet::Shutdown() {
  ctx_.Supplicant().StopSupplicantWorker();
  if (!tray_removed_at_shutdown_) {
    NotifyIconData data;
    data.owner = this;
    data.id = kTrayIconId;
    ctx_.ui.ShellNotifyIcon(NotifyIconOp::kDelete, data);
    tray_removed_at_shutdown_ = true;
  }
  SendVendorCommand80(ctx_.Access());
  TrayIcon("", res::kIconSignalRed, TrayAction::kDelete);
}

}  // namespace wlan
