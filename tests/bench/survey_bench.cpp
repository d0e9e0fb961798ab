// The site survey page's lists and the profile table with a full store: 100 profiles with their keys and
// passphrases protected as the program keeps them, 99 networks in the list. Windows builds measure them on
// the portable stores and on the system's registry and DPAPI, which the shipped program uses.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/app_context.h"
#include "platform/instance_gate.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/portable/portable_profile_file.h"
#include "platform/shell.h"
#include "platform/virtual_clock.h"
#ifdef _WIN32
#include "platform/win32/profile_file_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/secret_box_win32.h"
#endif
#include "framework/headless/headless_backend.h"
#include "resources/program_resources.h"
#include "support/scan_builder.h"
#include "support/temp_dir.h"
#include "ui/pages/site_survey_page.h"

namespace wlan {
namespace {

// The portable stores, as the headless program and the native tests use them.
class PortableStores {
 public:
  // The key file lies inside the given directory, and the accessors hand out references into this
  // object, so it must outlive whatever holds them.
  explicit PortableStores(const std::filesystem::path& dir) : secrets_(dir / "secret.key") {}
  SettingsStore& User() { return reg_.CurrentUser(); }
  MachineRegistry& Machine() { return reg_.LocalMachine(); }
  ProfileFile& Files() { return files_; }
  SecretBox& Secrets() { return secrets_; }

 private:
  MemoryRegistry reg_;
  PortableProfileFile files_;
  GcryptSecretBox secrets_;
};

#ifdef _WIN32
// The shipped program's stores: the system's registry (under a private key of the current user, removed at
// the end) and DPAPI.
class WindowsStores {
 public:
  // The path is not used. The steady clock's count gives each run its own subkey name, and the
  // members are initialised in the order they are declared: name_, then base_ from it, then user_
  // and machine_ on base_.
  explicit WindowsStores(const std::filesystem::path&)
      : name_("run-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())),
        base_(std::string(kParent) + "\\" + name_),
        user_(base_),
        machine_(base_) {
    // Creates the run's base key itself, so later reads find it.
    user_.CreateKey("");
  }
  // Deletes this run's tree, then removes kLeaf under Software (kParent is that key) only when no
  // other run's subkey is left under it.
  ~WindowsStores() {
    Win32SettingsStore parent(Win32Root::kCurrentUser, kParent);
    DeleteKeyTree(parent, name_);
    if (parent.SubkeyNames("").empty())
      Win32SettingsStore(Win32Root::kCurrentUser, "Software").DeleteKey(kLeaf);
  }
  SettingsStore& User() { return user_; }
  MachineRegistry& Machine() { return machine_; }
  ProfileFile& Files() { return files_; }
  SecretBox& Secrets() { return secrets_; }

 private:
  static constexpr std::string_view kParent = "Software\\WlanUtilityBench";
  static constexpr std::string_view kLeaf = "WlanUtilityBench";
  std::string name_;
  std::string base_;
  Win32SettingsStore user_;
  Win32MachineRegistry machine_;
  Win32ProfileFile files_;
  DpapiSecretBox secrets_;
};
#endif

template <typename Stores>
class World {
 public:
  // Members initialise in declaration order: dir_ comes before stores_, which uses its path, and
  // clock_ comes before backend_, so ports_ and ctx_ are built only over finished members. The
  // body then fills the store with 100 profiles.
  World()
      : stores_(dir_.path()),
        backend_(clock_),
        ports_{stores_.User(),
               stores_.Machine(),
               stores_.Files(),
               stores_.Secrets(),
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
    // Each profile is added, found, then written. For i = 99 the name is "Profile number 99" and
    // the SSID is "Network 99", which the reload benchmark checks.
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
  Stores stores_;
  RecordingShell shell_;
  ProcessInstanceGate gate_;
  VirtualClock clock_;
  HeadlessBackend backend_;
  ProgramPorts ports_;
  AppContext ctx_;
};

template <typename Stores>
void BM_ReloadProfileTable100(benchmark::State& state) {
  World<Stores> world;
  for (auto _ : state) {
    world.Ctx().ReloadProfileTable();
    benchmark::DoNotOptimize(world.Ctx().profile_table);
  }
  // Checked after the loop, so the check is not timed and a short table skips the result.
  if (world.Ctx().profile_table[99].ssid != "Network 99") state.SkipWithError("the table is not full");
}
// Registers one instance for each store type; the Windows instance exists only in _WIN32 builds.
BENCHMARK_TEMPLATE(BM_ReloadProfileTable100, PortableStores)->Unit(benchmark::kMicrosecond);
#ifdef _WIN32
BENCHMARK_TEMPLATE(BM_ReloadProfileTable100, WindowsStores)->Unit(benchmark::kMicrosecond);
#endif

// The page in a modeless sheet of its own, its window made.
struct SurveyPage {
  // The libraries are loaded before the page is added and the sheet's window is made.
  explicit SurveyPage(AppContext& ctx) : sheet(ctx.ui), page(ctx) {
    ctx.LoadLibraries();
    sheet.AddPage(&page);
    sheet.Create();
  }
  // Pages are removed here, in the body, so the sheet no longer lists the page when the members
  // are destroyed (page first, as it is declared later).
  ~SurveyPage() {
    if (sheet.IsWindow()) sheet.DestroyWindow();
    while (sheet.GetPageCount() > 0) sheet.RemovePage(0);
  }
  CPropertySheet sheet;
  CSiteSurveyPage page;
};

template <typename Stores>
void BM_SurveyNetworkListFill99(benchmark::State& state) {
  World<Stores> world;
  SurveyPage survey(world.Ctx());
  ScanList list;
  // Builds 99 rows through the same entry and row decoders with default options. Mode 0 falls on i
  // = 0, 7, …, 98, which is 15 rows.
  for (int i = 0; i < 99; ++i) {
    test::EntryFields fields{.ssid = "Network number " + std::to_string(i), .mode = i % 7 == 0 ? 0 : 1};
    test::Bytes bytes = test::EntryBytes(fields);
    list.rows.push_back(DecodeScanRow(DecodeScanEntry(bytes), ScanOptions{}));
  }
  // The same list is shown in every iteration, and the row count is checked once afterwards.
  for (auto _ : state) survey.page.ShowNetworks(list);
  if (survey.page.RowCount() != 99) state.SkipWithError("the list is not full");
}
BENCHMARK_TEMPLATE(BM_SurveyNetworkListFill99, PortableStores)->Unit(benchmark::kMicrosecond);
#ifdef _WIN32
BENCHMARK_TEMPLATE(BM_SurveyNetworkListFill99, WindowsStores)->Unit(benchmark::kMicrosecond);
#endif

template <typename Stores>
void BM_SurveyProfileListFill100(benchmark::State& state) {
  World<Stores> world;
  SurveyPage survey(world.Ctx());
  // Each fill reads the 100 profiles the World stored; afterwards the list must exist and hold all
  // 100.
  for (auto _ : state) survey.page.Profiles().Fill();
  if (!survey.page.Profiles().List() || survey.page.Profiles().List()->GetItemCount() != 100)
    state.SkipWithError("the list is not full");
}
BENCHMARK_TEMPLATE(BM_SurveyProfileListFill100, PortableStores)->Unit(benchmark::kMicrosecond);
#ifdef _WIN32
BENCHMARK_TEMPLATE(BM_SurveyProfileListFill100, WindowsStores)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace wlan
