#include "platform/win32/profile_file_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/portable/portable_profile_file.h"

namespace wlan {
namespace {

constexpr size_t kFirstTry = 256;

// Arguments as C strings, as the system sees them: a NUL ends them.
std::string Argument(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

bool TooLong(const std::string& name) {
  return name.size() > kProfileArgumentLimit;
}

}  // namespace

std::string Win32ProfileFile::GetString(const std::string& path, std::string_view section,
                                        std::string_view key, std::string_view default_text,
                                        size_t buffer_size) {
  std::string section_name = Argument(section);
  std::string key_name = Argument(key);
  std::string default_value = Argument(default_text).substr(0, kProfileArgumentLimit);
  // Names past the limit never reach the system: the default, shaped as the system shapes it.
  if (TooLong(section_name) || TooLong(key_name))
    return ProfileStringFromBytes({}, "", "", default_value, buffer_size);
  const size_t wanted = std::min<size_t>(buffer_size, UINT32_MAX);
  if (wanted == 0) return {};
  // Grow towards the caller's size instead of allocating it up front (it may be huge). A result shorter than
  // two below the try is final: a quoted value that fills the try exactly comes back two short.
  size_t size = std::min(wanted, kFirstTry);
  for (;;) {
    std::vector<char> buffer(size, '\0');
    DWORD copied = GetPrivateProfileStringA(section_name.c_str(), key_name.c_str(), default_value.c_str(),
                                            buffer.data(), static_cast<DWORD>(size), path.c_str());
    size_t length = std::min<size_t>(copied, size - 1);
    if (size == wanted || length + 2 < size) return std::string(buffer.data(), length);
    size = size > wanted / 2 ? wanted : size * 2;
  }
}

int Win32ProfileFile::GetInt(const std::string& path, std::string_view section, std::string_view key,
                             int default_value) {
  std::string section_name = Argument(section);
  std::string key_name = Argument(key);
  if (TooLong(section_name) || TooLong(key_name)) return default_value;
  return static_cast<int>(
      GetPrivateProfileIntA(section_name.c_str(), key_name.c_str(), default_value, path.c_str()));
}

std::optional<FileStamp> Win32ProfileFile::Stamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::nullopt;
  auto wide = [](DWORD high, DWORD low) { return static_cast<uint64_t>(high) << 32 | low; };
  return FileStamp{
      wide(data.nFileSizeHigh, data.nFileSizeLow),
      static_cast<int64_t>(wide(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime))};
}

}  // namespace wlan
