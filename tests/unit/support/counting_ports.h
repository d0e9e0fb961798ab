// Ports that pass every call on and count it, for tests and benchmarks of how often the program reaches the
// system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/portable/portable_profile_file.h"
#include "platform/registry.h"

namespace wlan::test {

// The portable reader, counted.
class CountingProfileFile final : public ProfileFile {
 public:
  std::string GetString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view default_text, size_t buffer_size) override {
    ++reads;
    return files_.GetString(path, section, key, default_text, buffer_size);
  }
  int GetInt(const std::string& path, std::string_view section, std::string_view key,
             int default_value) override {
    ++reads;
    return files_.GetInt(path, section, key, default_value);
  }
  std::optional<FileStamp> Stamp(const std::string& path) override {
    ++stamps;
    return stamp_override ? stamp_override : files_.Stamp(path);
  }

  int reads = 0;  // each a read of the whole file
  int stamps = 0;
  // When set, given in place of the file's own stamp (an edit the clock's resolution would hide).
  std::optional<FileStamp> stamp_override;

 private:
  PortableProfileFile files_;
};

// Another store, counted: reads are value reads and key checks and listings, writes every change.
class CountingSettingsStore final : public SettingsStore {
 public:
  explicit CountingSettingsStore(SettingsStore& store) : store_(store) {}

  std::optional<RegValue> ReadValue(std::string_view key, std::string_view name) const override {
    ++reads;
    return store_.ReadValue(key, name);
  }
  bool KeyExists(std::string_view key) const override {
    ++reads;
    return store_.KeyExists(key);
  }
  std::vector<std::string> SubkeyNames(std::string_view key) const override {
    ++reads;
    return store_.SubkeyNames(key);
  }
  std::vector<std::string> ValueNames(std::string_view key) const override {
    ++reads;
    return store_.ValueNames(key);
  }
  bool WriteValue(std::string_view key, std::string_view name, const RegValue& value) override {
    ++writes;
    return store_.WriteValue(key, name, value);
  }
  bool CreateKey(std::string_view key) override {
    ++writes;
    return store_.CreateKey(key);
  }
  bool DeleteValue(std::string_view key, std::string_view name) override {
    ++writes;
    return store_.DeleteValue(key, name);
  }
  bool DeleteKey(std::string_view key) override {
    ++writes;
    return store_.DeleteKey(key);
  }

  mutable int reads = 0;
  int writes = 0;

 private:
  SettingsStore& store_;
};

}  // namespace wlan::test
