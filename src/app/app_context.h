// One running program: its state (program_state.h) and the services built over its ports, as start-up builds
// them and every page, the sheet and the tray reach them. A page never reaches another page directly, only
// through this context and the links of page_links.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/adapter_access.h"
#include "adapter/adapter_library.h"
#include "adapter/queries.h"
#include "app/language_table.h"
#include "app/program_config.h"
#include "app/program_ports.h"
#include "app/program_state.h"
#include "framework/ui.h"
#include "platform/library_binding.h"
#include "resources/localized_resources.h"
#include "security/dot1x_library.h"
#include "store/app_profile.h"
#include "store/profile_store.h"

namespace wlan {

class SupplicantWorker;

// The program's paths, derived from its module path.
struct ProgramPaths {
  std::string module;     // at most 255 characters, as a 256-character buffer holds
  std::string directory;  // up to and including the last separator
  std::string base;       // up to and including the last dot; empty without one
  static ProgramPaths FromModule(std::string_view module_path);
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
  // The supplicant worker, as pages start and stop it; Worker() for start-up and tests.
  SupplicantControl& Supplicant();
  SupplicantWorker& Worker() { return *supplicant_; }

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
