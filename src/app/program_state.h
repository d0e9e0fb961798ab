// What the running program shares between its pages, its sheets and its tray: plain data and the links
// between pages, no ports and no services (those are in app_context.h).
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "adapter/adapter_library.h"
#include "adapter/discovery.h"
#include "app/page_links.h"
#include "framework/types.h"
#include "store/profile_settings.h"
#include "store/profile_store.h"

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

}  // namespace wlan
