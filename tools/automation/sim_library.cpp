#include "sim_library.h"

#include <algorithm>

#include "sim_control_util.h"

namespace wlan::automation {
namespace {

template <class Fn>
bool Bind(const DynamicLibrary& module, Fn& fn, const char* name, std::string& missing) {
  fn = reinterpret_cast<Fn>(module.Symbol(name));
  if (!fn) missing += (missing.empty() ? "" : ", ") + std::string(name);
  return fn != nullptr;
}

}  // namespace

std::unique_ptr<SimLibrary> SimLibrary::Open(const std::string& path, std::string& error) {
  std::unique_ptr<SimLibrary> lib(new SimLibrary);
  lib->module_ = DynamicLibrary::Open(path, error);
  if (!lib->module_) return nullptr;
  std::string missing;
  const DynamicLibrary& m = *lib->module_;
  Bind(m, lib->load_, "DudivoSim_LoadScenario", missing);
  Bind(m, lib->command_, "DudivoSim_Command", missing);
  Bind(m, lib->set_clock_, "DudivoSim_SetClock", missing);
  Bind(m, lib->call_log_, "DudivoSim_CallLogWithArgs", missing);
  Bind(m, lib->clear_call_log_, "DudivoSim_ClearCallLog", missing);
  Bind(m, lib->keep_call_log_, "DudivoSim_KeepCallLog", missing);
  Bind(m, lib->driver_keys_, "DudivoSim_DriverKeysReg", missing);
  if (!missing.empty()) {
    error = path + " lacks the control exports " + missing;
    return nullptr;
  }
  lib->keep_call_log_(1);  // the scripts check what the program asked of the adapter
  return lib;
}

SimLibrary::~SimLibrary() = default;

bool SimLibrary::LoadScenario(const std::string& text, std::string& error) {
  char message[1024] = {};
  if (load_(text.c_str(), message, sizeof message) == 0) return true;
  error = message;
  return false;
}

bool SimLibrary::Command(const std::string& command, std::string& reply) {
  char text[1024] = {};
  bool ok = command_(command.c_str(), text, sizeof text) == 0;
  reply = text;
  return ok;
}

std::string SimLibrary::ReadText(int32_t(WLAN_CDECL* read)(char*, int32_t)) {
  // The text may grow between the two calls (another thread calls the library), so ask until it fits.
  std::string text(4096, '\0');
  for (;;) {
    int32_t needed = read(text.data(), static_cast<int32_t>(text.size()));
    if (needed < 0) return {};
    if (static_cast<size_t>(needed) < text.size()) {
      text.resize(static_cast<size_t>(needed));
      return text;
    }
    text.assign(static_cast<size_t>(needed) + 4096, '\0');
  }
}

std::vector<std::string> SimLibrary::TakeCalls() {
  std::vector<std::string> names = sim::CallLines(ReadText(call_log_));
  // The program's threads may call while the log is read: only what was read is taken, and the log is cleared
  // only now and then, before its bound would drop calls not taken yet.
  std::vector<std::string> fresh(names.begin() + static_cast<std::ptrdiff_t>(std::min(taken_, names.size())),
                                 names.end());
  taken_ = names.size();
  if (taken_ >= kClearAfter) {
    clear_call_log_();
    taken_ = 0;
  }
  return fresh;
}

void SimLibrary::ClearCalls() {
  clear_call_log_();
  taken_ = 0;
}

std::string SimLibrary::DriverKeysReg() {
  return ReadText(driver_keys_);
}

void SimLibrary::SetClock(VirtualClock* clock) {
  if (!clock) {
    set_clock_(nullptr);
    return;
  }
  clock_ = sim::SimClockOf(*clock);
  set_clock_(&clock_);
}

}  // namespace wlan::automation
