/*
 * Finds the module that contains ModuleDirectory's own address, without changing its reference
 * count. Reads that module's full file name and returns the part before the last backslash or
 * slash.
 */
#include <windows.h>

#include "module_path.h"

namespace wlan::sim {

std::string ModuleDirectory() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&ModuleDirectory), &module)) {
    return {};
  }
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  // A zero length means the call failed, and a length of MAX_PATH means the name was cut short, so
  // both give an empty result.
  if (length == 0 || length >= MAX_PATH) return {};
  std::string text(path, length);
  size_t slash = text.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : text.substr(0, slash);
}

}  // namespace wlan::sim
