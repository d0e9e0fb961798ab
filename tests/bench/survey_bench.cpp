// The site survey page's lists and the profile table with a full store: 100 profiles with their keys and
// passphrases protected as the program keeps them, 99 networks in the list.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/app_context.h"
#include "platform/instance_gate.h"
#include "platform/posix/memory_registry.h"
#include "platform/posix/profile_file_posix.h"
#include "platform/posix/secret_box_posix.h"
#include "platform/shell.h"
#include "platform/virtual_clock.h"
#include "resources/program_resources.h"
#include "support/scan_builder.h"
#include "support/temp_dir.h"
#include "ui/framework/headless/headless_backend.h"
#include "ui/pages/site_survey_page.h"

namespace wlan {
namespace {

class World {
 public:
  World()
      : secrets_(dir_.path() / "secret.key"),
        backend_(clock_),
        ports_{reg_.CurrentUser(),
               reg_.LocalMachine(),
               files_,
               secrets_,
               clock_,
               shell_,
               gate_,
               backend_,
               ProgramResources(),
               (dir_.path() / "WlanUtility.exe").string(),
               {},
               WLAN_SIM_ADAPTER_LIBRARY,
               WLAN_SIM_DOT1X_LIBRARY},
        ctx_(ports_, "WlanUtility") {
    ProfileSettings record;
    ResetToDefaults(record);
    record.WEPKeys = {"01 02 03 04 05", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D", "", ""};
    record.Dot1xPassphrase = "a passphrase of some length";
    record.Dot1xPassword = "password";
    for (int i = 0; i < 100; ++i) {
      const std::string name = "Profile number " + std::to_string(i);
      ctx_.store.AddProfile(name);
      ctx_.store.FindProfile(name);
      record.SSID = "Network " + std::to_string(i);
      ctx_.store.WriteProfile(record);
    }
  }
  AppContext& Ctx() { return ctx_; }

 private:
  test::TempDir dir_;
  MemoryRegistry reg_;
  PortableProfileFile files_;
  GcryptSecretBox secrets_;
  RecordingShell shell_;
  ProcessInstanceGate gate_;
  VirtualClock clock_;
  HeadlessBackend backend_;
  ProgramPorts ports_;
  AppContext ctx_;
};

void BM_ReloadProfileTable100(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    world.Ctx().ReloadProfileTable();
    benchmark::DoNotOptimize(world.Ctx().profile_table);
  }
  if (world.Ctx().profile_table[99].ssid != "Network 99") state.SkipWithError("the table is not full");
}
BENCHMARK(BM_ReloadProfileTable100)->Unit(benchmark::kMicrosecond);

// The page in a modeless sheet of its own, its window made.
struct SurveyPage {
  explicit SurveyPage(AppContext& ctx) : sheet(ctx.ui), page(ctx) {
    ctx.LoadLibraries();
    sheet.AddPage(&page);
    sheet.Create();
  }
  ~SurveyPage() {
    if (sheet.IsWindow()) sheet.DestroyWindow();
    while (sheet.GetPageCount() > 0) sheet.RemovePage(0);
  }
  CPropertySheet sheet;
  CSiteSurveyPage page;
};

void BM_SurveyNetworkListFill99(benchmark::State& state) {
  World world;
  SurveyPage survey(world.Ctx());
  ScanList list;
  for (int i = 0; i < 99; ++i) {
    test::EntryFields fields{.ssid = "Network number " + std::to_string(i), .mode = i % 7 == 0 ? 0 : 1};
    test::Bytes bytes = test::EntryBytes(fields);
    list.rows.push_back(DecodeScanRow(DecodeScanEntry(bytes), ScanOptions{}));
  }
  for (auto _ : state) survey.page.ShowNetworks(list);
  if (survey.page.RowCount() != 99) state.SkipWithError("the list is not full");
}
BENCHMARK(BM_SurveyNetworkListFill99)->Unit(benchmark::kMicrosecond);

void BM_SurveyProfileListFill100(benchmark::State& state) {
  World world;
  SurveyPage survey(world.Ctx());
  for (auto _ : state) survey.page.Profiles().Fill();
  if (!survey.page.Profiles().List() || survey.page.Profiles().List()->GetItemCount() != 100)
    state.SkipWithError("the list is not full");
}
BENCHMARK(BM_SurveyProfileListFill100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wlan
