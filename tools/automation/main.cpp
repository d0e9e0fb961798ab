// wlanutil-auto: runs WlanUtility on the headless backend against the stand-in libraries, driven by a script
// (docs/automation.md). Failures go to standard output, one line each; the driver's notes to standard error.
// Exit 0: everything held; 1: something failed; 2: the script or its setup is wrong and nothing ran.
#include <cstring>
#include <iostream>
#include <string>

#include "real_program.h"
#include "runner.h"
#include "sim_library.h"

namespace {

int Usage() {
  std::cerr << "usage: wlanutil-auto [--output-dir DIR] [--keep-temp] [--adapter-library FILE]\n"
               "                     [--dot1x-library FILE] SCRIPT\n";
  return wlan::automation::kScriptError;
}

}  // namespace

int main(int argc, char** argv) {
  wlan::automation::RunSettings settings;
  std::string adapter_library = WLAN_AUTO_ADAPTER_LIBRARY;
  std::string dot1x_library = WLAN_AUTO_DOT1X_LIBRARY;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--output-dir" && has_value) {
      settings.output_dir = argv[++i];
    } else if (arg == "--keep-temp") {
      settings.keep_temp = true;
    } else if (arg == "--adapter-library" && has_value) {
      adapter_library = argv[++i];
    } else if (arg == "--dot1x-library" && has_value) {
      dot1x_library = argv[++i];
    } else if (script.empty() && !arg.starts_with("--")) {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (script.empty()) return Usage();

  std::string error;
  std::unique_ptr<wlan::automation::SimLibrary> sim =
      wlan::automation::SimLibrary::Open(adapter_library, error);
  if (!sim) {
    std::cerr << "wlanutil-auto: " << error << "\n";
    return wlan::automation::kScriptError;
  }
  wlan::automation::RealProgram program(adapter_library, dot1x_library);
  return wlan::automation::RunScriptFile(script, program, *sim, settings, std::cout, std::cerr);
}
