/*
 * Loads a DLL with LoadLibraryA and looks up its exports with GetProcAddress; the returned object
 * owns the module and frees it when destroyed.
 */
#include <windows.h>

#include "platform/dynamic_library.h"

namespace wlan {
namespace {

class Win32Library : public DynamicLibrary {
 public:
  explicit Win32Library(HMODULE module) : module_(module) {}
  ~Win32Library() override { FreeLibrary(module_); }
  void* Symbol(const char* name) const override {
    return reinterpret_cast<void*>(GetProcAddress(module_, name));
  }

 private:
  HMODULE module_;
};

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    // Only a numeric code is reported, from GetLastError read right after the failed load.
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  return std::make_unique<Win32Library>(module);
}

}  // namespace wlan
