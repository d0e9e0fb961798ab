/*
 * Builds the program's services. A table of failing calls serves as the adapter library from
 * construction until LoadLibraries binds the real one, and it stays in use if that load fails.
 * LoadLibraries then builds the adapter access over whichever table is in use, and the supplicant
 * worker over that access. The file also derives the program's paths, clears page snapshots and
 * reloads the profile table.
 */
#include "app/app_context.h"

#include <filesystem>
#include <type_traits>

#include "security/supplicant_worker.h"

namespace wlan {
namespace {

template <typename Fn>
struct FailingCall;

// Stubs a function-pointer type with its own signature: a non-void result is -1, and a void call
// does nothing.
template <typename R, typename... Args>
struct FailingCall<R(WLAN_CDECL*)(Args...)> {
  static R WLAN_CDECL Call(Args...) {
    if constexpr (!std::is_void_v<R>) return static_cast<R>(-1);
  }
};

// No separator is added; the directory from ProgramPaths already ends with one.
std::string Joined(std::string_view directory, std::string_view file) {
  std::string path(directory);
  path += file;
  return path;
}

}  // namespace

AdapterLibrary AbsentAdapterLibrary() {
  AdapterLibrary table;
// Each export the list names gets its stub, so no entry is null and every call returns its failure
// value.
#define WLAN_FAILING_ENTRY(ret, name, params) table.name = &FailingCall<PFN_##name>::Call;
  WLAN_ADAPTER_EXPORTS(WLAN_FAILING_ENTRY)
#undef WLAN_FAILING_ENTRY
  return table;
}

void PageSnapshots::Clear(int key) {
  switch (key) {
    case kSnapshotGeneral:
      general = {};
      break;
    case kSnapshotAdvanced:
      advanced = {};
      break;
    case kSnapshotEncryption:
      encryption = {};
      break;
    // Any other key resets the whole set.
    default:
      *this = {};
  }
}

ProgramPaths ProgramPaths::FromModule(std::string_view module_path) {
  ProgramPaths paths;
  // The system fills a 256-character buffer.
  paths.module = std::string(module_path.substr(0, 255));
  size_t separator = paths.module.find_last_of("\\/");
  if (separator != std::string::npos) paths.directory = paths.module.substr(0, separator + 1);
  size_t dot = paths.module.rfind('.');
  if (dot != std::string::npos) paths.base = paths.module.substr(0, dot + 1);
  return paths;
}

// lib_ starts on the failing table, so Lib() works before LoadLibraries; absent_lib_ is declared
// before lib_ and so is built first.
ProgramServices::ProgramServices(ProgramPorts& program_ports, std::string application_name,
                                 ProgramState& state)
    : ports(program_ports),
      ui(program_ports.backend, &program_ports.resources),
      paths(ProgramPaths::FromModule(program_ports.module_path)),
      language(program_ports.files),
      localized_resources(program_ports.resources, language),
      profile(program_ports.user, application_name),
      store(profile, program_ports.secrets, state.operating_mode),
      state_(state),
      absent_lib_(AbsentAdapterLibrary()),
      lib_(&absent_lib_) {
  state.handle.handle = -1;
  state.handle.library_word1 = 0;
  state.handle.library_word2 = 0;
}

void AppContext::ReloadProfileTable() {
  profile_table.fill(ProfileTableEntry{});
  // One walk of the list and one value per profile: a whole record per profile, found by its own walk, made
  // the reload quadratic and decrypted every key on the way.
  std::string name;
  int found = store.FirstProfile(name);
  // Stops at the table's size or when the store reports no further profile; later entries stay
  // empty from the fill.
  for (size_t i = 0; found == 0 && i < profile_table.size(); ++i) {
    ProfileTableEntry& entry = profile_table[i];
    entry.name = name.substr(0, kMaxProfileNameLength);
    entry.ssid = store.ReadNamedProfile(name, stored::kSSID).substr(0, kMaxSSIDLength);
    found = store.NextProfile(name);
  }
}

SupplicantControl& ProgramServices::Supplicant() {
  return *supplicant_;
}

ProgramServices::~ProgramServices() {
  // The worker is stopped in the destructor's body, before any member is destroyed.
  if (supplicant_) supplicant_->StopSupplicantWorker();
}

void ProgramServices::LoadLibraries() {
  // A second call does nothing once the worker exists.
  if (supplicant_) return;
  std::string adapter_path = ports.adapter_library_path.empty() ? Joined(paths.directory, kAdapterLibraryFile)
                                                                : ports.adapter_library_path;
  adapter_lib_ = LoadAdapterLibrary(adapter_path, adapter_error_);
  // A failed load keeps lib_ on the failing table, with its reason in adapter_error_.
  if (adapter_lib_) lib_ = &adapter_lib_->table;
  std::string dot1x_path = ports.dot1x_library_path.empty() ? Joined(paths.directory, kDot1xLibraryFile)
                                                            : ports.dot1x_library_path;
  dot1x_ = LoadDot1xLibrary(dot1x_path, dot1x_error_);

  // Built only once the table is chosen, as the access binds *lib_; its worker pointer is set
  // after the worker, which takes the access, is made.
  access_ = std::make_unique<AdapterAccess>(
      AdapterAccess{*lib_, state_.handle, store, state_.operating_mode, ports.clock, nullptr});
  WorkerHooks hooks;
  hooks.enter_program_directory = [this] { ports.shell.EnterDirectory(paths.directory); };
  hooks.show_message = [this](const std::string& text) { ui.MessageBox(nullptr, text, std::nullopt, kMbOk); };
  hooks.restrict_file = [this](const std::string& name) {
    // Errors are ignored; the file is left readable and writable by its owner only.
    std::error_code ignored;
    std::filesystem::permissions(std::filesystem::path(paths.directory) / name,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
  };
  hooks.remove_file = [this](const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(paths.directory) / name, ignored);
  };
  WorkerSettings settings{config.FallbackPassphrase, config.PrivateKeyPassword};
  supplicant_ = std::make_unique<SupplicantWorker>(*access_, Dot1x(), std::move(hooks), std::move(settings));
  access_->supplicant = supplicant_.get();
}

}  // namespace wlan
