// Binding a C library's exports by name into a table of function pointers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dynamic_library.h"

namespace wlan {

// Collects the names of missing exports; a library missing any of them is rejected as a whole.
class ExportBinder {
 public:
  explicit ExportBinder(const DynamicLibrary& library) : library_(library) {}

  template <typename Fn>
  void Bind(Fn& slot, const char* name) {
    void* address = library_.Symbol(name);
    if (!address) {
      missing_ += missing_.empty() ? name : std::string(", ") + name;
      return;
    }
    slot = reinterpret_cast<Fn>(address);
  }
  bool Complete() const { return missing_.empty(); }
  const std::string& Missing() const { return missing_; }

 private:
  const DynamicLibrary& library_;
  std::string missing_;
};

// A library and its table; the module stays loaded while the table is in use.
template <typename Table>
struct BoundLibrary {
  std::unique_ptr<DynamicLibrary> module;  // null when a test injected the table
  Table table{};
};

// Loads path and binds its exports with bind_all(binder, table); null with the reason in error when the file
// cannot be loaded or lacks an export.
template <typename Table, typename BindAll>
std::optional<BoundLibrary<Table>> LoadBoundLibrary(const std::string& path, std::string& error,
                                                    BindAll bind_all) {
  BoundLibrary<Table> bound;
  bound.module = DynamicLibrary::Open(path, error);
  if (!bound.module) return std::nullopt;
  ExportBinder binder(*bound.module);
  bind_all(binder, bound.table);
  if (!binder.Complete()) {
    error = path + " lacks the exports " + binder.Missing();
    return std::nullopt;
  }
  return bound;
}

}  // namespace wlan
