// Initialisation files read by our own code, giving what GetPrivateProfileStringA / GetPrivateProfileIntA
// give for the same bytes (as observed under Wine with the Windows-1252 code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/profile_file.h"

namespace wlan {

// The system converts names and defaults to UTF-16 first and cannot take more characters than this; Wine
// then reads memory it does not own (a crash or garbage). A longer name matches nothing here, and a longer
// default is cut to this length.
inline constexpr size_t kProfileArgumentLimit = 32766;

// The lookups over a file's bytes; a missing or unreadable file reads as no bytes. ProfileStringFromBytes
// never gives more than buffer_size - 1 characters, whatever buffer_size is.
std::string ProfileStringFromBytes(std::span<const uint8_t> file, std::string_view section,
                                   std::string_view key, std::string_view default_text, size_t buffer_size);
int ProfileIntFromBytes(std::span<const uint8_t> file, std::string_view section, std::string_view key,
                        int default_value);

// Reads the whole file again on every call: the program edits its files between lookups and expects to see
// it. A path is taken as the filesystem gives it (the system would look a bare file name up in its own
// folder).
class PortableProfileFile final : public ProfileFile {
 public:
  std::string GetString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view default_text, size_t buffer_size) override;
  int GetInt(const std::string& path, std::string_view section, std::string_view key,
             int default_value) override;
  std::optional<FileStamp> Stamp(const std::string& path) override;
};

}  // namespace wlan
