// Initialisation files through the system's own GetPrivateProfileStringA / GetPrivateProfileIntA.
#pragma once

#include <string>
#include <string_view>

#include "platform/profile_file.h"

namespace wlan {

// Keeps no state: each call takes the file path and passes it on, so one instance serves any
// number of files.
class Win32ProfileFile final : public ProfileFile {
 public:
  std::string GetString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view default_text, size_t buffer_size) override;
  int GetInt(const std::string& path, std::string_view section, std::string_view key,
             int default_value) override;
  // Empty for a missing path or a directory; otherwise the size and the raw last-write time.
  std::optional<FileStamp> Stamp(const std::string& path) override;
};

}  // namespace wlan
