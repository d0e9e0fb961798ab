// Start-up: the single-instance handshake, the configuration and language files, and the main sheet's run.
#include <cstdio>
#include <string>

#include "app/app_context.h"
#include "resources/pictures.h"
#include "resources/resource_ids.h"
#include "startup/command_line.h"
#include "startup/wlan_ui_app.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan {
namespace {

// The formatting buffers of start-up hold 512 characters with the terminator.
constexpr size_t kFormatChars = 511;
constexpr uint32_t kTreeImageMask = 0x008080;  // RGB(0,128,128)
constexpr int kTreeImageWidth = 16;
constexpr int kTreeWidth = 172;
constexpr uint32_t kTitleChangeWaitMs = 2000;
constexpr uint32_t kSecondLookWaitMs = 200;
// After asking a running instance to exit: how long the newcomer waits for it to leave (it notices the
// request on its next status tick).
constexpr int kGiveWayWaits = 50;
constexpr uint32_t kGiveWayWaitMs = 200;

std::string Cut(std::string text, size_t chars) {
  if (text.size() > chars) text.resize(chars);
  return text;
}

// The program's file name without its extension: the name of its settings key.
std::string ApplicationName(std::string_view module_path) {
  size_t separator = module_path.find_last_of("\\/");
  std::string_view file =
      separator == std::string_view::npos ? module_path : module_path.substr(separator + 1);
  size_t dot = file.rfind('.');
  std::string name(dot == std::string_view::npos ? file : file.substr(0, dot));
  return name.empty() ? "WlanUtility" : name;
}

}  // namespace

CWlanUIApp::CWlanUIApp(ProgramPorts ports) : ports_(std::move(ports)) {}

CWlanUIApp::~CWlanUIApp() = default;

int CWlanUIApp::InitInstance() {
  std::string application = ApplicationName(ports_.module_path);
  auto context = std::make_unique<AppContext>(ports_, application);
  AppContext& ctx = *context;
  ctx.ui.SetAppName(application);
  ctx.title = ctx.ui.LoadString(res::kStrTitle);

  CImageList tree_images;
  if (const PictureDefinition* strip = FindPicture(res::kBmpTreeImages))
    tree_images.CreateStrip(res::kBmpTreeImages, kTreeImageWidth, strip->width, kTreeImageMask);

  // The command line comes first: an exit request must not bring the running window up instead.
  CWlanUICommandLineInfo command_line;
  command_line.ParseCommandLine(ports_.args);
  if (!command_line.exit_requested) {
    if (WindowId running = ctx.ui.FindWindow(ctx.title)) {
      ports_.backend.SetForegroundWindow(running);
      ports_.backend.ShowWindow(running, kSwShow);
      outcome_ = StartOutcome::kActivatedRunning;
      return 0;
    }
  }

  ctx.hide_on_first_tick = true;
  ctx.config = LoadProgramConfig(ports_.files, ctx.paths.base);
  ctx.profile.SetRegistryKey(ctx.config.Company_Abbrev);
  if (command_line.exit_requested) {
    ctx.profile.WriteProfileInt("", kExitValue, 1);
    outcome_ = StartOutcome::kExitRequested;
    return 0;
  }

  ctx.LoadLibraries();
  const std::string& language_file =
      ctx.Reads().IsWindows2000() != 0 ? ctx.config.ML_Unicode_File : ctx.config.ML_SBCS_File;
  ctx.language.Load(Cut(ctx.paths.directory + language_file, kFormatChars), kLanguageListSection);
  ctx.language.Select(ctx.profile.GetProfileInt("", kLanguageValue, 1));
  ctx.ui.SetResources(&ctx.localized_resources);
  std::string localized = Cut(ctx.Text(kTitleKey, kDefaultTitle), kFormatChars);

  // Every running instance holds the gate: while it is free none runs, and the waits that give a running
  // instance time to notice the exit request would only delay the start.
  std::string gate_name = ctx.config.Company_Abbrev + "\\" + application;
  std::unique_ptr<InstanceGate::Hold> hold = ports_.instances.TryAcquire(gate_name);
  if (localized != ctx.title) {
    ctx.profile.WriteProfileInt("", kExitValue, 1);
    if (!hold) ports_.clock.SleepMs(kTitleChangeWaitMs);
    ctx.profile.WriteProfileString("", kTitleValue, localized);
  } else if (ctx.ui.FindWindow(ctx.title) == 0) {
    ctx.profile.WriteProfileInt("", kExitValue, 1);
    if (!hold) ports_.clock.SleepMs(kSecondLookWaitMs);
  } else {
    ctx.profile.WriteProfileInt("", kWakeUpValue, 1);
    outcome_ = StartOutcome::kWokeRunning;
    return 0;
  }

  // An instance that did not notice the exit request in time still holds the gate: wait for it to leave, and
  // give way if it never does, so two starts never leave two instances running.
  if (!hold) hold = ports_.instances.TryAcquire(gate_name);
  for (int wait = 0; !hold && wait < kGiveWayWaits; ++wait) {
    ports_.clock.SleepMs(kGiveWayWaitMs);
    hold = ports_.instances.TryAcquire(gate_name);
  }
  if (!hold) {
    outcome_ = StartOutcome::kOtherKeptRunning;
    return 0;
  }

  ctx.profile.WriteProfileInt("", kExitValue, 0);
  ctx.profile.WriteProfileInt("", kWakeUpValue, 0);

  context_ = std::move(context);
  outcome_ = StartOutcome::kRan;
  {
    CWlanUISheet sheet(ctx, ctx.title);
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      CPropertyPage* page = sheet.GetPage(i);
      page->SetPageFlags(page->PageFlags() & ~kPspHasHelp);
    }
    sheet.SetFlags(sheet.Flags() | kPshNoApplyNow);
    sheet.SetEmptyPageText("Please select a child item of '%s'.");
    sheet.SetTreeViewMode(true, true, true);
    // Wide enough for the longest caption, "Version Information", beside its image.
    sheet.SetTreeWidth(kTreeWidth);
    sheet.SetTreeDefaultImages(&tree_images);
    sheet.SetFlags(sheet.Flags() & ~kPshHasHelp);
    ctx.sheet_running = true;
    ctx.ui.SetMainWnd(&sheet);
    sheet_ = &sheet;
    sheet.DoModal();
    // Set when the sheet's window was made and initialised; without it the program would have no window,
    // no tick and no tray icon to be ended from.
    if (ctx.main_window == nullptr) outcome_ = StartOutcome::kNoWindow;
    sheet_ = nullptr;
    ctx.ui.SetMainWnd(nullptr);
  }
  // The worker and what the pages left in the context go before the instance gives up its hold.
  context_.reset();
  if (outcome_ == StartOutcome::kNoWindow) {
    std::fprintf(stderr, "%s: the main window could not be created; is a display available?\n",
                 application.c_str());
    return 1;
  }
  return 0;
}

}  // namespace wlan
