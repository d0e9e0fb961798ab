// Initialisation files read with the semantics of GetPrivateProfileStringA / GetPrivateProfileIntA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wlan {

// Tells one version of a file from another without reading it.
struct FileStamp {
  uint64_t size = 0;
  int64_t modified = 0;  // last write, in the system's own unit
  bool operator==(const FileStamp&) const = default;
};

class ProfileFile {
 public:
  virtual ~ProfileFile() = default;
  // As GetPrivateProfileStringA into a buffer of buffer_size bytes: at most buffer_size - 1 characters come
  // back. A missing file, section or key gives the default (also cut to the buffer).
  virtual std::string GetString(const std::string& path, std::string_view section, std::string_view key,
                                std::string_view default_text, size_t buffer_size) = 0;
  // As GetPrivateProfileIntA; the API's unsigned result is given back as the signed value callers use.
  virtual int GetInt(const std::string& path, std::string_view section, std::string_view key,
                     int default_value) = 0;
  // The file's size and last write time; nullopt when there is no such file.
  virtual std::optional<FileStamp> Stamp(const std::string& path) = 0;
};

}  // namespace wlan
