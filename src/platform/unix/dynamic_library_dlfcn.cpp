/*
 * Loads a shared library with dlopen and hands out its symbols through DynamicLibrary; the
 * returned object owns the handle and closes it when destroyed, so its symbols must not be used
 * after that.
 */
#include <dlfcn.h>

#include "platform/dynamic_library.h"

namespace wlan {
namespace {

class DlfcnLibrary : public DynamicLibrary {
 public:
  explicit DlfcnLibrary(void* handle) : handle_(handle) {}
  ~DlfcnLibrary() override { dlclose(handle_); }
  void* Symbol(const char* name) const override { return dlsym(handle_, name); }

 private:
  void* handle_;
};

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string& error) {
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than at its
  // first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
    return nullptr;
  }
  return std::make_unique<DlfcnLibrary>(handle);
}

}  // namespace wlan
