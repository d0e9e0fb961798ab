/*
 * Asks dladdr which loaded file holds ModuleDirectory's own address, and returns that file's
 * folder, or "." for a bare file name.
 */
#include <dlfcn.h>

#include "module_path.h"

namespace wlan::sim {

std::string ModuleDirectory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModuleDirectory), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace wlan::sim
