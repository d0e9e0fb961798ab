// A shared library opened at run time, and the addresses of its exports.
#pragma once

#include <memory>
#include <string>

namespace wlan {

class DynamicLibrary {
 public:
  virtual ~DynamicLibrary() = default;
  // The export's address, or null.
  virtual void* Symbol(const char* name) const = 0;

  // Null when the library cannot be loaded; error then says why.
  static std::unique_ptr<DynamicLibrary> Open(const std::string& path, std::string& error);
};

}  // namespace wlan
