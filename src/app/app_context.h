// The shared state of one running program: what start-up builds and every page, the sheet and the tray reach
// through the application object. A page never reaches another page directly, only through this context and
// the narrow interfaces below.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/adapter_access.h"
#include "adapter/adapter_library.h"
#include "adapter/discovery.h"
#include "adapter/queries.h"
#include "app/language_table.h"
#include "app/program_config.h"
#include "app/program_ports.h"
#include "platform/library_binding.h"
#include "resources/localized_resources.h"
#include "security/dot1x_library.h"
#include "security/supplicant_worker.h"
#include "store/app_profile.h"
#include "store/profile_store.h"
#include "framework/ui.h"

namespace wlan {

class MainWindow;
struct ScanEntry;

// Page indexes written on activation (the Country Selection page writes none).
enum PageIndex : int {
  kStatusPageIndex = 0,
  kSiteSurveyPageIndex = 1,
  kGeneralPageIndex = 2,
  kEncryptionPageIndex = 3,
  kAdvancedPageIndex = 4,
  kHostInformationPageIndex = 5,
  kVersionPageIndex = 6,
};
// Positions of the pages in the main sheet.
inline constexpr int kSheetPageCount = 8;
inline constexpr int kCountryPagePosition = 6;
inline constexpr int kVersionPagePosition = 7;

// Saved editable values of three pages, keyed by their dialog numbers.
inline constexpr int kSnapshotEncryption = 131;
inline constexpr int kSnapshotGeneral = 134;
inline constexpr int kSnapshotAdvanced = 135;
inline constexpr size_t kSnapshotTextChars = 32;

struct GeneralSnapshot {
  std::string profile_text;
  std::string ssid_text;
  int channel = 0;
  int rate = 0;
  int country_region = 0;
  int wireless_mode = 0;
  int extra = 0;
};
struct AdvancedSnapshot {
  int power_saving = 0;
  int fragmentation = 0;
  int rts = 0;
  int preamble = 0;
  int tx_power = 0;
  int list_1233 = 0;
};
struct EncryptionSnapshot {
  int authentication = 0;
  int data_encryption = 0;
  int key_index = 0;
  int key_length = 0;
  int hex_ascii = 0;
};
struct PageSnapshots {
  GeneralSnapshot general;
  AdvancedSnapshot advanced;
  EncryptionSnapshot encryption;
  // Zeroes the slot of key; any other key clears all three.
  void Clear(int key);
};

// Which record a configuration page edits: the live one in the main sheet, else the profile-edit sheet's use.
enum class EditKind : int { kLive = -1, kEditProfile = 0, kConnectScanned = 1, kNewProfile = 4 };

// What the profile-edit sheet tells its opener once it has closed, read from its pages before they go.
struct ProfileSheetOutcome {
  int result = kIdCancel;              // IDOK or IDCANCEL
  bool encryption_shown = false;       // the Encryption page was shown in the sheet
  bool encryption_configured = false;  // its 802.1X settings dialog was opened and not cancelled
  int encryption_authentication = 0;   // its authentication index when it was last entered or left
  bool advanced_shown = false;         // the Advanced page was shown in the sheet
  // The profile name a Connect's General page held, which names a profile for a new SSID.
  std::string general_profile_name;
};

struct ProfileTableEntry {
  std::string name;  // up to 32 characters
  std::string ssid;  // up to 32 characters
};

// Quick connect (the PC->PC and PC->AP buttons and menu items, the sheet's timer 256).
class QuickConnect {
 public:
  virtual ~QuickConnect() = default;
  virtual void ConnectToPeer() = 0;
  virtual void ConnectToAccessPoint() = 0;
  virtual void CycleTick() = 0;
  // Ends a running PC->AP cycle: timer 256 stopped, the roaming-suppressed flag cleared (the site survey page
  // and the profile operations call it when the user acts on them).
  virtual void StopCycle() = 0;
};

// The site survey page's network list as quick connect reads it: the cells' texts by row and column.
class SurveyListView {
 public:
  virtual ~SurveyListView() = default;
  virtual int RowCount() const = 0;
  virtual std::string CellText(int row, int column) const = 0;
  // The page's profile list anew from the store (the General page's Apply saves a profile).
  virtual void RefillProfileList() {}
  // After a region change: drops the found networks and their rows and starts a new scan, counted down on
  // the 1000 ms timer.
  virtual void RestartSurvey() = 0;
};

// What the status poll asks of the General page for its desired-rate follow-up; null until that page
// provides it.
class GeneralRateView {
 public:
  virtual ~GeneralRateView() = default;
  virtual bool IsShown() const = 0;
  // The texts of the rate list's entries, in list order.
  virtual std::vector<std::string> RateEntryTexts() const = 0;
  // The adapter's supported-rate set as the page holds it.
  virtual std::vector<uint8_t> SupportedRateSet() const = 0;
};

// What other pages read of the status page and show on it.
class StatusView {
 public:
  virtual ~StatusView() = default;
  // The last connect state of the poll: 0 connected, 1 not connected, -1 unknown.
  virtual int LinkConnectState() const = 0;
  // The active profile's name as the profile box shows it.
  virtual std::string ProfileText() const = 0;
  // Replaces the link status text until the next tick ("Disconnecting...").
  virtual void ShowLinkStatus(std::string_view text) = 0;
  // Who controls the adapter as the poll last saw it: 1 the system's wireless service.
  virtual int CoexistenceState() const = 0;
  // A new connection starts its "Connecting..." dots and its signal averages from nothing.
  virtual void ResetConnectingDots() = 0;
  virtual void EmptySignalRings() = 0;
};

// The program's paths, derived from its module path.
struct ProgramPaths {
  std::string module;     // at most 255 characters, as a 256-character buffer holds
  std::string directory;  // up to and including the last separator
  std::string base;       // up to and including the last dot; empty without one
  static ProgramPaths FromModule(std::string_view module_path);
};

// What the running program shares between its pages, its sheets and its tray: plain data, no ports.
struct ProgramState {
  std::atomic<int> operating_mode{kStationMode};
  AdapterHandle handle{};
  // Whether an adapter is open is this record's, not the handle's: the handle is also opened by queries while
  // nothing is open for use (the PCMCIA wait).
  DiscoveryState discovery;

  // Application object fields.
  std::string title;
  int adapter_found = 0;
  std::array<ProfileTableEntry, kMaxProfiles> profile_table;
  std::string shared_text;
  int roaming_suppressed = 0;
  PageSnapshots snapshots;
  // The profile-edit sheet's record (edit kinds 0 and 4) and the stored name of the profile Edit opened.
  ProfileSettings edit_record;
  std::string edit_profile_name;
  bool hide_on_first_tick = false;
  bool sheet_running = false;

  // Process-wide references.
  MainWindow* main_window = nullptr;
  int active_page = kStatusPageIndex;
  QuickConnect* quick_connect = nullptr;
  // Null until the site survey page has made its network list.
  SurveyListView* survey_list = nullptr;
  // Runs the profile-edit sheet on a scanned network (or none) for an edit kind. Set by the main sheet, which
  // owns the sheets.
  std::function<ProfileSheetOutcome(ScanEntry*, EditKind)> run_profile_edit_sheet;
  StatusView* status = nullptr;
  GeneralRateView* general_rates = nullptr;
  // The SSID the status poll last showed, for the site survey page.
  std::string survey_current_ssid;
  // Who should control the adapter when the system's service takes over: -1 not decided, 0 the program, 1
  // the service.
  int desired_zero_config = -1;

  // A running PC->AP cycle ends when the user acts on the survey, the profiles or the configuration pages.
  void EndQuickConnectCycle() {
    if (roaming_suppressed == 0) return;
    if (quick_connect)
      quick_connect->StopCycle();
    else
      roaming_suppressed = 0;
  }
};

// The ports the program runs on and the services built over them: the user interface, the configuration
// and language files, the registry store, the two libraries, the adapter access and the supplicant worker.
class ProgramServices {
 public:
  // The store and the adapter access work on the state's operating mode and adapter handle.
  ProgramServices(ProgramPorts& ports, std::string application_name, ProgramState& state);
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  ProgramPorts& ports;
  Ui ui;
  ProgramPaths paths;
  ProgramConfig config;
  LanguageTable language;
  // The resources in the language of the table; the user interface takes them once a language is chosen.
  LocalizedResources localized_resources;
  AppProfile profile;
  ProfileStore store;

  // The libraries; an absent adapter library leaves a table whose every call fails, so the program runs as
  // with no adapter.
  void LoadLibraries();
  const AdapterLibrary& Lib() const { return *lib_; }
  const std::string& AdapterLibraryError() const { return adapter_error_; }
  const Dot1xLibrary* Dot1x() const { return dot1x_ ? &dot1x_->table : nullptr; }
  const std::string& Dot1xLibraryError() const { return dot1x_error_; }
  AdapterAccess& Access() { return *access_; }
  SupplicantWorker& Supplicant() { return *supplicant_; }

  // Looked-up text with its English default.
  std::string Text(std::string_view key, std::string_view default_text) const {
    return language.Lookup(key, default_text);
  }

 private:
  ProgramState& state_;
  std::optional<BoundLibrary<AdapterLibrary>> adapter_lib_;
  AdapterLibrary absent_lib_{};
  const AdapterLibrary* lib_ = nullptr;
  std::string adapter_error_;
  std::optional<BoundLibrary<Dot1xLibrary>> dot1x_;
  std::string dot1x_error_;
  std::unique_ptr<AdapterAccess> access_;
  std::unique_ptr<SupplicantWorker> supplicant_;
};

// One running program: its state and its services, as start-up builds them and every page, the sheet and the
// tray reach them.
class AppContext : public ProgramState, public ProgramServices {
 public:
  AppContext(ProgramPorts& ports, std::string application_name)
      : ProgramServices(ports, std::move(application_name), *this) {}

  bool AdapterOpen() const { return discovery.adapter_open; }
  // The adapter's queries; the setters are in Access().
  AdapterReads Reads() { return AdapterReads(Lib(), handle); }
  // The profile table anew from the store: each stored profile's name and SSID, in list order.
  void ReloadProfileTable();
};

// An adapter library table whose every call fails (-1), for a program without its library.
AdapterLibrary AbsentAdapterLibrary();

}  // namespace wlan
