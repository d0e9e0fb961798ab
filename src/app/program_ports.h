// What a face of the program (the Win32 program, the automation driver, tests) gives it to run on.
#pragma once

#include <string>
#include <vector>

#include "framework/backend.h"
#include "framework/resources.h"
#include "platform/clock.h"
#include "platform/instance_gate.h"
#include "platform/profile_file.h"
#include "platform/registry.h"
#include "platform/secret_box.h"
#include "platform/shell.h"

namespace wlan {

struct ProgramPorts {
  SettingsStore& user;       // the current user's registry
  MachineRegistry& machine;  // the local machine's registry, read only
  ProfileFile& files;        // initialisation files
  SecretBox& secrets;        // secrets at rest
  Clock& clock;
  Shell& shell;
  InstanceGate& instances;  // at most one running instance per user
  UiBackend& backend;
  const ResourceSource& resources;
  // The program's full path as the system reports it (the configuration file and language files sit beside
  // it).
  std::string module_path;
  // Command-line arguments, without the program's own name.
  std::vector<std::string> args;
  // Where the two libraries are loaded from; empty: the program's folder and the libraries' usual file names.
  std::string adapter_library_path;
  std::string dot1x_library_path;
};

}  // namespace wlan
